#include "platform/linux/wine_prefixes.hpp"

#include <algorithm>
#include <set>
#include <system_error>

#include <sys/stat.h>

#include "common/file_read.hpp"
#include "common/home_dir.hpp"
#include "common/paths.hpp"
#include "common/text.hpp"

namespace zw {
namespace {

// The sub-folders of `folder`, sorted by name, for places that hold one prefix each.
std::vector<fs::path> sub_folders(const fs::path& folder) {
  std::vector<fs::path> found;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code type_ec;
    if (it->is_directory(type_ec)) found.push_back(it->path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

fs::path lutris_games_folder(const fs::path& home) {
  if (auto yml = read_regular_file(home / ".config" / "lutris" / "system.yml"); yml && *yml) {
    if (auto path = lutris_game_path(**yml)) return fs::path(expand_home(*path));
  }
  return home / "Games";
}

}  // namespace

std::optional<std::string> lutris_game_path(std::string_view yml) {
  while (!yml.empty()) {
    auto end = yml.find('\n');
    std::string_view line = trim(yml.substr(0, end));
    yml = end == std::string_view::npos ? std::string_view() : yml.substr(end + 1);
    if (!line.starts_with("game_path:")) continue;
    std::string_view value = trim(line.substr(10));
    if (value.size() >= 2 && (value.front() == '\'' || value.front() == '"')) {
      auto close = value.find(value.front(), 1);
      value = value.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
    } else if (auto comment = value.find(" #"); comment != std::string_view::npos) {
      value = trim(value.substr(0, comment));
    }
    if (value.empty()) return std::nullopt;
    return std::string(value);
  }
  return std::nullopt;
}

std::vector<fs::path> wine_prefixes() {
  std::vector<fs::path> candidates;
  if (auto prefix = env_text("WINEPREFIX"); !prefix.empty()) candidates.emplace_back(prefix);
  if (auto home = home_dir()) {
    candidates.push_back(*home / ".wine");
    for (const fs::path& place :
         {lutris_games_folder(*home), *home / ".local/share/bottles/bottles",
          *home / ".var/app/com.usebottles.bottles/data/bottles/bottles"}) {
      auto found = sub_folders(place);
      candidates.insert(candidates.end(), found.begin(), found.end());
    }
  }
  // A folder reached twice (through a link) has one identity: its device and inode.
  std::vector<fs::path> prefixes;
  std::set<std::pair<dev_t, ino_t>> seen;
  for (const fs::path& candidate : candidates) {
    struct stat folder {}, drive_c {};
    if (::stat(candidate.c_str(), &folder) != 0 || ::stat((candidate / "drive_c").c_str(), &drive_c) != 0 ||
        !S_ISDIR(drive_c.st_mode)) {
      continue;
    }
    if (seen.emplace(folder.st_dev, folder.st_ino).second) prefixes.push_back(candidate);
  }
  return prefixes;
}

std::optional<fs::path> wine_native_path(const fs::path& prefix, std::string_view windows_path) {
  if (windows_path.size() < 2 || windows_path[1] != ':') return std::nullopt;
  char letter = ascii_lower(windows_path.substr(0, 1))[0];
  if (letter < 'a' || letter > 'z') return std::nullopt;
  fs::path drive = letter == 'c' ? prefix / "drive_c" : prefix / "dosdevices" / (std::string(1, letter) + ":");
  // The rest, split at either separator; "." and ".." resolve as Windows does.
  std::vector<std::string_view> parts;
  std::string_view rest = windows_path.substr(2);
  while (!rest.empty()) {
    auto sep = rest.find_first_of("\\/");
    std::string_view part = rest.substr(0, sep);
    rest = sep == std::string_view::npos ? std::string_view() : rest.substr(sep + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  for (std::string_view part : parts) drive /= fs::path(std::string(part));
  return drive;
}

}  // namespace zw
