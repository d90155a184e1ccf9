#pragma once
// The inbox: the fetched items the game has not acknowledged yet.
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "common/json.hpp"

namespace zw {

// Items the game could not load are never delivered, since one of them would
// make it refuse the whole data file: Lua 5.1 refuses tables nested much
// deeper than 190 levels, and constructors needing more than 250 registers
// (an item is written after up to 49 pending items of the list, inside two
// tables).
inline constexpr std::size_t kMaxItemDepth = 100;
inline constexpr std::size_t kMaxItemRegisters = 150;

// True for an item the game can load within those limits.
bool loadable_in_game(const Json& item);

// The items of one run: assignments, then loot, then catalog, each in the
// order received, with the number each list gave.
struct FetchedItems {
  std::vector<Json> items;
  std::size_t assignments = 0;
  std::size_t loot = 0;
  std::size_t catalog = 0;
};

// The items that are objects with a text `id` not in `acks`, in fetched order,
// copied whole; nothing is deduplicated.
std::vector<Json> build_inbox(const std::vector<Json>& items, const std::set<std::string>& acks);

}  // namespace zw
