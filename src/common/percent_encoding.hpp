#pragma once
// Percent-encoding of URL parts.
#include <string>
#include <string_view>

namespace zw {

// Keeps ASCII letters, digits and "-._~"; every other byte becomes "%XX"
// (upper-case hexadecimal), so ":" and "/" become %3A and %2F.
std::string percent_encode(std::string_view bytes);

// Each "%" followed by two hexadecimal digits becomes that byte; any other "%"
// and "+" stay as they are. The result is read as UTF-8 with invalid parts
// replaced by U+FFFD.
std::string percent_decode(std::string_view text);

}  // namespace zw
