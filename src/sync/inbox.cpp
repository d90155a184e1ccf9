/*
 * Filters fetched items down to those still to be delivered, keeping their order and counting the
 * ones too large or too deeply nested to load.
 */
#include "sync/inbox.hpp"

namespace zw {
namespace {

bool is_unacknowledged(const Json& item, const std::set<std::string>& acks) {
  if (!item.is_object()) return false;
  auto id = item.find("id");
  // The type is tested first because get_ref throws on a value that is not a string.
  if (id == item.end() || !id->is_string()) return false;
  return !acks.contains(id->get_ref<const std::string&>());
}

}  // namespace

bool loadable_in_game(const Json& item) {
  // The register count recurses, so it comes after the depth check.
  return json_depth(item) <= kMaxItemDepth && lua51_registers(item) <= kMaxItemRegisters &&
         lua51_constant_uses(item) <= kMaxItemConstants;
}

Inbox build_inbox(const std::vector<Json>& items, const std::set<std::string>& acks) {
  Inbox inbox;
  for (const Json& item : items) {
    if (!is_unacknowledged(item, acks)) continue;
    if (loadable_in_game(item)) {
      inbox.items.push_back(item);
    } else {
      // Acknowledged items and those without a text id were skipped above, so they do not add to
      // this count.
      ++inbox.left_out;
    }
  }
  return inbox;
}

}  // namespace zw
