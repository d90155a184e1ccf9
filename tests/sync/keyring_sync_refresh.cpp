// Sync runs that refresh the access token, which writes the credential
// entry of the session's Secret Service: CTest runs these one at a time with
// the other tests of that entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <thread>

#include "app/commands.hpp"
#include "sync/auth/credentials.hpp"
#include "sync/auth/sign_in.hpp"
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

// Signing out while a run's refresh is on its way to the service: the
// sign-out wins, nothing is stored or put back afterwards, and the run ends
// signed out without uploading.
TEST_F(SyncRun, ASignOutDuringTheRefreshIsNotUndoneByIt) {
  add_client({{"ACCOUNT", first_login("Ilyndra-Firemaw", "Ilyndra")}});
  zw::Tokens t = sign_in();
  t.access_expires_at = zw::format_rfc3339(zw::now_utc() + 200s);
  state.set_tokens(t);
  ASSERT_TRUE(zw::save_tokens(t));
  // The service rotates the tokens; its answer is still on the way when the player signs out.
  server.control("POST", "failure",
                 Json{{"path", "/api/auth/companion/refresh"}, {"holdAnswer", true}, {"times", 1}});

  zw::Result<Json> run = zw::fail("did not run");
  std::thread running([&] { run = zw::run_sync(ctx, true); });
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (server.control("GET", "state")["held"] != 1 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(10ms);
  }
  zw::logout(state);
  server.control("POST", "let-go");
  running.join();

  ASSERT_FALSE(run);
  EXPECT_EQ(run.error(), "not paired");
  EXPECT_FALSE(state.tokens());
  EXPECT_FALSE(zw::load_tokens());
  auto log = request_log();
  EXPECT_EQ(std::count(log.begin(), log.end(), "POST /api/auth/companion/refresh 200"), 1);
  EXPECT_EQ(upload_count(), 0u);
  // The tokens the service issued to the refresh are revoked too.
  EXPECT_EQ(server.control("GET", "state")["sessions"], 0);
  EXPECT_EQ(prefs()["lastSync"]["error"], "not paired");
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

// One sync at a time per config folder, across programs: sync_now from the
// command line is refused while the window's run is inside its upload, and
// runs once that run has ended.
TEST_F(SyncRun, SyncNowInAnotherProgramIsRefusedWhileARunIsUnderWay) {
  zw::Tokens t = sign_in();
  ASSERT_TRUE(zw::save_tokens(t));
  add_client({{"ACCOUNT", first_login("Ilyndra-Firemaw", "Ilyndra")}});
  const std::map<std::string, std::optional<std::string>> env{{"HOME", (dir / "home").string()},
                                                              {"WINEPREFIX", (dir / "prefix").string()},
                                                              {"APPDATA", (dir / "appdata").string()},
                                                              {"ZESTWICK_BASE_URL", server.url()}};
  server.control("POST", "failure", Json{{"path", "/api/companion/sync"}, {"hold", true}, {"times", 1}});
  zw::Result<Json> first = zw::fail("did not run");
  std::thread running([&] { first = zw::run_sync(ctx, true); });
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (server.control("GET", "state")["held"] != 1 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(10ms);
  }
  auto refused = zwtest::run_process({zwtest::cli_path(), "sync_now"}, env);
  server.control("POST", "let-go");
  running.join();
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_EQ(refused.err, "event sync-started null\na sync is already running\n");
  ASSERT_TRUE(first) << first.error();
  EXPECT_EQ(upload_count(), 1u);

  auto after = zwtest::run_process({zwtest::cli_path(), "sync_now"}, env);
  EXPECT_EQ(after.exit_code, 0) << after.err;
}
