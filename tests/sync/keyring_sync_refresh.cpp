// Sync runs that refresh the access token, which writes the credential
// entry of the session's Secret Service: CTest runs these one at a time with
// the other tests of that entry.
#include <gtest/gtest.h>

#include "app/commands.hpp"
#include "sync/auth/credentials.hpp"
#include "sync_run_fixture.hpp"

using zw::Json;
using zwtest::first_login;
using zwtest::SyncRun;
using namespace std::chrono_literals;

TEST_F(SyncRun, A401IsCuredByOneRefreshAndTheNewRecordIsKept) {
  add_client({{"ACCOUNT", first_login("Ilyndra-Firemaw", "Ilyndra")}});
  zw::Tokens before = sign_in();
  inject("/api/companion/sync", 401, "token expired");
  auto r = zw::run_sync(ctx, true);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(request_log(), (std::vector<std::string>{
                               "POST /api/companion/sync 401", "POST /api/auth/companion/refresh 200",
                               "POST /api/companion/sync 200", "GET /api/companion/assignments 200",
                               "GET /api/companion/loot 200", "GET /api/companion/catalog 200",
                               // the maps step uses the refreshed token too
                               "GET /api/companion/map 200", "GET /media/floor.png 200",
                               "GET /media/markers/skull.png 200", "GET /api/companion/map 200",
                               "GET /api/companion/map 200", "GET /api/companion/map 200",
                               "GET /api/companion/map 200"}));
  auto now_held = state.tokens();
  ASSERT_TRUE(now_held);
  EXPECT_NE(now_held->access_token, before.access_token);
  EXPECT_EQ(now_held->paired_at, before.paired_at);
  EXPECT_EQ(zw::load_tokens(), now_held);
  EXPECT_TRUE(prefs()["lastUpload"].is_object());
}

TEST_F(SyncRun, ASecond401FailsAndStillKeepsTheRefreshedRecord) {
  add_client({{"ACCOUNT", first_login("Ilyndra-Firemaw", "Ilyndra")}});
  zw::Tokens before = sign_in();
  inject("/api/companion/sync", 401, "still refused", 2);
  auto r = zw::run_sync(ctx, true);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "sync failed (401 Unauthorized): still refused");
  // The service has already replaced the refresh token; the next run must use the new one.
  auto now_held = state.tokens();
  ASSERT_TRUE(now_held);
  EXPECT_NE(now_held->refresh_token, before.refresh_token);
  EXPECT_EQ(zw::load_tokens(), now_held);
  EXPECT_FALSE(prefs().contains("lastUpload"));

  auto next = zw::run_sync(ctx, true);
  EXPECT_TRUE(next) << next.error();
}

TEST_F(SyncRun, AnAccessTokenExpiringSoonIsRefreshedBeforeTheUpload) {
  add_client({{"ACCOUNT", first_login("Ilyndra-Firemaw", "Ilyndra")}});
  zw::Tokens t = sign_in();
  t.access_expires_at = zw::format_rfc3339(zw::now_utc() + 200s);
  state.set_tokens(t);
  auto r = zw::run_sync(ctx, true);
  ASSERT_TRUE(r) << r.error();
  auto log = request_log();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0], "POST /api/auth/companion/refresh 200");
  EXPECT_EQ(log[1], "POST /api/companion/sync 200");
  auto now_held = state.tokens();
  ASSERT_TRUE(now_held);
  EXPECT_NE(now_held->access_token, t.access_token);
  EXPECT_EQ(zw::load_tokens(), now_held);
}

// Sync now from the command line: the stored record is loaded, the run goes
// to its end in the process, and both events are printed.
TEST_F(SyncRun, SyncNowRunsInTheCommandLineProgram) {
  EXPECT_EQ(zw::command_kind("sync_now"), zw::CommandKind::background);
  zw::Tokens t = sign_in();
  ASSERT_TRUE(zw::save_tokens(t));
  add_client({{"ACCOUNT", first_login("Ilyndra-Firemaw", "Ilyndra")}});
  auto r = zwtest::run_process({zwtest::cli_path(), "sync_now"},
                               {{"HOME", (dir / "home").string()},
                                {"WINEPREFIX", (dir / "prefix").string()},
                                {"APPDATA", (dir / "appdata").string()},
                                {"ZESTWICK_BASE_URL", server.url()}});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  Json summary = Json::parse(r.out);
  EXPECT_EQ(summary["characters"], Json::parse(R"(["Ilyndra-Firemaw"])"));
  EXPECT_EQ(summary["inboxItems"], 9);
  EXPECT_TRUE(r.err.starts_with("event sync-started null\nevent sync-state {\"assignments\":9,")) << r.err;
  EXPECT_EQ(upload_count(), 1u);
}
