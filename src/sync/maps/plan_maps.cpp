/*
 * Walks the fetched items from plan to block, section and map, and returns a flat list of the maps
 * found. The helpers check each member's type before use, so an entry of the wrong shape is
 * skipped without throwing, and its neighbours are still read.
 */
#include "sync/maps/plan_maps.hpp"

#include <set>

namespace zw {
namespace {

// The array member `key` of `object`, or an empty array.
const Json& array_member(const Json& object, const char* key) {
  // Static because the function returns a reference: callers loop over the result directly, and a
  // local array would be gone by then.
  static const Json empty = Json::array();
  auto it = object.find(key);
  return it != object.end() && it->is_array() ? *it : empty;
}

// The pointer leads into `object` itself and is valid only as long as that document is.
const Json* text_member(const Json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? &*it : nullptr;
}

// A step must be a non-negative integer (a JSON number without a fraction).
bool read_step(const Json& map, std::uint64_t& step) {
  auto it = map.find("step");
  if (it == map.end()) return false;
  // Must come before the signed test, since is_number_integer is also true for unsigned values,
  // and those above the int64 range would not survive the signed read. A step of 2.0 is a
  // floating-point number and is refused.
  if (it->is_number_unsigned()) {
    step = it->get<std::uint64_t>();
    return true;
  }
  if (it->is_number_integer()) {
    auto value = it->get<std::int64_t>();
    if (value < 0) return false;
    step = static_cast<std::uint64_t>(value);
    return true;
  }
  return false;
}

}  // namespace

std::vector<PlanMap> collect_plan_maps(const std::vector<Json>& items) {
  static const Json::json_pointer kPlan("/payload/plan");
  std::vector<PlanMap> maps;
  std::set<std::string> seen;
  for (const Json& item : items) {
    if (!item.is_object()) continue;
    const Json* kind = text_member(item, "kind");
    if (!kind || *kind != "ASSIGNMENTS" || !item.contains(kPlan)) continue;
    const Json& plan = item.at(kPlan);
    if (!plan.is_object()) continue;
    const Json* plan_id = text_member(plan, "id");
    if (!plan_id) continue;
    for (const Json& block : array_member(plan, "blocks")) {
      if (!block.is_object()) continue;
      for (const Json& section : array_member(block, "sections")) {
        if (!section.is_object()) continue;
        const Json* section_id = text_member(section, "id");
        if (!section_id) continue;
        for (const Json& map : array_member(section, "maps")) {
          if (!map.is_object()) continue;
          const Json* key = text_member(map, "key");
          std::uint64_t step = 0;
          if (!key || !read_step(map, step)) continue;
          // The key is recorded only after the step has been accepted, so an entry with a bad step
          // does not block a later valid one with the same key.
          if (!seen.insert(key->get<std::string>()).second) continue;
          maps.push_back(PlanMap{key->get<std::string>(), plan_id->get<std::string>(),
                                 section_id->get<std::string>(), step});
        }
      }
    }
  }
  return maps;
}

}  // namespace zw
