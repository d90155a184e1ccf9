#pragma once
// Installing the shipped addon into a game client, and the data addon's skeleton.
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "common/embedded.hpp"
#include "common/result.hpp"

namespace zw {

// Writes `payload` into <client_path>/Interface/AddOns/Zestwick, removes
// stale Lua files (ones an older addon shipped and this payload no longer
// does; the files a newer installed addon's table of contents loads are not
// stale and stay), and prepares the data addon ZestwickData beside it. An addon folder that is a symbolic link (a development checkout) is left
// untouched. Answers "Addon <version> installed to <folder>" or the skipped
// message; fails with "mkdir failed: ", "write failed: " or "remove failed: ",
// the system's text and, in parentheses, the folder or file concerned.
Result<std::string> install_addon(const std::filesystem::path& client_path, std::span<const EmbeddedFile> payload);

// The same with the shipped addon.
Result<std::string> install_addon(const std::filesystem::path& client_path);

// The client folder a page's text names: the detected client whose path
// reads as `text`, else the path spelled by `text`.
std::filesystem::path client_folder_from_text(const std::string& text);

// Installs the shipped addon into every detected client that lacks it (when
// the preference autoInstallAddon, default true, allows) or has an older
// version. One message per client acted on: "<client>: <message>" or
// "<client>: addon update failed: <failure>". Never fails.
std::vector<std::string> update_addons();

}  // namespace zw
