// Sync runs end to end against the guild service stand-in.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "sync_run_fixture.hpp"

using zw::Json;
using zwtest::first_login;
using zwtest::SyncRun;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Each kind of conflict between two accounts appears once: the later file supplies the shared
// character, the earlier one the raid snapshot of size 38, the awarded copy of the drop wins, and
// the common encounter is sent once.
TEST_F(SyncRun, TwoAccountsMergeIntoTheExactUploadBody) {
  Json a = first_login("Ilyndra-Firemaw", "Ilyndra");
  a["characters"]["Brakka-Firemaw"] = {{"name", "Brakka"}, {"realm", "Firemaw"}, {"level", 59}, {"from", "ACCOUNT_A"}};
  a["encounters"] = Json::parse(R"([{"at":1772739000,"name":"Lucifron","kill":true,"zone":"Molten Core"}])");
  a["drops"] = Json::parse(R"({"d1772739100a1b200":{"dropId":"d1772739100a1b200","at":1772739100,"itemId":16800}})");
  // The capture passes through a Lua file, where an empty list and an empty map are the same empty
  // table. That is why members appears as {} in the expected body.
  a["raids"] = Json::parse(R"([{"at":1772739000,"size":38,"members":[]}])");
  a["wishlistRemoved"] = Json::parse(R"({"ann:19019":{"itemId":19019,"name":"X","character":"Ann","removedAt":1}})");
  // Without a time the roster is dated at the epoch.
  a["guild"] = Json::parse(R"({"count":412,"members":[{"name":"Ilyndra","rank":"Raider","rankIndex":3}]})");
  Json b = first_login("Brakka-Firemaw", "Brakka");
  b["characters"]["Brakka-Firemaw"]["from"] = "ACCOUNT_B";
  // Lower than the least version the merge gives, so the body still says 2.
  b["schemaVersion"] = 1;
  b["encounters"] = Json::parse(R"([{"at":1772739000,"name":"Lucifron","kill":true,"zone":"Molten Core"}])");
  b["drops"] = Json::parse(R"({"d1772739100a1b200":{"dropId":"d1772739100a1b200","at":1772739100,"itemId":16800,
                                  "winner":"Ilyndra","awardedAt":1772739200,"reason":"COUNCIL"}})");
  b["raids"] = Json::parse(R"([{"at":1772739000,"size":40,"members":[]}])");
  add_client({{"ACCOUNT_A", a}, {"ACCOUNT_B", b}});
  sign_in();

  // The second argument forces the upload; false is an automatic run, which may skip it.
  auto r = zw::run_sync(ctx, true);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(last_body(),
            R"({"acks":[],"addonVersion":"0.18.2","awards":[],)"
            R"("characters":[{"className":"Mage","from":"ACCOUNT_B","name":"Brakka","realm":"Firemaw"},)"
            R"({"className":"Mage","name":"Ilyndra","realm":"Firemaw"}],)"
            R"("drops":[{"at":1772739100,"awardedAt":1772739200,"dropId":"d1772739100a1b200","itemId":16800,)"
            R"("reason":"COUNCIL","winner":"Ilyndra"}],)"
            R"("encounters":[{"at":1772739000,"kill":true,"name":"Lucifron","zone":"Molten Core"}],"lootLog":[],)"
            R"("protocol":1,"raids":[{"at":1772739000,"members":{},"size":38}],)"
            R"("roster":{"capturedAt":"1970-01-01T00:00:00+00:00","count":412,)"
            R"("members":[{"name":"Ilyndra","rank":"Raider","rankIndex":3}]},"schemaVersion":2,)"
            R"("wishlist":[{"character":"Ann","itemId":19019,"itemName":"X","note":null,"priority":1,"realm":null,)"
            R"("removed":true}]})");
  EXPECT_EQ((*r)["characters"], Json::parse(R"(["Brakka-Firemaw","Ilyndra-Firemaw"])"));
  EXPECT_EQ((*r)["roster"], true);
  EXPECT_EQ((*r)["addonVersion"], "0.18.2");
}

