#include "app/addon_install.hpp"

#include <cerrno>
#include <set>
#include <string_view>
#include <system_error>

#include "app/addon_payload.hpp"
#include "app/addon_versions.hpp"
#include "app/prefs.hpp"
#include "common/file_read.hpp"
#include "common/new_file.hpp"
#include "common/paths.hpp"
#include "common/text.hpp"
#include "sync/maps/placeholders.hpp"
#include "wow/detect.hpp"
#include "wow/toc.hpp"

namespace zw {
namespace {

constexpr std::string_view kInitialDataLua =
    "-- Written by the Zestwick Companion app. Reload the UI to apply.\n"
    "ZestwickData = {\n"
    "  receivedAt = 0,\n"
    "  items = {},\n"
    "}\n";

constexpr std::string_view kDataToc =
    "## Interface: 16001\n"
    "## Title: Zestwick Data\n"
    "## Notes: Assignments and loot catalog delivered by the Zestwick Companion app\n"
    "## Author: Zestwick\n"
    "## DefaultState: Enabled\n"
    "data.lua\n";

// The failure texts name the file or folder they concern, after the system's text.
std::string naming(const fs::path& path) { return " (" + path_to_text(path) + ")"; }

Status mkdir_failure(const std::error_code& ec, const fs::path& folder) {
  return fail("mkdir failed: " + ec.message() + naming(folder));
}

// Creates `folder` unless it is already a folder (links to folders count).
Status make_folder(const fs::path& folder) {
  std::error_code ec;
  if (fs::create_directory(folder, ec)) return {};
  if (!ec) ec = std::make_error_code(std::errc::file_exists);  // something else has the name
  std::error_code type_ec;
  if (ec == std::errc::file_exists && fs::is_directory(folder, type_ec)) return {};
  return mkdir_failure(ec, folder);
}

// Creates each folder of `relative` below `base`, which must exist.
Status make_folders_below(fs::path base, const fs::path& relative) {
  for (const fs::path& part : relative) {
    base /= part;
    if (auto made = make_folder(base); !made) return made;
  }
  return {};
}

// Writes the file whole: a temporary file beside it, renamed over it.
Status replace_file(const fs::path& target, std::string_view bytes) {
  fs::path temp = target;
  temp += ".tmp";
  auto written = write_file_atomically(target, bytes, temp);
  if (!written) {
    std::error_code ec;
    fs::remove(temp, ec);
    return fail("write failed: " + written.error() + naming(target));
  }
  return {};
}

// A payload path stays inside the addon folder: relative, '/' separated, with
// no empty, "." or ".." part and no backslash.
bool is_safe_payload_path(std::string_view path) {
  if (path.empty() || path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) {
    return false;
  }
  for (;;) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) return true;
    path.remove_prefix(slash + 1);
  }
}

bool has_lua_extension(const fs::path& name) { return iequals_ascii(path_to_text(name.extension()), ".lua"); }

// The Lua files that belong to the addon installed now when it is newer than
// the payload: the files its table of contents loads. They are not stale (no
// older addon of ours shipped them), so installing an older addon over a
// newer one leaves them in place. Empty when the installed addon is not newer
// or its table of contents cannot be read.
std::set<std::string> newer_addon_files(const fs::path& addon_dir, std::span<const EmbeddedFile> payload) {
  const EmbeddedFile* shipped_toc = find_embedded(payload, "Zestwick.toc");
  auto installed_toc = read_regular_file(addon_dir / "Zestwick.toc");
  if (!shipped_toc || !installed_toc || !*installed_toc) return {};
  auto installed_version = toc_version(**installed_toc);
  std::string shipped_version = toc_version(shipped_toc->bytes).value_or("0.0.0");
  if (!installed_version || !version_is_older(shipped_version, *installed_version)) return {};
  std::vector<std::string> listed = toc_files(**installed_toc);
  return {listed.begin(), listed.end()};
}

