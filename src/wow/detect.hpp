#pragma once
// Client detection: every game client on the machine, with its addon folder,
// SavedVariables files, executable and running state.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/json.hpp"
#include "common/result.hpp"

namespace zw {

// Paths stay file-system paths (any bytes) inside the program; they become
// text (invalid parts as U+FFFD) only in the JSON forms below.
struct ClientInstall {
  std::string client;                        // flavor folder name as found on disk
  std::filesystem::path path;                // client folder
  std::filesystem::path addon_dir;           // <path>/Interface/AddOns/Zestwick
  std::optional<std::string> addon_version;  // installed Zestwick.toc version line
  std::optional<std::filesystem::path> sv_path;  // chosen account's Zestwick.lua (may not exist)
  std::vector<std::filesystem::path> sv_paths;   // every existing Zestwick.lua, sorted byte-wise
  std::optional<std::string> account;        // chosen account folder name
  std::optional<std::string> executable;     // game executable's file name
  bool running = false;
};

// Whether detection looks for running clients (a snapshot of the machine's
// processes), or leaves `running` false.
enum class RunningClients { checked, skipped };

// Runs detection afresh. Never fails.
std::vector<ClientInstall> detect_installs(RunningClients running_clients = RunningClients::checked);

// Validates a folder picked by the user and stores its root in `roots`.
Status add_custom_root(const std::string& path);

// The full form (every member) and the short form of get_status.
Json install_to_json(const ClientInstall& install);
Json install_to_short_json(const ClientInstall& install);

}  // namespace zw