// Follows a whole successful run through its outputs: the returned summary, the addon data file,
// the stored preferences and the events.
TEST_F(SyncRun, ForcedRunBringsBackTheListsAndWritesTheDataAddon) {
  Json capture = first_login("Ilyndra-Firemaw", "Ilyndra");
  capture["acks"] = {{"rn-1217", 1772740900}};
  fs::path client = add_client({{"ACCOUNT", capture}});
  sign_in();

  auto r = zw::run_sync(ctx, true);
  ASSERT_TRUE(r) << r.error();
  // The stand-in's fixtures: 5 assignment items (one acknowledged), 3 loot, 1 catalog.
  EXPECT_EQ((*r)["assignmentItems"], 5);
  EXPECT_EQ((*r)["lootItems"], 3);
  EXPECT_EQ((*r)["catalogItems"], 1);
  // The counts for the three lists are taken before filtering, this one after it: 5 + 3 + 1
  // fetched, less the acknowledged one, is 8.
  EXPECT_EQ((*r)["inboxItems"], 8);
  // Despite its name this counts the items delivered from all three lists, not just the 5
  // assignments.
  EXPECT_EQ((*r)["assignments"], 8);
  EXPECT_EQ((*r)["acks"], 1);
  EXPECT_EQ((*r)["wroteInbox"], true);
  EXPECT_EQ((*r)["message"], "Synced. 8 assignment update(s) written to the addon data file \xe2\x80\x94 /reload to apply.");
  EXPECT_EQ((*r)["leftOutItems"], 0);
  // Fixes the number of members, so a new one in the summary has to be added here on purpose.
  EXPECT_EQ(r->size(), 12u);

  std::string text = data_lua(client);
  EXPECT_TRUE(text.starts_with("ZestwickData = {items = {{id = \"asg-mc-1217-r4\",kind = \"ASSIGNMENTS\",payload = {"));
  // The acknowledged id must not appear anywhere in the file, not even inside another item.
  EXPECT_EQ(text.find("rn-1217"), std::string::npos);
  EXPECT_NE(text.find("},maps = {"), std::string::npos);

  // The game's Lua 5.1 loads it.
  auto lua = zwtest::run_process({"lua5.1", "-e",
                                  "dofile('" + (client / "Interface/AddOns/ZestwickData/data.lua").string() +
                                      "') assert(#ZestwickData.items == 8) "
                                      "assert(ZestwickData.items[8].payload.raids[1].name == 'Molten Core')"});
  EXPECT_EQ(lua.exit_code, 0) << lua.err;

  Json p = prefs();
  EXPECT_EQ(p["pendingInbox"], false);
  EXPECT_EQ(p["lastUpload"]["digest"].get<std::string>().size(), 64u);
  EXPECT_EQ(p["lastSync"]["ok"], true);
  EXPECT_EQ(p["lastSync"]["assignments"], 8);
  EXPECT_EQ(p["lastSync"]["inboxItems"], 8);
  EXPECT_EQ(p["lastSync"]["characters"], Json::parse(R"(["Ilyndra-Firemaw"])"));
  // The stored record repeats the message of the summary, so both show the user the same words.
  EXPECT_EQ(p["lastSync"]["message"], (*r)["message"]);
  EXPECT_TRUE(zw::parse_rfc3339(p["lastSync"]["at"].get<std::string>()));
  EXPECT_EQ(p["lastSync"].size(), 6u);

  auto all = events.all();
  // Exactly two events in this order. The first carries no data, and the second carries the very
  // record that was stored.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].first, "sync-started");
  EXPECT_TRUE(all[0].second.is_null());
  EXPECT_EQ(all[1].first, "sync-state");
  EXPECT_EQ(all[1].second, p["lastSync"]);
}

