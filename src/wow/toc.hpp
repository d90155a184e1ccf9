#pragma once
// Reading an addon's table of contents: its version line and its file list.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zw {

// The text after "## Version:" on the first trimmed line longer than 10 bytes
// that starts with it, trimmed; none when there is no such line.
std::optional<std::string> toc_version(std::string_view toc_text);

// The files a table of contents loads, '/' separated, in its order: every
// trimmed line that is neither empty nor a comment.
std::vector<std::string> toc_files(std::string_view toc_text);

}  // namespace zw
