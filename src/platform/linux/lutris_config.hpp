#pragma once
// Lutris's settings: the game folder of system.yml and the prefix of each
// game's configuration, read from the few YAML lines that hold them.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zw {

// The plain value of `key` directly inside the top-level block `section` of a
// YAML text (`section:` on a line of its own, then indented `key: value`
// lines), unquoted; none when absent, empty or null.
std::optional<std::string> yaml_block_value(std::string_view yml, std::string_view section, std::string_view key);

// The `game_path` setting of Lutris's system.yml; none when absent or empty.
std::optional<std::string> lutris_game_path(std::string_view system_yml);

// The `prefix` of a Lutris game configuration (its `game` block); none when absent.
std::optional<std::string> lutris_game_prefix(std::string_view game_yml);

// Where Lutris keeps prefixes for the user at `home`: the sub-folders of its
// game folder (~/Games unless system.yml says otherwise), then the `prefix` of
// each game configuration, native and Flatpak. Candidates only: the caller
// checks which of them are prefixes.
std::vector<std::filesystem::path> lutris_prefix_candidates(const std::filesystem::path& home);

}  // namespace zw
