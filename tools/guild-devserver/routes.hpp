#pragma once
// The stand-in's route groups, one file each, and the helpers their handlers
// share. main.cpp adds every group to the server.
#include <optional>
#include <string>
#include <string_view>

#include <httplib.h>

#include "dev_state.hpp"

namespace devserver {

// /api/auth/companion/start, /token, /refresh, /revoke
void add_auth_routes(httplib::Server& server, DevState& state);
// /__control/...: settings, failure injection, sessions and the request log for tests
void add_control_routes(httplib::Server& server, DevState& state);
// /api/companion/sync, /assignments, /loot, /catalog, and their /__control/ uploads and lists
void add_companion_routes(httplib::Server& server, DevState& state);
// /api/companion/map and the pictures maps show under /media/
void add_map_routes(httplib::Server& server, DevState& state);

struct ReleaseOptions {
  std::string file;             // the release file to offer; empty: a small placeholder
  std::string version;          // empty: this build's version (no update)
  std::string notes;
  std::string public_key_file;  // where to write the signing key's public half (base64)
};
// /companion/latest.json, /companion/download/..., /__control/release
void add_release_routes(httplib::Server& server, const ReleaseOptions& options);

void reply_json(httplib::Response& res, int status, const Json& body);
void reply_text(httplib::Response& res, int status, const std::string& text);

// The request body when it is a JSON object.
std::optional<Json> json_object_body(const httplib::Request& req);

// The token of an "Authorization: Bearer ..." header; empty without one.
std::string bearer_token(const httplib::Request& req);

// The member behind the request's bearer token. Without a current token the
// answer is set to 401 and the result is none.
std::optional<DemoUser> require_member(const httplib::Request& req, httplib::Response& res, const DevState& state);

std::string html_escape(std::string_view text);

}  // namespace devserver