TEST_F(SyncRun, AnUnreadableFileIsSkippedWithALine) {
  add_client({{"ACCOUNT_A", first_login("Ilyndra-Firemaw", "Ilyndra")}, {"ACCOUNT_B", Json::object()}});
  // Replaces the good file that add_client wrote with a table that is never closed.
  const fs::path broken = client_folder() / "WTF/Account/ACCOUNT_B/SavedVariables/Zestwick.lua";
  zwtest::write_file(broken, "ZestwickDB = {");
  sign_in();
  testing::internal::CaptureStderr();
  auto r = zw::run_sync(ctx, true);
  // The captured text is fetched before the first assertion, since a fatal failure would otherwise
  // leave stderr redirected.
  std::string err = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ((*r)["characters"], Json::parse(R"(["Ilyndra-Firemaw"])"));
  EXPECT_TRUE(err.starts_with("skipping " + broken.string() + ": ")) << err;
  // One newline means one line for the one bad file, and nothing else was printed.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
}

// Skipping concerns the upload only. Each step below changes one thing and then counts uploads: an
// automatic run, a forced one, a new pairing and an old record.
TEST_F(SyncRun, AnAutomaticRunSkipsAnUnchangedBodyButStillWrites) {
  fs::path client = add_client({{"ACCOUNT", first_login("Ilyndra-Firemaw", "Ilyndra")}});
  sign_in();
  ASSERT_TRUE(zw::run_sync(ctx, true));
  EXPECT_EQ(upload_count(), 1u);
  const Json first_upload = prefs()["lastUpload"];

  // With the file gone, its return proves that the skipped run wrote it anew.
  fs::remove(client / "Interface/AddOns/ZestwickData/data.lua");
  auto automatic = zw::run_sync(ctx, false);
  ASSERT_TRUE(automatic) << automatic.error();
  EXPECT_EQ(upload_count(), 1u);
  EXPECT_EQ((*automatic)["characters"], Json::array());  // a skipped upload reports no characters
  EXPECT_TRUE(data_lua(client).starts_with("ZestwickData = {items = {"));
  // A skipped run leaves the record as it was, so the day is counted from the last real upload and
  // repeated automatic runs cannot put the next one off for ever.
  EXPECT_EQ(prefs()["lastUpload"], first_upload);

  ASSERT_TRUE(zw::run_sync(ctx, true));  // Sync now uploads again
  EXPECT_EQ(upload_count(), 2u);

  // The pairing time is part of the digest, so the same body counts as new.
  sign_in("2026-03-02T08:00:00+00:00");  // a new pairing
  ASSERT_TRUE(zw::run_sync(ctx, false));
  EXPECT_EQ(upload_count(), 3u);

  // The same body uploaded 24 hours ago is sent again.
  Json old = prefs()["lastUpload"];
  // The digest still matches the current pairing, so only the age can cause the upload. Exactly 24
  // hours is already too old, and the time until the run only adds to it.
  old["at"] = zw::format_rfc3339(zw::now_utc() - 24h);
  ASSERT_TRUE(zw::set_prefs(Json{{"lastUpload", old}}));
  ASSERT_TRUE(zw::run_sync(ctx, false));
  EXPECT_EQ(upload_count(), 4u);
}

// A 401 leads to an attempt to refresh the tokens. When that is rejected the upload is not tried
// again, and the error tells the user to pair again.
TEST_F(SyncRun, ARejectedRefreshEndsTheRunWithoutASecondUpload) {
  add_client({{"ACCOUNT", first_login("Ilyndra-Firemaw", "Ilyndra")}});
  zw::Tokens t = sign_in();
  t.refresh_token = "no-longer-valid";
  state.set_tokens(t);
  inject("/api/companion/sync", 401, "expired");
  auto r = zw::run_sync(ctx, true);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "refresh token rejected \xe2\x80\x94 pair again");
  auto log = request_log();
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.starts_with("POST /api/companion/sync"); }), 1);
  // The rejected tokens are kept; the run does not sign the user out.
  EXPECT_EQ(state.tokens(), t);
}

