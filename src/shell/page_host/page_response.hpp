#pragma once
// The page host's HTTP responses, whole, as bytes to send. Every one carries
// the page's content security policy and keeps itself out of caches and
// referrers (the address holds the page key).
#include <string>
#include <string_view>

#include "app/page_assets.hpp"
#include "common/json.hpp"

namespace zw {

std::string refusal_response(int status, std::string_view reason, bool keep_alive);
std::string asset_response(const PageAsset& asset, bool head_only, bool keep_alive);
std::string json_response(std::string_view json_text, bool keep_alive);

// The head of an event stream; the body follows as events arrive.
std::string event_stream_head();
// One event as the page's EventSource reads it: data {"name":..., "payload":...}.
std::string event_frame(std::string_view name, const Json& payload);

}  // namespace zw
