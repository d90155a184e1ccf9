// The companion's sync and list endpoints, with controls for tests and demos.
//
//   POST /api/companion/sync         bearer checked; keeps the member's last body; answers
//                                    {"characters":[Name-Realm...],"roster":bool,"acks":n}
//                                    from what it received; 403 {"error":"not_a_member"} when
//                                    the signed-in user is not a guild member
//   GET  /api/companion/assignments  the fixture items (plans, raid night, best in slot, wishlist)
//   GET  /api/companion/loot         the fixture items (loot rules, council, loot history)
//   GET  /api/companion/catalog      the fixture item catalog
//
//   GET  /__control/uploads          {"<user id>":{"count":n,"body":"<last body as sent>"}}
//   POST /__control/lists            {"<list>": answer} for assignments, loot or catalog, where an
//                                    answer is {"body":<JSON>} (sent with 200), {"raw":"<text>"}
//                                    (sent with 200 as it is), {"drop":true} (the connection
//                                    breaks after the status line), or null (the fixture again)
//
// Statuses, delays and a single 401 come from the shared failure control
// (/__control/failure with a "path").
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "common/embedded.hpp"
#include "routes.hpp"

namespace zw {
std::span<const EmbeddedFile> devserver_fixtures();
}  // namespace zw

namespace devserver {
namespace {

struct Upload {
  std::size_t count = 0;
  std::string body;
};

// A replacement answer for one list endpoint.
struct ListAnswer {
  std::optional<Json> body;
  std::optional<std::string> raw;
  bool drop = false;
};

class CompanionStore {
 public:
  void record_upload(const std::string& user_id, const std::string& body) {
    std::lock_guard lock(mutex_);
    Upload& u = uploads_[user_id];
    ++u.count;
    u.body = body;
  }
  Json uploads_json() const {
    std::lock_guard lock(mutex_);
    Json out = Json::object();
    for (const auto& [user, u] : uploads_) out[user] = Json{{"count", u.count}, {"body", u.body}};
    return out;
  }
  void set_answer(const std::string& list, std::optional<ListAnswer> answer) {
    std::lock_guard lock(mutex_);
    if (answer) {
      answers_[list] = std::move(*answer);
    } else {
      answers_.erase(list);
    }
  }
  std::optional<ListAnswer> answer(const std::string& list) const {
    std::lock_guard lock(mutex_);
    auto it = answers_.find(list);
    return it == answers_.end() ? std::nullopt : std::optional(it->second);
  }

 private:
  mutable std::mutex mutex_;
  std::map<std::string, Upload> uploads_;
  std::map<std::string, ListAnswer> answers_;
};

std::string fixture(std::string_view name) {
  const zw::EmbeddedFile* f = zw::find_embedded(zw::devserver_fixtures(), name);
  return f ? std::string(f->bytes) : std::string(R"({"items":[]})");
}

std::string character_key(const Json& profile) {
  auto text = [&](const char* key) -> std::optional<std::string> {
    if (profile.is_object() && profile.contains(key) && profile[key].is_string()) return profile[key].get<std::string>();
    return std::nullopt;
  };
  return text("name").value_or("?") + "-" + text("realm").value_or("unknown");
}

Json upload_answer(const Json& body) {
  Json characters = Json::array();
  if (body.contains("characters") && body["characters"].is_array()) {
    for (const Json& profile : body["characters"]) characters.push_back(character_key(profile));
  }
  bool roster = body.contains("roster") && body["roster"].is_object();
  std::size_t acks = body.contains("acks") && body["acks"].is_array() ? body["acks"].size() : 0;
  return Json{{"characters", characters}, {"roster", roster}, {"acks", acks}};
}

void answer_list(const std::string& list, const CompanionStore& store, httplib::Response& res) {
  auto answer = store.answer(list);
  if (!answer) {
    res.status = 200;
    res.set_content(fixture(list + ".json"), "application/json");
  } else if (answer->drop) {
    // Promise a body, then end the connection without it.
    res.status = 200;
    res.set_content_provider(
        64, "application/json", [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
  } else if (answer->raw) {
    res.status = 200;
    res.set_content(*answer->raw, "application/json");
  } else {
    reply_json(res, 200, answer->body.value_or(Json(nullptr)));
  }
}

std::optional<ListAnswer> list_answer_from(const Json& j) {
  if (!j.is_object()) return std::nullopt;
  ListAnswer a;
  if (j.contains("body")) a.body = j["body"];
  if (j.contains("raw") && j["raw"].is_string()) a.raw = j["raw"].get<std::string>();
  a.drop = j.contains("drop") && j["drop"].is_boolean() && j["drop"].get<bool>();
  return a;
}

}  // namespace

void add_companion_routes(httplib::Server& server, DevState& state) {
  auto store = std::make_shared<CompanionStore>();

  server.Post("/api/companion/sync", [&state, store](const httplib::Request& req, httplib::Response& res) {
    auto user = require_member(req, res, state);
    if (!user) return;
    if (!user->member) return reply_json(res, 403, Json{{"error", "not_a_member"}});
    auto body = json_object_body(req);
    if (!body) return reply_text(res, 400, "body must be a JSON object");
    store->record_upload(user->id, req.body);
    reply_json(res, 200, upload_answer(*body));
  });
  for (const char* list : {"assignments", "loot", "catalog"}) {
    server.Get(std::string("/api/companion/") + list,
               [&state, store, name = std::string(list)](const httplib::Request& req, httplib::Response& res) {
                 if (!require_member(req, res, state)) return;
                 answer_list(name, *store, res);
               });
  }

  server.Get("/__control/uploads", [store](const httplib::Request&, httplib::Response& res) {
    reply_json(res, 200, store->uploads_json());
  });
  server.Post("/__control/lists", [store](const httplib::Request& req, httplib::Response& res) {
    auto body = json_object_body(req);
    if (!body) return reply_text(res, 400, "body must be a JSON object");
    for (const char* list : {"assignments", "loot", "catalog"}) {
      if (body->contains(list)) store->set_answer(list, list_answer_from((*body)[list]));
    }
    reply_json(res, 200, Json::object());
  });
}

}  // namespace devserver
