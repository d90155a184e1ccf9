/*
 * Scans YAML text line by line for one key in one top-level block, and builds a list of possible
 * prefix folders from the values it finds. File contents go from read_setting to yaml_block_value,
 * which uses indentation to tell blocks apart and passes the raw value to scalar for cleaning. It
 * is a narrow reader, not a YAML parser: nested blocks are skipped. A missing file, block, key or
 * value comes out as the same empty result, so one bad configuration does not stop the rest.
 */
#include "platform/linux/lutris_config.hpp"

#include "common/file_read.hpp"
#include "common/home_dir.hpp"
#include "common/paths.hpp"
#include "common/text.hpp"
#include "platform/linux/folder_listing.hpp"

namespace zw {
namespace {

// The value after "key:", without quotes or a trailing comment.
std::string_view scalar(std::string_view value) {
  value = trim(value);
  // Quotes are handled before comments so that a # inside them survives: "/a # b" # note gives /a
  // # b. With no closing quote, the rest of the text is taken.
  if (value.size() >= 2 && (value.front() == '\'' || value.front() == '"')) {
    auto close = value.find(value.front(), 1);
    return value.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
  }
  if (value.starts_with('#')) return {};
  // A # starts a comment here only after a space, so a path such as /games/a#b stays whole.
  if (auto comment = value.find(" #"); comment != std::string_view::npos) value = trim(value.substr(0, comment));
  if (value == "~" || value == "null") return {};
  return value;
}

std::size_t indent_of(std::string_view line) {
  std::size_t n = 0;
  while (n < line.size() && (line[n] == ' ' || line[n] == '\t')) ++n;
  return n;
}

std::optional<std::string> read_setting(const fs::path& file, std::string_view section, std::string_view key) {
  auto yml = read_regular_file(file);
  if (!yml || !*yml) return std::nullopt;
  return yaml_block_value(**yml, section, key);
}

}  // namespace

std::optional<std::string> yaml_block_value(std::string_view yml, std::string_view section, std::string_view key) {
  bool inside = false;
  std::size_t block_indent = 0;  // the indent of the block's keys, once seen
  while (!yml.empty()) {
    auto end = yml.find('\n');
    std::string_view line = yml.substr(0, end);
    yml = end == std::string_view::npos ? std::string_view() : yml.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string_view content = trim(line);
    if (content.empty() || content.starts_with('#')) continue;
    std::size_t indent = indent_of(line);
    if (indent == 0) {
      // For the section game, the line games: leaves s: as the rest, which does not start with a
      // colon, so it does not open the block.
      std::string_view rest = content.starts_with(section) ? content.substr(section.size()) : std::string_view();
      inside = rest.starts_with(':') && scalar(rest.substr(1)).empty();
      // Zero means not yet seen. It is free for that use because lines with no indent never get
      // past this branch.
      block_indent = 0;
      continue;
    }
    if (!inside) continue;
    if (block_indent == 0) block_indent = indent;
    if (indent != block_indent) continue;  // a deeper block's lines
    // The size test comes first because it keeps the index of the colon inside the line. The colon
    // stops prefix from matching a longer key that begins with it.
    if (content.size() > key.size() && content.starts_with(key) && content[key.size()] == ':') {
      std::string_view value = scalar(content.substr(key.size() + 1));
      // The first matching key decides: an empty one ends the search, even if the key occurs again
      // later.
      if (value.empty()) return std::nullopt;
      return std::string(value);
    }
  }
  return std::nullopt;
}

std::optional<std::string> lutris_game_path(std::string_view system_yml) {
  return yaml_block_value(system_yml, "system", "game_path");
}

std::optional<std::string> lutris_game_prefix(std::string_view game_yml) {
  return yaml_block_value(game_yml, "game", "prefix");
}

std::vector<fs::path> lutris_prefix_candidates(const fs::path& home) {
  fs::path games_folder = home / "Games";
  if (auto path = read_setting(home / ".config/lutris/system.yml", "system", "game_path")) {
    games_folder = text_to_path(expand_home(*path));
  }
  std::vector<fs::path> candidates = sub_folders(games_folder);
  for (const fs::path& configs :
       {home / ".config/lutris/games", home / ".local/share/lutris/games",
        home / ".var/app/net.lutris.Lutris/config/lutris/games",
        home / ".var/app/net.lutris.Lutris/data/lutris/games"}) {
    for (const fs::path& file : files_ending_with(configs, ".yml")) {
      auto prefix = read_setting(file, "game", "prefix");
      if (!prefix) continue;
      fs::path folder = text_to_path(expand_home(*prefix));
      // A relative prefix would depend on the folder this program was started from, so it is
      // dropped.
      if (folder.is_absolute()) candidates.push_back(std::move(folder));
    }
  }
  return candidates;
}

}  // namespace zw