// The error is made of the status, its reason phrase and the body. A status without a known phrase
// gets a placeholder, and an empty body leaves the text ending in a colon and a space.
TEST_F(SyncRun, RefusedUploadsAreRecordedAndLeaveDataLuaAlone) {
  fs::path client = add_client({{"ACCOUNT", first_login("Ilyndra-Firemaw", "Ilyndra")}});
  sign_in();
  struct Case {
    int status;
    const char* body;
    const char* error;
  } cases[] = {
      {503, "busy", "sync failed (503 Service Unavailable): busy"},
      {500, "database down", "sync failed (500 Internal Server Error): database down"},
      {599, "", "sync failed (599 <unknown status code>): "},
  };
  for (const auto& c : cases) {
    inject("/api/companion/sync", c.status, c.body);
    auto r = zw::run_sync(ctx, true);
    ASSERT_FALSE(r) << c.status;
    EXPECT_EQ(r.error(), c.error);
    Json last = prefs()["lastSync"];
    EXPECT_EQ(last["ok"], false);
    EXPECT_EQ(last["error"], c.error);
    EXPECT_EQ(last.size(), 3u);
    // The failure is also announced, with the same record that was stored.
    EXPECT_EQ(events.all().back().second, last);
  }
  EXPECT_FALSE(fs::exists(client / "Interface/AddOns/ZestwickData/data.lua"));
  // With no upload recorded, the next automatic run has nothing to match and will send the body.
  EXPECT_FALSE(prefs().contains("lastUpload"));
  // The lists are not even requested after a refused upload, so no GET may appear in the log.
  for (const std::string& line : request_log()) EXPECT_FALSE(line.starts_with("GET")) << line;
}

TEST_F(SyncRun, AnAccountOutsideTheGuildIsToldSo) {
  add_client({{"ACCOUNT", first_login("Ilyndra-Firemaw", "Ilyndra")}});
  server.control("POST", "settings", Json{{"user", {{"member", false}}}});
  sign_in();
  auto r = zw::run_sync(ctx, true);
  ASSERT_FALSE(r);
  // The service's answer is passed on unchanged, JSON included.
  EXPECT_EQ(r.error(), R"(sync failed (403 Forbidden): {"error":"not_a_member"})");
}

// The service has accepted the upload by the time its answer is read, so odd members do not fail
// the run. Entries of characters that are not text are dropped, roster must be a real true, and
// acks must be a whole number from 0 up; otherwise it is 0.
TEST_F(SyncRun, UploadAnswersOfOtherShapesGiveDefaults) {
  add_client({{"ACCOUNT", first_login("Ilyndra-Firemaw", "Ilyndra")}});
  sign_in();
  struct Case {
    const char* answer;
    const char* characters;
    bool roster;
    int acks;
  } cases[] = {
      {"[]", "[]", false, 0},
      {R"({"characters":["Ann-Realm",5,null,"Bo-Realm"],"roster":true,"acks":3})", R"(["Ann-Realm","Bo-Realm"])", true, 3},
      {R"({"characters":"Ann-Realm","roster":"yes","acks":-1})", "[]", false, 0},
      {R"({"acks":2.5})", "[]", false, 0},
      {R"({"acks":18446744073709551615})", "[]", false, -1},
  };
  for (const auto& c : cases) {
    inject("/api/companion/sync", 200, c.answer);
    auto r = zw::run_sync(ctx, true);
    ASSERT_TRUE(r) << c.answer << ": " << r.error();
    EXPECT_EQ((*r)["characters"], Json::parse(c.characters)) << c.answer;
    EXPECT_EQ((*r)["roster"], c.roster) << c.answer;
    // The largest unsigned 64-bit value does not fit the int in the table, so -1 marks the case
    // that expects it.
    if (c.acks >= 0) {
      EXPECT_EQ((*r)["acks"], c.acks) << c.answer;
    } else {
      EXPECT_EQ((*r)["acks"], std::numeric_limits<std::uint64_t>::max());
    }
  }
}

// 204 counts as success, but an empty body is not JSON. The run then fails before it records the
// upload, so a later automatic run sends the body again.
TEST_F(SyncRun, A204WithoutBodyIsADecodeFailure) {
  fs::path client = add_client({{"ACCOUNT", first_login("Ilyndra-Firemaw", "Ilyndra")}});
  sign_in();
  inject("/api/companion/sync", 204, "");
  auto r = zw::run_sync(ctx, true);
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().starts_with("[json.exception.parse_error.101] parse error at line 1")) << r.error();
  EXPECT_FALSE(prefs().contains("lastUpload"));
  EXPECT_FALSE(fs::exists(client / "Interface/AddOns/ZestwickData/data.lua"));
}

