/*
 * Swaps a leading tilde for the home folder.
 */
#include "common/home_dir.hpp"

#include "common/paths.hpp"

namespace zw {

std::string expand_home(const std::string& text) {
  if (text != "~" && !text.starts_with("~/")) return text;
  auto home = home_dir();
  if (!home) return text;
  std::string out = path_to_text(*home);
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  // With home "/home/u/", "~/a" becomes "/home/u/a", without a doubled slash.
  return out + text.substr(1);
}

}  // namespace zw
