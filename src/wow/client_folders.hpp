#pragma once
// Names inside a game installation that detection and adding a folder share.
#include <filesystem>
#include <string_view>

namespace zw {

// `_forever_` or `_classic_beta_`, without regard to ASCII letter case.
bool is_flavor_name(std::string_view name);

// A game executable's file name: "wow…exe" in any letter case, never a name containing "error".
bool is_game_executable_name(std::string_view name);

// True when both paths have the same components (a trailing or doubled separator does not count).
bool same_path_components(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace zw
