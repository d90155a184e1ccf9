// Under Wine: the core's HTTP client and a whole forced sync against the guild
// service stand-in, which runs as the Linux program on loopback (started by
// the test run; its port is in the file ZW_STANDIN_PORT_FILE names).
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/commands.hpp"
#include "app/prefs.hpp"
#include "common/json.hpp"
#include "common/paths.hpp"
#include "support/helpers.hpp"
#include "sync/api_client.hpp"
#include "sync/lua_literal.hpp"
#include "sync/run.hpp"
#include "sync/maps/placeholders.hpp"
#include "sync/maps/slot_index.hpp"
#include "sync/maps/tga.hpp"
#include "sync/state.hpp"

namespace fs = std::filesystem;
using zw::Json;

namespace {

std::string standin_url() {
  std::ifstream in(ZW_STANDIN_PORT_FILE);
  int port = 0;
  in >> port;
  return port > 0 ? "http://127.0.0.1:" + std::to_string(port) : std::string();
}

// run_sync needs an AppContext with an event sink; this one drops what it is given, since the test
// judges the result and the files instead.
struct NoEvents final : zw::EventSink {
  void emit(std::string_view, const Json&) override {}
};

// The order of the members matters: url and dir are built first because the environment scopes
// below use their values, and the scopes are destroyed before dir.
class StandIn : public ::testing::Test {
 protected:
  std::string url = standin_url();
  zwtest::TempDir dir;
  zwtest::EnvScope home{"HOME", (dir / "home").string()};
  zwtest::EnvScope appdata{"APPDATA", (dir / "appdata").string()};
  zwtest::EnvScope base{"ZESTWICK_BASE_URL", url};

  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no request is built from an
    // empty address.
    ASSERT_FALSE(url.empty()) << "no stand-in port in " << ZW_STANDIN_PORT_FILE;
    fs::create_directories(dir / "home");
    // Members are built before SetUp runs, so the preferences are reset when HOME and APPDATA
    // already point into dir.
    zw::prefs_reset_for_tests();
  }
  void TearDown() override { zw::prefs_reset_for_tests(); }

  Json control(const std::string& method, const std::string& what) const {
    zw::ApiRequest request{method, url + "/__control/" + what, std::nullopt,
                           method == "POST" ? std::optional<std::string>("{}") : std::nullopt, true};
    auto answer = zw::send(request);
    if (!answer || answer->status != 200) return nullptr;
    return zw::read_json(*answer).value_or(nullptr);
  }
};

TEST_F(StandIn, AnswersAndFailuresComeBackAsOnLinux) {
  struct Case {
    const char* what;
    zw::ApiRequest request;
    long status;
  };
  const Case cases[] = {
      {"a list without a sign-in", zw::api_request("GET", "/api/companion/assignments", std::nullopt, std::nullopt), 401},
      {"a list with an unknown token", zw::api_request("GET", "/api/companion/assignments", "not-a-token", std::nullopt),
       401},
      {"a refresh with an unknown token",
       zw::api_request("POST", "/api/auth/companion/refresh", std::nullopt, Json{{"refreshToken", "nope"}}), 401},
      {"the release manifest", zw::api_request("GET", "/companion/latest.json", std::nullopt, std::nullopt), 200},
  };
  for (const Case& c : cases) {
    auto answer = zw::send(c.request);
    // A 401 is still an answer: send fails when no answer arrived, and a refusal by the service
    // shows in the status.
    ASSERT_TRUE(answer) << c.what << ": " << answer.error();
    EXPECT_EQ(answer->status, c.status) << c.what << ": " << answer->body;
    EXPECT_TRUE(answer->body_complete) << c.what;
  }
  EXPECT_EQ(zw::status_text(401), "401 Unauthorized");
}

TEST_F(StandIn, NothingListeningIsASendFailure) {
  // Port 9 of the loopback address is expected to have no listener, so the connection itself fails
  // and there is no status to look at.
  zw::ApiRequest request{"GET", "http://127.0.0.1:9/api/companion/assignments", std::nullopt, std::nullopt, true};
  auto answer = zw::send(request);
  ASSERT_FALSE(answer);
  EXPECT_FALSE(answer.error().empty());
}