TEST_F(SyncRun, OnlyTheAssignmentsRequestCanFailTheRun) {
  fs::path client = add_client({{"ACCOUNT", first_login("Ilyndra-Firemaw", "Ilyndra")}});
  sign_in();

  // A broken connection for loot and an HTML page for the catalog each count as an empty list.
  set_list("loot", Json{{"drop", true}});  // the connection breaks
  set_list("catalog", Json{{"raw", "<html>maintenance</html>"}});
  auto r = zw::run_sync(ctx, true);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ((*r)["assignmentItems"], 5);
  EXPECT_EQ((*r)["lootItems"], 0);
  EXPECT_EQ((*r)["catalogItems"], 0);
  EXPECT_EQ((*r)["inboxItems"], 5);

  set_list("loot", Json{{"body", {{"items", Json::array()}}}});
  set_list("catalog", Json{{"body", {{"items", "not a list"}}}});
  // An error status for the assignments also counts as an empty list. The run succeeds and, with
  // the other two lists empty, writes a file without items.
  inject("/api/companion/assignments", 503, "busy");
  r = zw::run_sync(ctx, true);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ((*r)["assignmentItems"], 0);
  EXPECT_EQ((*r)["message"], "Synced. Everything is up to date.");
  EXPECT_TRUE(data_lua(client).starts_with("ZestwickData = {items = {},maps = {},receivedAt = "));

  const std::string written = data_lua(client);
  // Unlike a status, a lost connection or unreadable text for the assignments ends the run.
  for (const Json& broken : {Json{{"drop", true}}, Json{{"raw", "not json"}}}) {
    set_list("assignments", broken);
    r = zw::run_sync(ctx, true);
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().starts_with("assignments request failed: ")) << r.error();
    EXPECT_GT(r.error().size(), std::string("assignments request failed: ").size());
    // The file from the run before is still there byte for byte, since a failure at this point
    // comes before any write.
    EXPECT_EQ(data_lua(client), written);
  }
}

// Six items are fetched and two delivered. The item a1 is acknowledged, and the three loot entries
// have no id, a numeric id and no object at all. The id a2 is in two lists and is kept both times,
// with the assignment first.
TEST_F(SyncRun, AcknowledgedAndIdlessItemsStayOutOfTheInbox) {
  Json capture = first_login("Ilyndra-Firemaw", "Ilyndra");
  capture["acks"] = {{"a1", 1772740900}};
  fs::path client = add_client({{"ACCOUNT", capture}});
  sign_in();
  set_items("assignments", Json::parse(R"([{"id":"a1","kind":"ASSIGNMENTS"},
      {"id":"a2","kind":"ASSIGNMENTS","payload":{"notes":"line1\nline2"}}])"));
  set_items("loot", Json::parse(R"([{"kind":"CATALOG"},{"id":7},"text"])"));
  set_items("catalog", Json::parse(R"([{"id":"a2","kind":"CATALOG"}])"));
  auto r = zw::run_sync(ctx, true);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ((*r)["assignmentItems"], 2);
  EXPECT_EQ((*r)["lootItems"], 3);
  EXPECT_EQ((*r)["catalogItems"], 1);
  EXPECT_EQ((*r)["inboxItems"], 2);
  std::string text = data_lua(client);
  const std::string items = R"(ZestwickData = {items = {{id = "a2",kind = "ASSIGNMENTS",payload = {notes = "line1\nline2"}},)"
                            R"({id = "a2",kind = "CATALOG"}},maps = {},receivedAt = )";
  // Only the start is compared, because receivedAt differs from run to run.
  EXPECT_EQ(text.substr(0, items.size()), items);
  EXPECT_EQ((*r)["message"], "Synced. 2 assignment update(s) written to the addon data file \xe2\x80\x94 /reload to apply.");
  Json last = prefs()["lastSync"];
  EXPECT_EQ(last["assignments"], 2);
  EXPECT_EQ(last["inboxItems"], 2);
}

