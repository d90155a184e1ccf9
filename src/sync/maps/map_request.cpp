/*
 * Builds the request path for one map and fetches its SVG from the web service. Plan and section
 * ids are form-encoded by rewriting the output of percent_encode, and the path then goes through
 * the API client with the caller's access token.
 */
#include "sync/maps/map_request.hpp"

#include "common/percent_encoding.hpp"
#include "sync/api_client.hpp"

namespace zw {
namespace {

// application/x-www-form-urlencoded: a space is "+", every other byte outside
// the unreserved set is "%XX".
std::string form_encode(std::string_view text) {
  std::string encoded = percent_encode(text);
  std::string out;
  out.reserve(encoded.size());
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    // A literal '%' in the text is already "%25" here, so "%20" can only stand for a space: "a b"
    // becomes "a%20b", then "a+b".
    if (encoded.compare(i, 3, "%20") == 0) {
      out += '+';
      i += 2;
    } else {
      out += encoded[i];
    }
  }
  return out;
}

}  // namespace

std::string map_request_path(const PlanMap& map) {
  return "/api/companion/map?plan=" + form_encode(map.plan) + "&section=" + form_encode(map.section) +
         "&step=" + std::to_string(map.step);
}

std::optional<std::string> fetch_map_svg(const PlanMap& map, const std::string& access_token) {
  auto response = send(api_request("GET", map_request_path(map), access_token, std::nullopt));
  if (!response || !is_success(response->status) || !response->body_complete) return std::nullopt;
  return std::move(response->body);
}

}  // namespace zw