TEST_F(StandIn, ForcedSyncUploadsTheCaptureAndWritesTheDataAddon) {
  fs::path client = dir / "games/_forever_";
  zwtest::write_file(client / "Wow.exe", "MZ");
  Json capture{{"schemaVersion", 2},
               {"characters", {{"Ilyndra-Firemaw", {{"name", "Ilyndra"}, {"realm", "Firemaw"}, {"className", "Mage"}}}}},
               {"acks", {{"rn-1217", 1772740900}}},
               {"addonVersion", "0.18.2"},
               {"protocol", 1}};
  zwtest::write_file(client / "WTF/Account/ACCOUNT/SavedVariables/Zestwick.lua",
                     "ZestwickDB = " + zw::to_lua_literal(capture) + "\n");
  // The root is the folder above the client, so the sync has to find _forever_ inside it by
  // itself.
  ASSERT_TRUE(zw::set_prefs(Json{{"roots", {zw::path_to_text(dir / "games")}}}));

  Json login = control("POST", "session");
  ASSERT_TRUE(login.is_object());
  zw::Tokens tokens;
  tokens.access_token = login["accessToken"];
  tokens.refresh_token = login["refreshToken"];
  tokens.access_expires_at = login["accessExpiresAt"];
  tokens.refresh_expires_at = login["refreshExpiresAt"];
  tokens.user_id = login["user"]["id"];
  tokens.member = login["user"]["member"];
  tokens.officer = login["user"]["officer"];
  tokens.paired_at = "2026-03-01T10:00:00+00:00";
  zw::CompanionState state;
  state.set_tokens(tokens);
  NoEvents events;
  zw::AppContext ctx{state, events};

  auto r = zw::run_sync(ctx, true);
  ASSERT_TRUE(r) << r.error();
  // The stand-in's fixtures: 8 inbox items, one assignment acknowledged.
  EXPECT_EQ((*r)["characters"], Json::parse(R"(["Ilyndra-Firemaw"])"));
  // The capture above acknowledges rn-1217, which gives the single ack counted below and is why
  // that id must be absent from data.lua.
  EXPECT_EQ((*r)["inboxItems"], 8);
  EXPECT_EQ((*r)["acks"], 1);
  EXPECT_EQ((*r)["wroteInbox"], true);
  std::string data = zwtest::read_file(client / "Interface/AddOns/ZestwickData/data.lua");
  EXPECT_TRUE(data.starts_with("ZestwickData = {items = {{id = \"asg-mc-1217-r4\""));
  EXPECT_EQ(data.find("rn-1217"), std::string::npos);

  // The plan's maps were rendered into the client's slots: each slot the
  // index names (entry i is file map<i+1>.tga) holds a 1024 x 1024 texture with the map drawn in its top rows.
  fs::path maps = client / "Interface/AddOns/ZestwickData/maps";
  zw::SlotIndex index = zw::read_slot_index(maps);
  int rendered = 0;
  for (int slot = 0; slot < zw::kMapSlots; ++slot) {
    std::string texture = zwtest::read_file(maps / (zw::map_slot_name(slot + 1) + ".tga"));
    if (!index.slots[std::size_t(slot)]) {
      // A slot the index leaves empty must still have its file, with exactly the placeholder's
      // bytes.
      EXPECT_EQ(texture, zw::placeholder_tga()) << "slot " << slot;
      continue;
    }
    ++rendered;
    // An 18-byte header plus 1024 x 1024 pixels of 4 bytes: 18 + 4,194,304 = 4,194,322.
    ASSERT_EQ(texture.size(), 4'194'322u) << "slot " << slot;
    // Its lowest 448 rows (first in the file) are transparent; the map above is drawn.
    const std::string lower = texture.substr(18, 448u * 1024u * 4u);
    EXPECT_EQ(lower, std::string(lower.size(), '\0')) << "slot " << slot;
    const std::string map = texture.substr(18 + lower.size());
    EXPECT_NE(map, std::string(map.size(), '\0')) << "slot " << slot << " drew nothing";
    EXPECT_NE(data.find("\"" + zw::map_slot_name(slot + 1) + "\""), std::string::npos) << "slot " << slot;
  }
  // Without this check the loop would also pass when each slot held the placeholder.
  EXPECT_GT(rendered, 0) << "no map was rendered";

  zw::prefs_reset_for_tests();
  Json p = zw::prefs_snapshot();
  EXPECT_EQ(p["lastSync"]["ok"], true);
  EXPECT_EQ(p["lastUpload"]["digest"].get<std::string>().size(), 64u);
}

}  // namespace
