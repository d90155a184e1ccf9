// Adding a game folder that the user picked.
#include <system_error>

#include "app/prefs.hpp"
#include "common/home_dir.hpp"
#include "common/paths.hpp"
#include "common/text.hpp"
#include "wow/client_folders.hpp"
#include "wow/detect.hpp"

namespace zw {
namespace {

// The text without white space and surrounding double quotes (pasted paths carry both).
std::string clean_path_text(std::string_view text) {
  // White space goes first, because a quote is found only as the outermost character. White space
  // inside the quotes stays.
  text = trim(text);
  while (!text.empty() && text.front() == '"') text.remove_prefix(1);
  while (!text.empty() && text.back() == '"') text.remove_suffix(1);
  return std::string(text);
}

// The folder without trailing separators, so that its own name is its last part.
fs::path without_trailing_separators(fs::path folder) {
  while (!folder.has_filename() && folder.has_relative_path()) folder = folder.parent_path();
  return folder;
}

bool holds_flavor_folder(const fs::path& folder) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  // An error in opening or advancing ends the scan with false, while the separate type_ec keeps
  // one unreadable entry from stopping the search.
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code type_ec;
    if (is_flavor_name(path_to_text(it->path().filename())) && it->is_directory(type_ec)) return true;
  }
  return false;
}

}  // namespace

Status add_custom_root(const std::string& path) {
  std::string text = clean_path_text(path);
  if (text.empty()) return fail("empty path");
  std::error_code ec;
  fs::path folder = text_to_path(expand_home(text));
  if (!fs::is_directory(folder, ec)) return fail("not a folder: " + text);
  // With its trailing separator, /games/wow/_forever_/ would have an empty file name and miss the
  // flavor test below.
  folder = without_trailing_separators(fs::absolute(folder, ec));
  if (ec) return fail("not a folder: " + text);

  fs::path root;
  if (is_flavor_name(path_to_text(folder.filename()))) {
    // Picking the flavor folder stores its parent: /games/wow/_forever_ gives /games/wow, the same
    // root as picking /games/wow itself.
    root = folder.parent_path();
    if (root.empty() || root == folder) return fail("could not resolve the parent folder");
  } else {
    if (!holds_flavor_folder(folder)) return fail("no WoW Forever client (_classic_beta_) found in that folder");
    root = folder;
  }

  std::string root_text = path_to_text(root);
  Json roots = Json::array();
  Json prefs = prefs_snapshot();
  if (auto it = prefs.find("roots"); it != prefs.end() && it->is_array()) {
    for (const Json& entry : *it) {
      // Entries that are not text are left out of the rewritten list, which lets the comparison
      // below read each one as a string.
      if (entry.is_string()) roots.push_back(entry);
    }
  }
  bool known = false;
  // Letter case is ignored, so the same folder typed as /Games/WoW and /games/wow is listed once,
  // in its first spelling.
  for (const Json& entry : roots) known = known || iequals_ascii(entry.get<std::string>(), root_text);
  if (!known) roots.push_back(root_text);
  // Runs for a known root too, so a failure to save is reported either way.
  auto stored = set_prefs(Json{{"roots", roots}});
  if (!stored) return fail(stored.error());
  return {};
}

}  // namespace zw
