#pragma once
// The inbox: the fetched items the game has not acknowledged yet.
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "common/json.hpp"

namespace zw {

// Items nested deeper than this are never delivered: the game's Lua 5.1
// refuses a data file whose tables nest much deeper (about 196 levels).
inline constexpr std::size_t kMaxItemDepth = 100;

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