// Deletes every plain .lua file below `folder` whose path (relative to the
// addon folder) is neither shipped nor kept. Links are neither followed nor
// touched; a folder that cannot be listed is passed over.
Status remove_stale_lua(const fs::path& folder, const std::string& relative, const std::set<std::string_view>& shipped,
                        const std::set<std::string>& kept) {
  std::vector<fs::path> sub_folders;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code type_ec;
    fs::file_type type = it->symlink_status(type_ec).type();
    const fs::path& path = it->path();
    if (type == fs::file_type::directory) {
      sub_folders.push_back(path);
    } else if (type == fs::file_type::regular && has_lua_extension(path.filename()) &&
               !shipped.contains(relative + path_to_text(path.filename())) &&
               !kept.contains(relative + path_to_text(path.filename()))) {
      std::error_code remove_ec;
      if (!fs::remove(path, remove_ec) && remove_ec) return fail("remove failed: " + remove_ec.message() + naming(path));
    }
  }
  for (const fs::path& sub : sub_folders) {
    if (auto removed = remove_stale_lua(sub, relative + path_to_text(sub.filename()) + "/", shipped, kept); !removed) {
      return removed;
    }
  }
  return {};
}

// The data addon beside the addon folder: its folder, the first data.lua, its
// table of contents and the map texture placeholders.
Status prepare_data_addon(const fs::path& data_dir) {
  if (auto made = make_folder(data_dir); !made) return made;
  auto data = write_new_file(data_dir / "data.lua", kInitialDataLua);
  if (!data) return fail("write failed: " + data.error() + naming(data_dir / "data.lua"));
  if (auto toc = replace_file(data_dir / "ZestwickData.toc", kDataToc); !toc) return toc;
  return ensure_map_placeholders(data_dir);
}

}  // namespace

Result<std::string> install_addon(const fs::path& client, std::span<const EmbeddedFile> payload) {
  // An empty path would name the working folder; like a missing folder, it holds nothing to install into.
  if (client.empty()) return fail("mkdir failed: " + errno_text(ENOENT) + " (no client folder given)");
  const fs::path addon_dir = client / "Interface" / "AddOns" / "Zestwick";
  const std::string addon_text = path_to_text(addon_dir);

  std::error_code ec;
  if (fs::symlink_status(addon_dir, ec).type() == fs::file_type::symlink) {
    return "Skipped: " + addon_text + " is a link (development checkout), left untouched";
  }
  std::set<std::string_view> shipped;
  for (const EmbeddedFile& file : payload) {
    if (!is_safe_payload_path(file.path)) return fail("write failed: unsafe file path " + std::string(file.path));
    shipped.insert(file.path);
  }

  const std::set<std::string> newer_files = newer_addon_files(addon_dir, payload);
  if (auto made = make_folders_below(client, "Interface/AddOns/Zestwick"); !made) return fail(made.error());
  for (const EmbeddedFile& file : payload) {
    fs::path relative = fs::path(std::string(file.path));
    if (auto made = make_folders_below(addon_dir, relative.parent_path()); !made) return fail(made.error());
    if (auto written = replace_file(addon_dir / relative, file.bytes); !written) return fail(written.error());
  }
  if (auto removed = remove_stale_lua(addon_dir, "", shipped, newer_files); !removed) return fail(removed.error());
  if (auto data = prepare_data_addon(addon_dir.parent_path() / "ZestwickData"); !data) return fail(data.error());

  std::string version = "?";
  if (auto toc = read_regular_file(addon_dir / "Zestwick.toc"); toc && *toc) {
    version = lossy_utf8(toc_version(**toc).value_or("?"));
  }
  return "Addon " + version + " installed to " + addon_text;
}

Result<std::string> install_addon(const fs::path& client_path) { return install_addon(client_path, addon_payload()); }

fs::path client_folder_from_text(const std::string& text) {
  for (const ClientInstall& client : detect_installs()) {
    if (path_to_text(client.path) == text) return client.path;
  }
  return text_to_path(text);
}

std::vector<std::string> update_addons() {
  const std::string shipped = shipped_version();
  const bool auto_install = pref_bool("autoInstallAddon", true);
  std::vector<std::string> messages;
  for (const ClientInstall& client : detect_installs()) {
    bool install = client.addon_version ? version_is_older(*client.addon_version, shipped) : auto_install;
    if (!install) continue;
    auto installed = install_addon(client.path);
    messages.push_back(installed ? client.client + ": " + *installed
                                 : client.client + ": addon update failed: " + installed.error());
  }
  return messages;
}

}  // namespace zw