TEST_F(SyncRun, AnswersTheJsonGrammarAllowsAreRead) {
  fs::path client = add_client({{"ACCOUNT", first_login("Ilyndra-Firemaw", "Ilyndra")}});
  sign_in();
  // The number is too large for a double and the escape is half of a surrogate pair. Both fit the
  // JSON grammar, so the answer must not be refused.
  set_list("assignments", Json{{"raw", R"({"items":[{"id":"big","n":1e400,"s":"a\ud800b"}]})"}});
  auto r = zw::run_sync(ctx, true);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ((*r)["assignmentItems"], 1);
  std::string text = data_lua(client);
  // The number becomes the largest finite double and the lone surrogate becomes U+FFFD. The C++
  // literal is split because the b would otherwise be read as part of the hex escape before it.
  EXPECT_NE(text.find("{id = \"big\",n = 1.7976931348623157e+308,s = \"a\xEF\xBF\xBD" "b\"}"), std::string::npos) << text;
}

// Depth and size are tried in both answers the run reads: the lists and the reply to the upload.
TEST_F(SyncRun, HugeAndDeeplyNestedAnswersDoNotBreakTheRun) {
  fs::path client = add_client({{"ACCOUNT", first_login("Ilyndra-Firemaw", "Ilyndra")}});
  sign_in();
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  set_list("assignments", Json{{"raw", R"({"items":[{"id":"deep","payload":)" + deep + R"(},{"id":"flat"}]})"}});
  Json many = Json::array();
  for (int i = 0; i < 20000; ++i) many.push_back({{"id", "c" + std::to_string(i)}, {"kind", "CATALOG"}});
  set_items("catalog", many);
  // The deep value is a list whose only element is another list, not text, so it yields no
  // character names.
  inject("/api/companion/sync", 200, R"({"characters":)" + deep + "}");
  auto r = zw::run_sync(ctx, true);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ((*r)["assignmentItems"], 2);
  EXPECT_EQ((*r)["inboxItems"], 1 + 3 + 20000);  // the deep item is left out, and counted
  EXPECT_EQ((*r)["leftOutItems"], 1);
  EXPECT_EQ((*r)["message"], "Synced. 20004 assignment update(s) written to the addon data file \xe2\x80\x94 /reload to apply. "
                             "1 update(s) left out: too large for the game to load.");
  EXPECT_EQ(data_lua(client).find("deep"), std::string::npos);
}

TEST_F(SyncRun, EveryClientInEveryPrefixGetsTheDataAddon) {
  // One client in $WINEPREFIX, another in ~/.wine: both are written, alike.
  fs::path first = add_client({{"ACCOUNT", first_login("Ilyndra-Firemaw", "Ilyndra")}});
  fs::path second = dir / "home/.wine/drive_c/Program Files/World of Warcraft/_forever_";
  zwtest::write_file(second / "Wow.exe", "MZ");
  // The file has the form the game saves: one assignment to a global, with the value as a literal.
  zwtest::write_file(second / "WTF/Account/OTHER/SavedVariables/Zestwick.lua",
                     "ZestwickDB = " + zw::to_lua_literal(first_login("Brakka-Firemaw", "Brakka")) + "\n");
  sign_in();
  auto r = zw::run_sync(ctx, true);
  ASSERT_TRUE(r) << r.error();
  std::string written = data_lua(first);
  EXPECT_TRUE(written.starts_with("ZestwickData = {items = {{id = ")) << written.substr(0, 80);
  // Compared as a condition, so a mismatch prints a short note and not two whole files.
  EXPECT_TRUE(data_lua(second) == written) << "the second client's data.lua differs";
  EXPECT_EQ((*r)["characters"], Json::parse(R"(["Brakka-Firemaw","Ilyndra-Firemaw"])"));
}

