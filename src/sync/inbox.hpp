#pragma once
// The inbox: the fetched items the game has not acknowledged yet.
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "common/json.hpp"
#include "sync/lua_literal.hpp"

namespace zw {

// Items the game could not load are never delivered, since one of them would
// make it refuse the whole data file. Measured with Lua 5.1: an item inside
// the data table loads nested 196 levels deep, and with constructors needing
// 198 registers after 49 pending items of the list; one item must also fit
// the constants of a function of its own. The limits keep a margin.
inline constexpr std::size_t kMaxItemDepth = 190;
inline constexpr std::size_t kMaxItemRegisters = 195;
inline constexpr std::size_t kMaxItemConstants = kLua51MaxConstants - 1024;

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

// The inbox of one run, and how many unacknowledged items were left out
// because the game could not load them.
struct Inbox {
  std::vector<Json> items;
  std::size_t left_out = 0;
};

// The items that are objects with a text `id` not in `acks`, in fetched order,
// copied whole; nothing is deduplicated.
Inbox build_inbox(const std::vector<Json>& items, const std::set<std::string>& acks);

}  // namespace zw
