/*
 * Collects possible prefix folders from the environment, the home folder and several launchers,
 * then keeps those that hold a drive_c folder. The launcher helpers only propose folders; the
 * check and the removal of duplicates happen here, in one place. wine_native_path is separate text
 * work: it builds a path inside a given prefix without looking at the disk.
 */
#include "platform/linux/wine_prefixes.hpp"

#include <set>
#include <utility>

#include <sys/stat.h>

#include "common/home_dir.hpp"
#include "common/paths.hpp"
#include "common/text.hpp"
#include "platform/linux/folder_listing.hpp"
#include "platform/linux/heroic_config.hpp"
#include "platform/linux/lutris_config.hpp"
#include "platform/linux/steam_library_folders.hpp"

namespace zw {

std::vector<fs::path> wine_prefixes() {
  std::vector<fs::path> candidates;
  // This needs no home folder, so it can still supply a prefix when home_dir finds none.
  if (auto prefix = env_text("WINEPREFIX"); !prefix.empty()) candidates.emplace_back(prefix);
  if (auto home = home_dir()) {
    candidates.push_back(*home / ".wine");
    auto add = [&candidates](std::vector<fs::path> found) {
      candidates.insert(candidates.end(), found.begin(), found.end());
    };
    add(lutris_prefix_candidates(*home));
    add(sub_folders(*home / ".local/share/bottles/bottles"));
    add(sub_folders(*home / ".var/app/com.usebottles.bottles/data/bottles/bottles"));
    add(steam_prefix_candidates(*home));
    add(heroic_prefix_candidates(*home));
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
    // Reached only after the drive_c check, so rejected folders are not recorded. The first
    // spelling of a folder is returned, which makes the order of the candidates matter.
    if (seen.emplace(folder.st_dev, folder.st_ino).second) prefixes.push_back(candidate);
  }
  return prefixes;
}

std::optional<fs::path> wine_native_path(const fs::path& prefix, std::string_view windows_path) {
  if (windows_path.size() < 2 || windows_path[1] != ':') return std::nullopt;
  char letter = ascii_lower(windows_path.substr(0, 1))[0];
  if (letter < 'a' || letter > 'z') return std::nullopt;
  // Wine names its drive links with a lower-case letter and a colon, so D:\Games becomes
  // dosdevices/d:/Games.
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
      // At the root of the drive there is nothing to remove and the part is ignored, so
      // C:\..\a\..\b gives drive_c/b and .. parts cannot climb out of the drive folder.
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  // Parts are added with their letter case unchanged, and a bare C: gives the drive folder itself.
  for (std::string_view part : parts) drive /= fs::path(std::string(part));
  return drive;
}

}  // namespace zw
