// /__control/...: lets tests and demos steer the stand-in while it runs.
//
//   GET  /__control/settings   the settings as JSON
//   POST /__control/settings   merge {"accessTtl":s,"refreshTtl":s,"autoRedirect":b,
//                              "user":{"id","name","member","officer"}}; answers the settings
//   POST /__control/failure    {"status":503,"body":"busy","delayMs":0,"path":"/api/","times":1,
//                              "hold":false,"holdAnswer":false}; with "hold", matching requests also wait for
//                              POST /__control/let-go; with "holdAnswer", they are handled first and their
//                              answers wait for it; {} clears it
//   POST /__control/let-go     lets the held requests go on
//   POST /__control/session    signs the demo user in without a browser; answers the login response
//   GET  /__control/state      {"held":n,"pendingCodes":n,"sessions":n}
//   GET  /__control/requests   every request so far: method, path, userAgent, contentType,
//                              bearer (whether one was sent), status
#include <chrono>

#include "routes.hpp"

namespace devserver {
namespace {

Json settings_json(const Settings& s) {
  return Json{{"accessTtl", s.access_ttl.count()},
              {"refreshTtl", s.refresh_ttl.count()},
              {"autoRedirect", s.auto_redirect},
              {"user", Json{{"id", s.user.id}, {"name", s.user.name}, {"member", s.user.member},
                            {"officer", s.user.officer}}}};
}

// Copies the members of `patch` that have the right type; others are ignored.
Settings merged(Settings s, const Json& patch) {
  auto seconds = [&](const char* key, std::chrono::seconds& out) {
    if (patch.contains(key) && patch[key].is_number_integer()) out = std::chrono::seconds(patch[key].get<long long>());
  };
  seconds("accessTtl", s.access_ttl);
  seconds("refreshTtl", s.refresh_ttl);
  if (patch.contains("autoRedirect") && patch["autoRedirect"].is_boolean()) s.auto_redirect = patch["autoRedirect"];
  if (patch.contains("user") && patch["user"].is_object()) {
    const Json& u = patch["user"];
    if (u.contains("id") && u["id"].is_string()) s.user.id = u["id"];
    if (u.contains("name") && u["name"].is_string()) s.user.name = u["name"];
    if (u.contains("member") && u["member"].is_boolean()) s.user.member = u["member"];
    if (u.contains("officer") && u["officer"].is_boolean()) s.user.officer = u["officer"];
  }
  return s;
}

std::optional<Failure> failure_from(const Json& j) {
  Failure f;
  f.status = j.value("status", 0);
  f.body = j.value("body", std::string());
  f.delay_ms = j.value("delayMs", 0);
  f.path_prefix = j.value("path", std::string());
  f.times = j.value("times", -1);
  f.hold = j.value("hold", false);
  f.hold_answer = j.value("holdAnswer", false);
  if ((f.status == 0 && f.delay_ms <= 0 && !f.hold && !f.hold_answer) || f.times == 0) return std::nullopt;
  return f;
}

}  // namespace

void add_control_routes(httplib::Server& server, DevState& state) {
  server.Get("/__control/settings", [&state](const httplib::Request&, httplib::Response& res) {
    reply_json(res, 200, settings_json(state.settings()));
  });
  server.Post("/__control/settings", [&state](const httplib::Request& req, httplib::Response& res) {
    auto patch = json_object_body(req);
    if (!patch) return reply_text(res, 400, "body must be a JSON object");
    state.set_settings(merged(state.settings(), *patch));
    reply_json(res, 200, settings_json(state.settings()));
  });
  server.Post("/__control/failure", [&state](const httplib::Request& req, httplib::Response& res) {
    auto body = json_object_body(req);
    if (!body) return reply_text(res, 400, "body must be a JSON object");
    try {
      state.set_failure(failure_from(*body));
    } catch (const Json::exception& e) {
      return reply_text(res, 400, e.what());
    }
    reply_json(res, 200, Json::object());
  });
  server.Post("/__control/session", [&state](const httplib::Request&, httplib::Response& res) {
    reply_json(res, 200, state.open_session(state.settings().user));
  });
  server.Get("/__control/state", [&state](const httplib::Request&, httplib::Response& res) {
    reply_json(res, 200, Json{{"sessions", state.session_count()},
                              {"pendingCodes", state.pending_code_count()},
                              {"held", state.held_count()}});
  });
  server.Post("/__control/let-go", [&state](const httplib::Request&, httplib::Response& res) {
    state.release();
    reply_json(res, 200, Json::object());
  });
  server.Get("/__control/requests", [&state](const httplib::Request&, httplib::Response& res) {
    Json list = Json::array();
    for (const LoggedRequest& r : state.requests()) {
      list.push_back(Json{{"method", r.method},
                          {"path", r.path},
                          {"userAgent", r.user_agent},
                          {"contentType", r.content_type},
                          {"bearer", r.bearer},
                          {"status", r.status}});
    }
    reply_json(res, 200, list);
  });
}

}  // namespace devserver
