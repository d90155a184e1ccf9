/*
 * Matches names inside a game installation without regard to ASCII case, and compares paths part
 * by part instead of as text.
 */
#include "wow/client_folders.hpp"

#include <algorithm>
#include <vector>

#include "common/text.hpp"

namespace zw {
namespace {

std::vector<std::filesystem::path> components(const std::filesystem::path& path) {
  std::vector<std::filesystem::path> parts;
  for (const auto& part : path) {
    // Iterating a path with a trailing separator yields an empty last part; dropping it makes a/b/
    // equal to a/b.
    if (!part.empty()) parts.push_back(part);
  }
  return parts;
}

}  // namespace

bool is_flavor_name(std::string_view name) {
  return iequals_ascii(name, "_forever_") || iequals_ascii(name, "_classic_beta_");
}

bool is_game_executable_name(std::string_view name) {
  std::string lower = ascii_lower(name);
  return lower.starts_with("wow") && lower.ends_with(".exe") && lower.find("error") == std::string::npos;
}

bool same_path_components(const std::filesystem::path& a, const std::filesystem::path& b) {
  return components(a) == components(b);
}

}  // namespace zw
