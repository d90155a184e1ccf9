#pragma once
// One map's SVG from the web service: GET /api/companion/map?plan=&section=&step=.
#include <optional>
#include <string>

#include "sync/maps/plan_maps.hpp"

namespace zw {

// "/api/companion/map?plan=...&section=...&step=..." (form-encoded, step in decimal).
std::string map_request_path(const PlanMap& map);

// The SVG text of a 2xx answer; none on a network failure, another status or
// a body that did not arrive whole.
std::optional<std::string> fetch_map_svg(const PlanMap& map, const std::string& access_token);

}  // namespace zw
