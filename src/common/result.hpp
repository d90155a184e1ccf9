#pragma once
// Results as values: a value or a short English failure text.
#include <string>
#include <utility>

#include <tl/expected.hpp>

namespace zw {

template <class T>
using Result = tl::expected<T, std::string>;

// Marks a failure text as the result: `return fail("empty path");`
inline tl::unexpected<std::string> fail(std::string text) {
  return tl::unexpected<std::string>(std::move(text));
}

// A result without a value: success, or a failure text.
using Status = tl::expected<void, std::string>;

}  // namespace zw
