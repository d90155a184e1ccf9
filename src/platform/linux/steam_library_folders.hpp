#pragma once
// Steam's list of library folders (steamapps/libraryfolders.vdf), a text
// key-value file: quoted keys, each followed by a quoted value or a braced block.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.hpp"

namespace zw {

// The library folder paths the file lists, in file order: the `path` of each
// numbered block, or a numbered key's value itself (the older form). The whole
// file must be well formed; otherwise the failure says where it is not.
Result<std::vector<std::string>> steam_library_folders(std::string_view vdf);

// The Proton prefixes of the user at `home`: steamapps/compatdata/<id>/pfx (ids
// numeric or named) in every library of every Steam installation (native,
// ~/.steam/steam and Flatpak), the installation's own library first, then those
// its libraryfolders.vdf lists. A malformed list adds no library. Candidates
// only: the caller checks which of them are prefixes.
std::vector<std::filesystem::path> steam_prefix_candidates(const std::filesystem::path& home);

}  // namespace zw
