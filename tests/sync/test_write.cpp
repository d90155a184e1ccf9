/*
 * Pins down the addon data file: its exact Lua text, how a write replaces it, which contents pass
 * verification, and the message and preference that follow a sync. The tests that touch the disk
 * build a client record inside a temp folder of their own, let the code under test write or verify
 * there, and then read the file through a path they work out themselves. The big catalog also goes
 * through a real Lua 5.1 interpreter, because matching text alone does not prove that the game can
 * load it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "app/prefs.hpp"
#include "common/time.hpp"
#include "support/helpers.hpp"
#include "sync/write.hpp"

using zw::Json;
namespace fs = std::filesystem;

namespace {

// Builds only the record and makes no folder, so a test decides what exists on disk before the
// write.
zw::ClientInstall client_at(const fs::path& folder) {
  zw::ClientInstall c;
  c.client = "_forever_";
  c.path = folder.string();
  c.sv_path = (folder / "WTF/Account/ACC/SavedVariables/Zestwick.lua").string();
  return c;
}

// Spelled out here separately from the code under test, so a change of the file's place there
// makes these tests fail.
fs::path data_lua(const fs::path& folder) { return folder / "Interface/AddOns/ZestwickData/data.lua"; }

}  // namespace

TEST(DataFile, TextOfAnEmptyInboxAndOfAnItemWithALineFeed) {
  EXPECT_EQ(zw::data_file_text({}, Json::object(), 1717268700),
            "ZestwickData = {items = {},maps = {},receivedAt = 1717268700}\n");
  // In the raw literal \n is a JSON escape, which parsing turns into a real line feed. The
  // expected text has it as backslash and n again, since a quoted Lua string cannot run over a
  // bare line end.
  std::vector<Json> inbox = {Json::parse(R"({"id":"a2","kind":"ASSIGNMENTS","payload":{"notes":"line1\nline2"}})"),
                             Json::parse(R"({"id":"c1","kind":"CATALOG"})")};
  EXPECT_EQ(zw::data_file_text(inbox, Json{{"boss-1", "map07"}}, 5),
            "ZestwickData = {items = {{id = \"a2\",kind = \"ASSIGNMENTS\",payload = {notes = \"line1\\nline2\"}},"
            "{id = \"c1\",kind = \"CATALOG\"}},maps = {[\"boss-1\"] = \"map07\"},receivedAt = 5}\n");
}

TEST(DataFile, WriteReplacesTheWholeFileAndLeavesNoTemporaryFile) {
  zwtest::TempDir dir;
  auto client = client_at(dir.path());
  // The old text is over 4000 characters, far longer than the new one, so a write that did not cut
  // the file would leave dashes at its end. The new text has no dash at all, which is what the
  // search for '-' relies on.
  zwtest::write_file(data_lua(dir.path()), "-- Written by the Zestwick Companion app. Reload the UI to apply.\n"
                                            "ZestwickData = {\n  receivedAt = 0,\n  items = {},\n}\n" + std::string(4000, '-'));
  const long long before = zw::unix_seconds(zw::now_utc());
  ASSERT_TRUE(zw::write_data_file(client, {Json{{"id", "a1"}}}, Json::object()));
  const long long after = zw::unix_seconds(zw::now_utc());
  std::string text = zwtest::read_file(data_lua(dir.path()));
  const std::string head = "ZestwickData = {items = {{id = \"a1\"}},maps = {},receivedAt = ";
  ASSERT_TRUE(text.starts_with(head)) << text;
  // Parsing stops at the closing brace. The clock read before and after the write brackets the
  // stamp, so a second that ticks over in between does no harm.
  long long received = std::stoll(text.substr(head.size()));
  EXPECT_GE(received, before);
  EXPECT_LE(received, after);
  EXPECT_TRUE(text.ends_with("}\n"));
  EXPECT_EQ(text.find('-'), std::string::npos);
  EXPECT_FALSE(fs::exists(data_lua(dir.path()).string() + ".tmp"));
  EXPECT_TRUE(zw::verify_data_file(client));
}

TEST(DataFile, CreatesTheFolderWithItsParents) {
  zwtest::TempDir dir;
  auto client = client_at(dir / "fresh client");
  ASSERT_TRUE(zw::write_data_file(client, {}, Json::object()));
  EXPECT_TRUE(zw::verify_data_file(client));
}

TEST(DataFile, FolderAndWriteFailuresKeepTheirTexts) {
  zwtest::TempDir dir;
  // A file where the data addon folder belongs: the folder cannot be made.
  auto blocked = client_at(dir / "blocked");
  zwtest::write_file(dir / "blocked/Interface/AddOns/ZestwickData", "not a folder");
  auto r = zw::write_data_file(blocked, {}, Json::object());
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().starts_with("mkdir failed: ")) << r.error();

  // A folder where data.lua belongs: the rename over it fails, nothing is left behind.
  auto occupied = client_at(dir / "occupied");
  fs::create_directories(data_lua(dir / "occupied") / "inside");
  r = zw::write_data_file(occupied, {}, Json::object());
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().starts_with("write failed: ")) << r.error();
  EXPECT_FALSE(fs::exists(data_lua(dir / "occupied").string() + ".tmp"));
}

TEST(DataFile, ReadOnlyFolderFailsToWrite) {
  zwtest::TempDir dir;
  auto client = client_at(dir.path());
  const fs::path folder = data_lua(dir.path()).parent_path();
  fs::create_directories(folder);
  zwtest::write_file(data_lua(dir.path()), "old");
  fs::permissions(dir.path(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
  // The other user needs read and search rights on each folder down to the data folder; otherwise
  // the path lookup would fail instead of the write. The walk goes up through ZestwickData, AddOns
  // and Interface and stops at the temp folder, done just above.
  for (fs::path p = folder; p != dir.path(); p = p.parent_path()) {
    fs::permissions(p, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
  }
  // Without the add option this replaces the whole mode: 0505, with no write bit for anyone.
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
  // Root passes over permission bits, so the write must run as another user for the refusal to
  // show.
  EXPECT_EQ(zwtest::as_unprivileged_user([&]() -> std::string {
              auto r = zw::write_data_file(client, {}, Json::object());
              return r ? "written" : r.error();
            }),
            "write failed: Permission denied");
  EXPECT_EQ(zwtest::read_file(data_lua(dir.path())), "old");
}

TEST(DataFile, VerificationReadsTheShapeBack) {
  zwtest::TempDir dir;
  // The rows show a check of text, not of parsed Lua: "items = " inside a quoted string passes,
  // while the skeleton is refused although it has an items table.
  struct Case {
    const char* name;
    std::optional<std::string> content;  // none: no file
    bool verified;
  } cases[] = {
      {"written", "ZestwickData = {items = {},maps = {},receivedAt = 1}\n", true},
      {"skeleton", "-- Written by the Zestwick Companion app.\nZestwickData = {\n  items = {},\n}\n", false},
      {"no items", "ZestwickData = {maps = {}}\n", false},
      {"items anywhere", "ZestwickData = {maps = {x = \"items = \"}}", true},
      {"not utf-8", "ZestwickData = {items = {\"\xff\"}}", false},
      {"empty", "", false},
      {"missing", std::nullopt, false},
  };
  for (const auto& c : cases) {
    auto client = client_at(dir / c.name);
    // No content means that not even the folder exists, which differs from the empty file of the
    // row above it.
    if (c.content) zwtest::write_file(data_lua(dir / c.name), *c.content);
    EXPECT_EQ(zw::verify_data_file(client), c.verified) << c.name;
  }
  auto folder = client_at(dir / "folder");
  fs::create_directories(data_lua(dir / "folder"));
  EXPECT_FALSE(zw::verify_data_file(folder));

  // One verified client is enough, and an empty list counts as failure. These calls reuse the
  // folders filled by the loop.
  EXPECT_TRUE(zw::verify_data_files({client_at(dir / "missing"), client_at(dir / "written")}));
  EXPECT_FALSE(zw::verify_data_files({client_at(dir / "missing"), client_at(dir / "skeleton")}));
  EXPECT_FALSE(zw::verify_data_files({}));
}

TEST(DataFile, MessagesCountTheUpdates) {
  // With nothing written the flag makes no difference; from one update on it picks between the
  // written and the waiting text.
  EXPECT_EQ(zw::sync_message(0, true), "Synced. Everything is up to date.");
  EXPECT_EQ(zw::sync_message(0, false), "Synced. Everything is up to date.");
  EXPECT_EQ(zw::sync_message(3, true),
            "Synced. 3 assignment update(s) written to the addon data file \xe2\x80\x94 /reload to apply.");
  EXPECT_EQ(zw::sync_message(12, false), "Synced. 12 assignment update(s) waiting for a writable SavedVariables file.");
  // Updates the game could not load are never left out silently.
  EXPECT_EQ(zw::sync_message(0, true, 2), "Synced. 2 update(s) left out: too large for the game to load.");
  // Left-out updates add a sentence after the written count, whereas with a count of 0 they take
  // the place of "Everything is up to date."
  EXPECT_EQ(zw::sync_message(3, true, 1),
            "Synced. 3 assignment update(s) written to the addon data file \xe2\x80\x94 /reload to apply. "
            "1 update(s) left out: too large for the game to load.");
}

// A catalog with more distinct strings and numbers than Lua 5.1 keeps in one
// function: the written file still loads in the game's Lua, every item in place.
TEST(DataFile, MoreConstantsThanOneFunctionHoldsStillLoadsInLua51) {
  zwtest::TempDir dir;
  auto client = client_at(dir.path());
  std::vector<Json> inbox;
  const int count = 70'000;
  // Each item brings three strings and one number of its own, so 70,000 items need 280,000
  // constants, above the 262,144 that one Lua 5.1 function can hold.
  for (int i = 0; i < count; ++i) {
    std::string n = std::to_string(i);
    inbox.push_back(Json{{"id", "c" + n},
                         {"kind", "CATALOG"},
                         {"payload", {{"itemId", 100'000 + i}, {"name", "Item " + n}, {"icon", "icon" + n}}}});
  }
  ASSERT_TRUE(zw::write_data_file(client, inbox, Json{{"boss-1", "map01"}}));
  EXPECT_TRUE(zw::verify_data_file(client));
  // Lua counts from 1, so items[1] is the item made with i = 0: id c0 and itemId 100000, which is
  // 99999 + 1. A failed assert ends in a non-zero exit code, and print puts tabs between its
  // values.
  auto r = zwtest::run_process(
      {"lua5.1", "-e",
       "dofile('" + data_lua(dir.path()).string() +
           "') local items = ZestwickData.items "
           "for i = 1, #items do assert(items[i].id == 'c' .. (i - 1) and items[i].payload.itemId == 99999 + i) end "
           "print(#items, ZestwickData.maps['boss-1'], ZestwickData.receivedAt > 0)"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, std::to_string(count) + "\tmap01\ttrue\n");
}

TEST(DataFile, PendingInboxIsMergedAndOldKeysRemoved) {
  zwtest::TempDir dir;
  // Preferences are looked up under APPDATA, so this must be set before the reset and the first
  // access.
  zwtest::EnvScope env("APPDATA", dir.path().string());
  zw::prefs_reset_for_tests();
  ASSERT_TRUE(zw::set_prefs(Json::parse(R"({"lastWriteVerified":true,"pendingItems":4,"paused":true})")));
  struct Case {
    std::size_t n;
    bool verified;
    // True only for a non-zero count that was not verified. The second row also proves that a true
    // left by the first is taken back.
    bool pending;
  } cases[] = {{3, false, true}, {3, true, false}, {0, false, false}, {0, true, false}};
  for (const auto& c : cases) {
    zw::record_pending_inbox(c.n, c.verified);
    zw::prefs_reset_for_tests();  // read what reached the file
    // Compares the whole object, so a surviving lastWriteVerified or pendingItems fails, as does a
    // lost "paused".
    EXPECT_EQ(zw::prefs_snapshot(), (Json{{"paused", true}, {"pendingInbox", c.pending}})) << c.n << c.verified;
  }
  // Drops the state read from this temp folder while the folder is still there, so later tests do
  // not inherit it.
  zw::prefs_reset_for_tests();
}
