#pragma once
// Wine prefixes: the Windows folder trees in which the game runs on Linux.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zw {

// The user's prefixes, each folder once (however it is reached), in this order:
// $WINEPREFIX, ~/.wine, the Lutris prefixes (sub-folders of Lutris's game
// folder, ~/Games unless its system.yml says otherwise, then each game
// configuration's prefix), the Bottles prefixes (native and Flatpak), the Steam
// Proton prefixes of every library, the Heroic prefixes. A prefix is a folder
// holding drive_c; places that do not exist or cannot be read contribute nothing.
std::vector<std::filesystem::path> wine_prefixes();

// The native path of the Windows path `windows_path` (such as "D:\\Games\\WoW")
// inside `prefix`: drive C is the prefix's drive_c folder, every other drive
// letter the prefix's dosdevices/<letter>: link. None for a path without a drive letter.
std::optional<std::filesystem::path> wine_native_path(const std::filesystem::path& prefix,
                                                      std::string_view windows_path);

}  // namespace zw
