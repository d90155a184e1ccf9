#pragma once
// Heroic's game configurations (GamesConfig/<game>.json) and its prefix folder.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.hpp"

namespace zw {

// The `winePrefix` texts of one game configuration: a JSON object whose
// members are per-game settings objects. Members without one are passed
// over; text that is not such a JSON object fails with the parser's description.
Result<std::vector<std::string>> heroic_wine_prefixes(std::string_view config_json);

// Where Heroic keeps prefixes for the user at `home`: the folders one and two
// levels below ~/Games/Heroic/Prefixes, then the `winePrefix` of each game
// configuration, native and Flatpak (an unreadable or malformed one is passed
// over). Candidates only: the caller checks which of them are prefixes.
std::vector<std::filesystem::path> heroic_prefix_candidates(const std::filesystem::path& home);

}  // namespace zw
