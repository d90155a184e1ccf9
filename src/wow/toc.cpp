/*
 * Cuts lines off the front of a view, copying text only for a result.
 */
#include "wow/toc.hpp"

#include <algorithm>

#include "common/text.hpp"

namespace zw {

std::optional<std::string> toc_version(std::string_view text) {
  constexpr std::string_view key = "## Version:";
  while (!text.empty()) {
    auto end = text.find('\n');
    std::string_view line = trim(text.substr(0, end));
    // A last line without a newline leaves an empty view, which ends the loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // The key has 11 bytes, so a bare "## Version:" passes and gives an empty string, not none.
    if (line.size() > 10 && line.starts_with(key)) return std::string(trim(line.substr(key.size())));
  }
  return std::nullopt;
}

std::vector<std::string> toc_files(std::string_view text) {
  std::vector<std::string> files;
  while (!text.empty()) {
    auto end = text.find('\n');
    std::string_view line = trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty() || line.starts_with('#')) continue;
    std::string file(line);
    // For example, `Core\Init.lua` becomes `Core/Init.lua`.
    std::replace(file.begin(), file.end(), '\\', '/');
    files.push_back(std::move(file));
  }
  return files;
}

}  // namespace zw
