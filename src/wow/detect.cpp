#include "wow/detect.hpp"

#include <algorithm>
#include <set>
#include <system_error>

#include "app/prefs.hpp"
#include "common/file_read.hpp"
#include "common/paths.hpp"
#include "common/text.hpp"
#include "platform/game_roots.hpp"
#include "platform/registry.hpp"
#include "wow/client_folders.hpp"
#include "wow/process_watch.hpp"
#include "wow/toc.hpp"

namespace zw {
namespace {

const std::string kRegistryKeys[] = {
    "HKCU\\Software\\Blizzard Entertainment\\World of Warcraft",
    "HKLM\\SOFTWARE\\WOW6432Node\\Blizzard Entertainment\\World of Warcraft",
    "HKLM\\SOFTWARE\\Blizzard Entertainment\\World of Warcraft",
};

// The folders the user added (`roots`), texts only.
std::vector<fs::path> user_roots() {
  std::vector<fs::path> roots;
  Json prefs = prefs_snapshot();
  auto it = prefs.find("roots");
  if (it == prefs.end() || !it->is_array()) return roots;
  for (const Json& root : *it) {
    if (root.is_string()) roots.push_back(text_to_path(root.get<std::string>()));
  }
  return roots;
}

// Fixed roots first, then the registry's, then the user's, each path once.
std::vector<fs::path> detection_roots() {
  std::vector<fs::path> roots = fixed_game_roots();
  auto add = [&](const fs::path& root) {
    bool known = std::any_of(roots.begin(), roots.end(), [&](const fs::path& r) { return same_path_components(r, root); });
    if (!known) roots.push_back(root);
  };
  for (const fs::path& root : registry_folder_values(kRegistryKeys, "InstallPath")) add(root);
  for (const fs::path& root : user_roots()) add(root);
  return roots;
}

// The name of the first entry of `client` that is a game executable, in listing order.
std::optional<std::string> find_executable(const fs::path& client) {
  std::error_code ec;
  fs::directory_iterator it(client, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::string name = path_to_text(it->path().filename());
    if (is_game_executable_name(name)) return name;
  }
  return std::nullopt;
}

// Client folders already listed: by lower-cased path (spellings that differ in
// letter case name one folder for the game) and by the folder's identity (the
// same folder reached through a link, such as a Wine drive link).
class SeenClients {
 public:
  // True when `client` was not seen before; it counts as seen from now on.
  bool add(const fs::path& client) {
    bool new_text = texts_.insert(ascii_lower(path_to_text(client))).second;
    std::optional<FileIdentity> identity = identity_of(client);
    bool new_identity = !identity || identities_.emplace(identity->device, identity->file).second;
    return new_text && new_identity;
  }

 private:
  std::set<std::string> texts_;
  std::set<std::pair<std::uint64_t, std::uint64_t>> identities_;
};

// Whether a process runs under a client's executable name. Detection takes one
// snapshot, at its first client, and checks every client against it; a
// snapshot that cannot be taken counts as running.
class RunningCheck {
 public:
  bool operator()(std::string_view executable) {
    if (!snapshot_) snapshot_ = process_snapshot();
    return !*snapshot_ || find_process(**snapshot_, executable) != nullptr;
  }

 private:
  std::optional<Result<std::vector<ProcessEntry>>> snapshot_;
};

// Accounts under WTF/Account: the chosen account and every existing Zestwick.lua.
void read_accounts(const fs::path& client, ClientInstall& install) {
  std::optional<std::pair<std::string, fs::path>> first, first_with_file;
  std::error_code ec;
  fs::directory_iterator it(client / "WTF" / "Account", ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code type_ec;
    if (!it->is_directory(type_ec)) continue;
    std::string name = path_to_text(it->path().filename());
    if (name == "SavedVariables") continue;
    fs::path sv_folder = it->path() / "SavedVariables";
    fs::path sv_file = sv_folder / "Zestwick.lua";
    fs::file_status file = fs::status(sv_file, type_ec);
    bool file_exists = fs::exists(file);
    if (!file_exists && !fs::is_directory(sv_folder, type_ec)) continue;
    if (fs::is_regular_file(file)) install.sv_paths.push_back(sv_file);
    if (!first) first.emplace(name, sv_file);
    if (file_exists && !first_with_file) first_with_file.emplace(name, sv_file);
  }
  std::sort(install.sv_paths.begin(), install.sv_paths.end(),
            [](const fs::path& a, const fs::path& b) { return a.native() < b.native(); });
  const auto& chosen = first_with_file ? first_with_file : first;
  if (chosen) {
    install.account = lossy_utf8(chosen->first);
    install.sv_path = chosen->second;
  }
}

}  // namespace

std::vector<ClientInstall> detect_installs(RunningClients running_clients) {
  std::vector<ClientInstall> installs;
  SeenClients seen;
  RunningCheck running;
  for (const fs::path& root : detection_roots()) {
    std::error_code ec;
    fs::directory_iterator it(root, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
      std::string name = path_to_text(it->path().filename());
      std::error_code type_ec;
      if (!is_flavor_name(name) || !it->is_directory(type_ec)) continue;
      const fs::path& client = it->path();
      auto executable = find_executable(client);
      if (!executable) continue;
      if (!seen.add(client)) continue;

      ClientInstall install;
      install.client = lossy_utf8(name);
      install.path = client;
      fs::path addon_dir = client / "Interface" / "AddOns" / "Zestwick";
      install.addon_dir = addon_dir;
      read_accounts(client, install);
      if (auto toc = read_regular_file(addon_dir / "Zestwick.toc"); toc && *toc) {
        if (auto version = toc_version(**toc)) install.addon_version = lossy_utf8(*version);
      }
      install.executable = lossy_utf8(*executable);
      install.running = running_clients == RunningClients::checked && running(*executable);
      installs.push_back(std::move(install));
    }
  }
  std::stable_sort(installs.begin(), installs.end(),
                   [](const ClientInstall& a, const ClientInstall& b) { return a.client < b.client; });
  return installs;
}

namespace {

Json optional_text(const std::optional<std::string>& text) { return text ? Json(*text) : Json(); }

Json optional_path(const std::optional<fs::path>& path) { return path ? Json(path_to_text(*path)) : Json(); }

}  // namespace

Json install_to_json(const ClientInstall& install) {
  Json json = install_to_short_json(install);
  json["addonDir"] = path_to_text(install.addon_dir);
  Json sv_paths = Json::array();
  for (const fs::path& path : install.sv_paths) sv_paths.push_back(path_to_text(path));
  json["svPaths"] = std::move(sv_paths);
  json["account"] = optional_text(install.account);
  return json;
}

Json install_to_short_json(const ClientInstall& install) {
  return Json{
      {"client", install.client},
      {"path", path_to_text(install.path)},
      {"addonVersion", optional_text(install.addon_version)},
      {"running", install.running},
      {"svPath", optional_path(install.sv_path)},
      {"executable", optional_text(install.executable)},
  };
}

}  // namespace zw
