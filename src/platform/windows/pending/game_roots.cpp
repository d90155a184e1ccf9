// Placeholder until the game roots backend lands: no fixed roots.
#include "platform/game_roots.hpp"

namespace zw {

std::vector<std::filesystem::path> fixed_game_roots() { return {}; }

}  // namespace zw
