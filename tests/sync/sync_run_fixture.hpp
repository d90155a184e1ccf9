#pragma once
// One sync run against the guild service stand-in, on a machine of its own:
// a Wine prefix with a WoW Forever client, a home and a preferences folder in
// a temporary folder. Shared by the sync run tests.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/prefs.hpp"
#include "common/time.hpp"
#include "support/guild_devserver.hpp"
#include "support/helpers.hpp"
#include "sync/lua_literal.hpp"
#include "sync/run.hpp"
#include "sync/state.hpp"

namespace zwtest {

using zw::Json;
namespace fs = std::filesystem;

class RecordedEvents final : public zw::EventSink {
 public:
  void emit(std::string_view name, const Json& payload) override {
    std::lock_guard lock(mutex_);
    events_.emplace_back(std::string(name), payload);
  }
  std::vector<std::pair<std::string, Json>> all() const {
    std::lock_guard lock(mutex_);
    return events_;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& [name, payload] : all()) out.push_back(name);
    return out;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::pair<std::string, Json>> events_;
};

inline constexpr const char* kPairedAt = "2026-03-01T10:00:00+00:00";

class SyncRun : public ::testing::Test {
 protected:
  zwtest::TempDir dir;
  zwtest::EnvScope home{"HOME", (dir / "home").string()};
  zwtest::EnvScope prefix{"WINEPREFIX", (dir / "prefix").string()};
  zwtest::EnvScope appdata{"APPDATA", (dir / "appdata").string()};
  zwtest::GuildDevServer server;
  zwtest::EnvScope base{"ZESTWICK_BASE_URL", server.url()};
  zw::CompanionState state;
  RecordedEvents events;
  zw::AppContext ctx{state, events};

  void SetUp() override {
    fs::create_directories(dir / "home");
    zw::prefs_reset_for_tests();
  }
  void TearDown() override { zw::prefs_reset_for_tests(); }

  fs::path client_folder(const std::string& install = "Program Files (x86)/World of Warcraft") const {
    return dir / "prefix/drive_c" / install / "_forever_";
  }

  // A client with Wow.exe and a SavedVariables file per account, written the
  // way the game writes them (a Lua assignment of ZestwickDB).
  fs::path add_client(const std::vector<std::pair<std::string, Json>>& accounts,
                      const std::string& install = "Program Files (x86)/World of Warcraft") {
    fs::path client = client_folder(install);
    zwtest::write_file(client / "Wow.exe", "MZ");
    for (const auto& [account, capture] : accounts) {
      zwtest::write_file(client / "WTF/Account" / account / "SavedVariables/Zestwick.lua",
                         "ZestwickDB = " + zw::to_lua_literal(capture) + "\n");
    }
    return client;
  }

  // Signs the demo member in at the stand-in and puts the record into the
  // state (not into the credential store: only a refresh writes there).
  zw::Tokens sign_in(const std::string& paired_at = kPairedAt) {
    Json login = server.control("POST", "session");
    zw::Tokens t;
    t.access_token = login["accessToken"];
    t.refresh_token = login["refreshToken"];
    t.access_expires_at = login["accessExpiresAt"];
    t.refresh_expires_at = login["refreshExpiresAt"];
    t.user_id = login["user"]["id"];
    t.member = login["user"]["member"];
    t.officer = login["user"]["officer"];
    t.paired_at = paired_at;
    state.set_tokens(t);
    return t;
  }

  Json uploads() const { return server.control("GET", "uploads"); }
  std::size_t upload_count() const {
    Json all = uploads();
    std::size_t n = 0;
    for (const Json& u : all) n += u["count"].get<std::size_t>();
    return n;
  }
  std::string last_body() const {
    Json all = uploads();
    return all.empty() ? std::string() : all.begin()->at("body").get<std::string>();
  }
  void inject(const std::string& path, int status, const std::string& body = "", int times = 1, int delay_ms = 0) {
    server.control("POST", "failure",
                   Json{{"path", path}, {"status", status}, {"body", body}, {"times", times}, {"delayMs", delay_ms}});
  }
  void set_list(const std::string& list, const Json& answer) { server.control("POST", "lists", Json{{list, answer}}); }
  void set_items(const std::string& list, const Json& items) { set_list(list, Json{{"body", Json{{"items", items}}}}); }

  std::vector<std::string> request_log() const {
    std::vector<std::string> out;
    for (const Json& r : server.control("GET", "requests")) {
      out.push_back(r["method"].get<std::string>() + " " + r["path"].get<std::string>() + " " +
                    std::to_string(r["status"].get<int>()));
    }
    return out;
  }

  Json prefs() const {
    zw::prefs_reset_for_tests();
    return zw::prefs_snapshot();
  }

  static std::string data_lua(const fs::path& client) {
    return zwtest::read_file(client / "Interface/AddOns/ZestwickData/data.lua");
  }
};

// The first login of a character: the tables the addon creates, all empty.
inline Json first_login(const char* character_key, const char* name) {
  return Json{{"schemaVersion", 2},
              {"characters", {{character_key, {{"name", name}, {"realm", "Firemaw"}, {"className", "Mage"}}}}},
              {"acks", Json::object()},
              {"settings", {{"minimapAngle", 200}}},
              {"wishlist", Json::object()},
              {"wishlistRemoved", Json::object()},
              {"raids", Json::object()},
              {"addonVersion", "0.18.2"},
              {"protocol", 1},
              {"log", Json::object()}};
}

}  // namespace zwtest
