#pragma once
// Installing the shipped addon into a game client, and the data addon's skeleton.
#include <span>
#include <string>
#include <vector>

#include "common/embedded.hpp"
#include "common/result.hpp"

namespace zw {

// Writes `payload` into <client_path>/Interface/AddOns/Zestwick, removes Lua
// files it no longer ships, and prepares the data addon ZestwickData beside
// it. An addon folder that is a symbolic link (a development checkout) is left
// untouched. Answers "Addon <version> installed to <folder>" or the skipped
// message; fails with "mkdir failed: ", "write failed: " or "remove failed: ",
// the system's text and, in parentheses, the folder or file concerned.
Result<std::string> install_addon(const std::string& client_path, std::span<const EmbeddedFile> payload);

// The same with the shipped addon.
Result<std::string> install_addon(const std::string& client_path);

// Installs the shipped addon into every detected client that lacks it (when
// the preference autoInstallAddon, default true, allows) or has an older
// version. One message per client acted on: "<client>: <message>" or
// "<client>: addon update failed: <failure>". Never fails.
std::vector<std::string> update_addons();

}  // namespace zw
