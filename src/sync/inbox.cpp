#include "sync/inbox.hpp"

#include "sync/lua_literal.hpp"

namespace zw {
namespace {

bool is_unacknowledged(const Json& item, const std::set<std::string>& acks) {
  if (!item.is_object()) return false;
  auto id = item.find("id");
  if (id == item.end() || !id->is_string()) return false;
  return !acks.contains(id->get_ref<const std::string&>());
}

}  // namespace

bool loadable_in_game(const Json& item) {
  return json_depth(item) <= kMaxItemDepth && lua51_registers(item) <= kMaxItemRegisters;
}

std::vector<Json> build_inbox(const std::vector<Json>& items, const std::set<std::string>& acks) {
  std::vector<Json> inbox;
  for (const Json& item : items) {
    if (is_unacknowledged(item, acks) && loadable_in_game(item)) inbox.push_back(item);
  }
  return inbox;
}

}  // namespace zw
