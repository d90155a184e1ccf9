#pragma once
// The fixed folders the game installs itself into, in the platform's terms.
#include <filesystem>
#include <string_view>
#include <vector>

namespace zw {

// C:\Program Files (x86)\World of Warcraft, C:\Program Files\World of Warcraft
// and D:\World of Warcraft, in that order, as native paths. On Linux these three
// are given for every known Wine prefix in turn. Folders need not exist.
std::vector<std::filesystem::path> fixed_game_roots();

// A game folder as the system's users would type it, for the add-folder
// field's example ("D:\Games\World of Warcraft" on Windows).
std::string_view game_folder_example();

}  // namespace zw
