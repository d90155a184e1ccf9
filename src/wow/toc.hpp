#pragma once
// The version line of an addon's table of contents.
#include <optional>
#include <string>
#include <string_view>

namespace zw {

// The text after "## Version:" on the first trimmed line longer than 10 bytes
// that starts with it, trimmed; none when there is no such line.
std::optional<std::string> toc_version(std::string_view toc_text);

}  // namespace zw
