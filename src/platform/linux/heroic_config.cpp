/*
 * Collects folders that may be Wine prefixes from Heroic's prefix folder and from its game
 * configurations. Each configuration is read, parsed by heroic_wine_prefixes() and skipped on
 * failure, so one bad file does not hide the others. Duplicates are not removed.
 */
#include "platform/linux/heroic_config.hpp"

#include <system_error>

#include "common/file_read.hpp"
#include "common/home_dir.hpp"
#include "common/json.hpp"
#include "common/paths.hpp"
#include "platform/linux/folder_listing.hpp"

namespace zw {

Result<std::vector<std::string>> heroic_wine_prefixes(std::string_view config_json) {
  auto config = parse_json(config_json);
  if (!config) return fail(config.error());
  if (!config->is_object()) return fail("not a JSON object");
  std::vector<std::string> prefixes;
  for (const auto& [name, settings] : config->items()) {
    // Members that are not objects are skipped: {"a": {"winePrefix": "/p"}, "version": "1"} gives
    // just "/p".
    if (!settings.is_object()) continue;
    auto prefix = settings.find("winePrefix");
    if (prefix != settings.end() && prefix->is_string() && !prefix->get_ref<const std::string&>().empty()) {
      prefixes.push_back(prefix->get<std::string>());
    }
  }
  return prefixes;
}

std::vector<fs::path> heroic_prefix_candidates(const fs::path& home) {
  std::vector<fs::path> candidates;
  // Heroic puts a game's prefix at Prefixes/<game> or Prefixes/<runner>/<game>.
  for (const fs::path& folder : sub_folders(home / "Games/Heroic/Prefixes")) {
    std::error_code ec;
    // A drive_c inside marks the folder as a prefix itself; otherwise it is taken as a runner's
    // folder and its sub-folders are added.
    if (fs::is_directory(folder / "drive_c", ec)) {
      candidates.push_back(folder);
    } else {
      for (const fs::path& inner : sub_folders(folder)) candidates.push_back(inner);
    }
  }
  for (const fs::path& configs :
       {home / ".config/heroic/GamesConfig", home / ".var/app/com.heroicgameslauncher.hgl/config/heroic/GamesConfig"}) {
    for (const fs::path& file : files_ending_with(configs, ".json")) {
      auto text = read_regular_file(file);
      // Skips both a failed read and a read that gave no text.
      if (!text || !*text) continue;
      auto prefixes = heroic_wine_prefixes(**text);
      if (!prefixes) continue;
      for (const std::string& prefix : *prefixes) {
        fs::path folder = text_to_path(expand_home(prefix));
        // A relative path would depend on the working directory, so it is dropped.
        if (folder.is_absolute()) candidates.push_back(std::move(folder));
      }
    }
  }
  return candidates;
}

}  // namespace zw
