// The game's fixed install folders on Windows, as they are.
#include "platform/game_roots.hpp"

namespace zw {

std::vector<std::filesystem::path> fixed_game_roots() {
  return {
      std::filesystem::path(L"C:\\Program Files (x86)\\World of Warcraft"),
      std::filesystem::path(L"C:\\Program Files\\World of Warcraft"),
      std::filesystem::path(L"D:\\World of Warcraft"),
  };
}

std::string_view game_folder_example() { return "D:\\Games\\World of Warcraft"; }

}  // namespace zw
