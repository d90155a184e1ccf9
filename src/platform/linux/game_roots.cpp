// The game's fixed install folders on Linux: inside every known Wine prefix.
#include "platform/game_roots.hpp"

#include <string_view>

#include "platform/linux/wine_prefixes.hpp"

namespace zw {

std::vector<std::filesystem::path> fixed_game_roots() {
  static constexpr std::string_view kFixedRoots[] = {
      "C:\\Program Files (x86)\\World of Warcraft",
      "C:\\Program Files\\World of Warcraft",
      "D:\\World of Warcraft",
  };
  std::vector<std::filesystem::path> roots;
  for (const auto& prefix : wine_prefixes()) {
    for (std::string_view root : kFixedRoots) {
      if (auto path = wine_native_path(prefix, root)) roots.push_back(std::move(*path));
    }
  }
  return roots;
}

// The add-folder field expands a leading "~/".
std::string_view game_folder_example() { return "~/Games/World of Warcraft"; }

}  // namespace zw