// The clients are written one after another and the first failure ends the run. The test relies on
// the client in Program Files (x86) having its turn first; otherwise the other file would already
// be replaced.
TEST_F(SyncRun, AFailedWriteStopsAtThatClient) {
  // Two installs; the first client's data addon folder cannot be made (a file
  // is in its way), the second keeps its old file.
  fs::path first = add_client({{"ACCOUNT", first_login("Ilyndra-Firemaw", "Ilyndra")}},
                              "Program Files (x86)/World of Warcraft");
  fs::path second = add_client({{"ACCOUNT", first_login("Brakka-Firemaw", "Brakka")}}, "Program Files/World of Warcraft");
  zwtest::write_file(first / "Interface/AddOns/ZestwickData", "in the way");
  zwtest::write_file(second / "Interface/AddOns/ZestwickData/data.lua", "old");
  sign_in();
  auto r = zw::run_sync(ctx, true);
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().starts_with("mkdir failed: ")) << r.error();
  EXPECT_EQ(data_lua(second), "old");
  // Nothing is rolled back: the upload happened before the files were written.
  EXPECT_EQ(upload_count(), 1u);  // the upload before stays accepted
}

TEST_F(SyncRun, ASecondSyncNowIsRefusedWhileOneRuns) {
  add_client({{"ACCOUNT", first_login("Ilyndra-Firemaw", "Ilyndra")}});
  sign_in();
  // The stand-in holds the upload until released: the first run is inside it.
  server.control("POST", "failure", Json{{"path", "/api/companion/sync"}, {"hold", true}, {"times", 1}});
  // Starts as a failure, so a thread that never stored its result cannot pass for a success.
  zw::Result<Json> first = zw::fail("did not run");
  std::thread running([&] { first = zw::run_sync(ctx, true); });
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  // The second run may only start once the first is held inside its upload. The deadline keeps the
  // test from waiting for ever if that never happens.
  while (server.control("GET", "state")["held"] != 1 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(10ms);
  }
  auto second = zw::run_sync(ctx, true);
  // The held upload must be released before the join, which would otherwise wait for it. The
  // assertions come after the join because leaving the function with a running thread would end
  // the program, and because first is written by that thread.
  server.control("POST", "let-go");
  running.join();
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error(), "a sync is already running");
  ASSERT_TRUE(first) << first.error();
  // The refused run announces its start but no outcome. The only outcome event comes from the
  // first run.
  EXPECT_EQ(events.names(), (std::vector<std::string>{"sync-started", "sync-started", "sync-state"}));
  EXPECT_EQ(prefs()["lastSync"]["ok"], true);
}

// Each step supplies what the step before lacked, so the checks are met in turn: pairing, client,
// saved file and captured data.
TEST_F(SyncRun, RunsThatCannotStartSayWhy) {
  // Signed out.
  auto r = zw::run_sync(ctx, true);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "not paired");
  // Runs that end this early are recorded as failures too.
  EXPECT_EQ(prefs()["lastSync"]["ok"], false);
  EXPECT_EQ(prefs()["lastSync"]["error"], "not paired");

  sign_in();
  r = zw::run_sync(ctx, true);
  EXPECT_EQ(r.error(), "no WoW Forever client found \xe2\x80\x94 add its folder in the app, then Sync again");

  // A client with an account folder but no file yet.
  fs::path client = add_client({});
  fs::create_directories(client / "WTF/Account/ACCOUNT/SavedVariables");
  r = zw::run_sync(ctx, true);
  EXPECT_EQ(r.error(), "SavedVariables not written yet \xe2\x80\x94 log into the game and /reload once");

  zwtest::write_file(client / "WTF/Account/ACCOUNT/SavedVariables/Zestwick.lua",
                     "ZestwickDB = {schemaVersion = 2, addonVersion = \"0.18.2\", characters = {}}\n");
  r = zw::run_sync(ctx, true);
  EXPECT_EQ(r.error(), "nothing captured yet \xe2\x80\x94 run /zw guild or /reload in game, then sync again");
  EXPECT_EQ(upload_count(), 0u);
  // Four runs with two events each, a start and an outcome.
  EXPECT_EQ(events.names().size(), 8u);
}
