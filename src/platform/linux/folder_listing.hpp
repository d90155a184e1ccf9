#pragma once
// Listing the places where launchers keep prefixes and configuration files.
#include <filesystem>
#include <string_view>
#include <vector>

namespace zw {

// The sub-folders of `folder` (links to folders included), sorted by name;
// nothing when it cannot be listed.
std::vector<std::filesystem::path> sub_folders(const std::filesystem::path& folder);

// The regular files in `folder` whose name ends with `suffix`, sorted by name;
// nothing when it cannot be listed.
std::vector<std::filesystem::path> files_ending_with(const std::filesystem::path& folder, std::string_view suffix);

}  // namespace zw
