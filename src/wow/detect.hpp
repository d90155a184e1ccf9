#pragma once
// Client detection: every game client on the machine, with its addon folder,
// SavedVariables files, executable and running state.
#include <optional>
#include <string>
#include <vector>

#include "common/json.hpp"
#include "common/result.hpp"

namespace zw {

struct ClientInstall {
  std::string client;                        // flavor folder name as found on disk
  std::string path;                          // client folder
  std::string addon_dir;                     // <path>/Interface/AddOns/Zestwick
  std::optional<std::string> addon_version;  // installed Zestwick.toc version line
  std::optional<std::string> sv_path;        // chosen account's Zestwick.lua (may not exist)
  std::vector<std::string> sv_paths;         // every existing Zestwick.lua, sorted
  std::optional<std::string> account;        // chosen account folder name
  std::optional<std::string> executable;     // game executable's file name
  bool running = false;
};

// Runs detection afresh. Never fails.
std::vector<ClientInstall> detect_installs();

// Validates a folder picked by the user and stores its root in `roots`.
Status add_custom_root(const std::string& path);

// The full form (every member) and the short form of get_status.
Json install_to_json(const ClientInstall& install);
Json install_to_short_json(const ClientInstall& install);

}  // namespace zw
