#pragma once
// The raid-plan maps that the fetched assignments refer to.
#include <cstdint>
#include <string>
#include <vector>

#include "common/json.hpp"

namespace zw {

struct PlanMap {
  std::string key;      // the map's identity, its key in the maps table and the slot table
  std::string plan;     // the id of its plan
  std::string section;  // the id of its plan section
  std::uint64_t step = 0;

  bool operator==(const PlanMap&) const = default;
};

// The maps of every "ASSIGNMENTS" item's /payload/plan: each block's sections
// with a text id, each of their maps with a text key and a non-negative integer
// step. In order, keeping the first occurrence of each key.
std::vector<PlanMap> collect_plan_maps(const std::vector<Json>& items);

}  // namespace zw
