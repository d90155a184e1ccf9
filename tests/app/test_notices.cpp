/*
 * Covers the path from a finished sync to a desktop notice. decide_notice is tested as a rule over
 * sequences of runs, failure_advice as a mapping from raw errors to player wording, and
 * SyncNotifier as the part that joins them with prefs, a sender and a record on disk. The record
 * maps item ids to digests, so an item is news when its id is absent or its digest differs. Each
 * decision depends on earlier runs, so the order of runs matters throughout.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/announced_items.hpp"
#include "app/failure_advice.hpp"
#include "app/notice_rules.hpp"
#include "app/prefs.hpp"
#include "app/sync_notifier.hpp"
#include "common/json.hpp"
#include "support/helpers.hpp"

using zw::FailureStreak;
using zw::FinishedSync;
using zw::ItemDigests;
using zw::Json;
using zw::SyncTrigger;

namespace {

constexpr const char* kHost = "guild.example";
const std::string kReload1 = "1 new assignment update \u2014 /reload in game to see it";
const std::string kReload2 = "2 new assignment updates \u2014 /reload in game to see them";
const std::string kSignIn = "Sign in again to keep syncing";
const std::string kUnreachable = "Couldn't reach guild.example. Check your connection; the app will try again on its own.";

// An empty optional for delivered means the data file was not verified, which is not the same as
// an empty ItemDigests, a verified inbox with no items. The first leaves the record alone, the
// second clears it.
FinishedSync success(SyncTrigger trigger, std::optional<ItemDigests> delivered, bool shown = false) {
  return FinishedSync{trigger, shown, std::nullopt, std::move(delivered)};
}
FinishedSync failure(SyncTrigger trigger, std::string error, bool shown = false) {
  return FinishedSync{trigger, shown, std::move(error), std::nullopt};
}

// A sequence of finished runs, each with the notice body it should bring
// (empty: none); the announced record carries over as the notifier keeps it.
struct Sequence {
  const char* name;
  std::vector<std::pair<FinishedSync, std::string>> runs;
};

}  // namespace

TEST(NoticeRules, Sequences) {
  const ItemDigests a{{"a", "1"}};
  const ItemDigests ab{{"a", "1"}, {"b", "1"}};
  // Same id as in a with another digest, which is how an edited item looks to the rules.
  const ItemDigests a_changed{{"a", "2"}};
  const std::string down = "sync request failed: connection refused";
  const std::string expired = "refresh token rejected \u2014 pair again";
  // Scheduler failures are counted by their advice, and the notice comes on the third equal one;
  // the fourth is silent. With a different failure in between the count runs 1, 2, then 1 for the
  // full disk and 1 again for the last run, so nothing is told. An expired sign-in does not wait
  // for three. For items, a followed by ab announces one update, because only b is new.
  const Sequence sequences[] = {
      {"new items notify once",
       {{success(SyncTrigger::scheduler, ab), kReload2}, {success(SyncTrigger::scheduler, ab), ""}}},
      {"one more item counts only itself",
       {{success(SyncTrigger::scheduler, a), kReload1}, {success(SyncTrigger::tray, ab), kReload1}}},
      {"a changed item notifies again",
       {{success(SyncTrigger::scheduler, a), kReload1}, {success(SyncTrigger::scheduler, a_changed), kReload1}}},
      {"an empty inbox notifies nothing", {{success(SyncTrigger::scheduler, ItemDigests{}), ""}}},
      {"an unverified data file notifies nothing and remembers nothing",
       {{success(SyncTrigger::scheduler, std::nullopt), ""}, {success(SyncTrigger::scheduler, a), kReload1}}},
      {"the shown window's own sync is not announced, and its items count as seen",
       {{success(SyncTrigger::window, a, true), ""}, {success(SyncTrigger::scheduler, a), ""}}},
      {"a window sync while the window is hidden is announced",
       {{success(SyncTrigger::window, a, false), kReload1}}},
      {"a tray sync while the window is shown is announced", {{success(SyncTrigger::tray, a, true), kReload1}}},
      {"an item that left the inbox and came back is news again",
       {{success(SyncTrigger::scheduler, a), kReload1},
        {success(SyncTrigger::scheduler, ItemDigests{}), ""},
        {success(SyncTrigger::scheduler, a), kReload1}}},
      {"three equal auto-sync failures notify once",
       {{failure(SyncTrigger::scheduler, down), ""},
        {failure(SyncTrigger::scheduler, down), ""},
        {failure(SyncTrigger::scheduler, down), kUnreachable},
        {failure(SyncTrigger::scheduler, down), ""}}},
      {"failures with the same advice count as the same",
       {{failure(SyncTrigger::scheduler, "sync request failed: connection refused"), ""},
        {failure(SyncTrigger::scheduler, "sync request failed: timed out"), ""},
        {failure(SyncTrigger::scheduler, down), kUnreachable}}},
      {"a different failure starts a new streak",
       {{failure(SyncTrigger::scheduler, down), ""},
        {failure(SyncTrigger::scheduler, down), ""},
        {failure(SyncTrigger::scheduler, "write failed: disk full"), ""},
        {failure(SyncTrigger::scheduler, down), ""}}},
      {"a success ends the streak",
       {{failure(SyncTrigger::scheduler, down), ""},
        {failure(SyncTrigger::scheduler, down), ""},
        {success(SyncTrigger::scheduler, ItemDigests{}), ""},
        {failure(SyncTrigger::scheduler, down), ""},
        {failure(SyncTrigger::scheduler, down), ""},
        {failure(SyncTrigger::scheduler, down), kUnreachable}}},
      {"failures of the player's own syncs neither count nor break the streak",
       {{failure(SyncTrigger::scheduler, down), ""},
        {failure(SyncTrigger::tray, down), ""},
        {failure(SyncTrigger::window, down), ""},
        {failure(SyncTrigger::scheduler, down), ""},
        {failure(SyncTrigger::scheduler, down), kUnreachable}}},
      {"an expired sign-in is told once, until a sync succeeds",
       {{failure(SyncTrigger::scheduler, expired), kSignIn},
        {failure(SyncTrigger::scheduler, expired), ""},
        {failure(SyncTrigger::scheduler, expired), ""},
        {success(SyncTrigger::scheduler, ItemDigests{}), ""},
        {failure(SyncTrigger::tray, expired), kSignIn}}},
      {"an expired sign-in seen in the shown window is not told",
       {{failure(SyncTrigger::window, expired, true), ""}, {failure(SyncTrigger::scheduler, expired), kSignIn}}},
  };
  for (const Sequence& sequence : sequences) {
    // Each sequence starts with an empty record and a new streak, so their order in the table does
    // not matter.
    ItemDigests announced;
    FailureStreak streak;
    int index = 0;
    for (const auto& [run, expected] : sequence.runs) {
      // The loop never assigns streak, so its count moves on inside decide_notice. The announced
      // record, in contrast, changes only through step.remember below.
      zw::NoticeStep step = zw::decide_notice(run, announced, streak, kHost);
      // An empty body stands for no notice, which matches the empty strings in the table.
      const std::string body = step.notice ? step.notice->body : "";
      EXPECT_EQ(body, expected) << sequence.name << ", run " << index;
      if (step.notice) {
        EXPECT_EQ(step.notice->title, "Zestwick Companion");
      }
      // The record is replaced, not merged. That is why an item that left the inbox and came back
      // is news again. Without a remember value the old record stays.
      if (step.remember) announced = *step.remember;
      ++index;
    }
  }
}

TEST(NoticeRules, UpdateCountWording) {
  EXPECT_EQ(zw::assignment_updates_text(1), kReload1);
  EXPECT_EQ(zw::assignment_updates_text(2), kReload2);
  EXPECT_EQ(zw::assignment_updates_text(12), "12 new assignment updates \u2014 /reload in game to see them");
}

TEST(FailureAdvice, SameWordsAsThePage) {
  struct Case {
    const char* error;
    const char* advice;
  } cases[] = {
      {"not paired", "Sign in with Discord to start syncing."},
      {"sync failed (403 Forbidden): not_a_member", "Your Discord account isn't in the guild, so nothing was stored."},
      {"refresh token rejected \u2014 pair again", "Your sign-in expired. Sign out, then sign in again."},
      {"sync failed (502 Bad Gateway): upstream", "guild.example had a problem (502). The app will try again on its own."},
      {"sync failed (404 Not Found): gone", "Sync failed (404 Not Found): gone"},
      {"assignments request failed: Timed out after 30 s", kUnreachable.c_str()},
      {"  write   failed:\nno space  ", "Write failed: no space"},
  };
  // Errors that match no known case are only tidied: runs of white space become one space, the
  // ends are trimmed and the first letter is raised. The 404 case goes this way, while the 502
  // gets a sentence naming the host.
  for (const Case& c : cases) EXPECT_EQ(zw::failure_advice(c.error, kHost), c.advice) << c.error;
  const std::string long_error(300, 'x');
  // The cut text has 220 characters: the raised X, 218 more and the ellipsis. Counted in bytes it
  // is longer, as the ellipsis takes three in UTF-8.
  EXPECT_EQ(zw::failure_advice(long_error, kHost), "X" + std::string(218, 'x') + "\u2026");
}

namespace {

class RecordingSender final : public zw::NoticeSender {
 public:
  // A refused notice is not recorded, so shown holds only the bodies that were delivered.
  zw::Status show(const zw::Notice& notice) override {
    if (refuse) return zw::fail("no notification service");
    shown.push_back(notice.body);
    return {};
  }
  bool refuse = false;
  std::vector<std::string> shown;
};

class NotifierTest : public ::testing::Test {
 protected:
  // dir_ and appdata_ are built before this body runs, so the prefs are reset with APPDATA already
  // on the temp folder. The destructor body likewise runs before either member goes.
  NotifierTest() : appdata_("APPDATA", dir_.path().string()) { zw::prefs_reset_for_tests(); }
  ~NotifierTest() override { zw::prefs_reset_for_tests(); }
  zwtest::fs::path folder() const { return dir_ / "ZestwickCompanion"; }

  zwtest::TempDir dir_;
  zwtest::EnvScope appdata_;
};

// Item b stands first here, while the record below must list a first, so the file follows the ids
// and not the inbox order.
const std::vector<Json> kItems = {Json{{"id", "b"}, {"text", "tank left"}}, Json{{"id", "a"}, {"text", "heal"}}};

}  // namespace

TEST_F(NotifierTest, RemembersAnnouncedItemsInACompactFile) {
  RecordingSender sender;
  zw::SyncNotifier notifier(sender);
  // The empty object carries no error, so the run counts as a success and both items are new.
  notifier.after_sync(SyncTrigger::scheduler, Json::object(), &kItems);
  EXPECT_EQ(sender.shown, std::vector<std::string>{kReload2});
  const std::string text = zwtest::read_file(folder() / "notified.json");
  EXPECT_EQ(text, R"({"items":{"a":")" + zw::item_digest(kItems[1]) + R"(","b":")" + zw::item_digest(kItems[0]) +
                      R"("}})");
  // No temporary file may stay behind next to the finished record.
  EXPECT_FALSE(zwtest::fs::exists(folder() / "notified.json.tmp"));

  // Another program (a new notifier) reads the same record.
  zw::SyncNotifier later(sender);
  // This notifier has seen no sync itself, so its silence can only come from the record on disk.
  later.after_sync(SyncTrigger::scheduler, Json::object(), &kItems);
  EXPECT_EQ(sender.shown.size(), 1u);
}

TEST_F(NotifierTest, SwitchOffShowsNothingButCountsTheItemsAsAnnounced) {
  ASSERT_TRUE(zw::set_prefs(Json{{"notify", false}}));
  RecordingSender sender;
  zw::SyncNotifier notifier(sender);
  notifier.after_sync(SyncTrigger::scheduler, Json::object(), &kItems);
  EXPECT_TRUE(sender.shown.empty());
  ASSERT_TRUE(zw::set_prefs(Json{{"notify", true}}));
  // The same items stay silent after the switch is on again, because the first run had already
  // entered them in the record.
  notifier.after_sync(SyncTrigger::scheduler, Json::object(), &kItems);
  EXPECT_TRUE(sender.shown.empty());
}

TEST_F(NotifierTest, UnreadableRecordCountsAsEmptyAndAFailedDeliveryIsLogged) {
  zwtest::write_file(folder() / "notified.json", "not json");
  RecordingSender sender;
  sender.refuse = true;
  // The second argument tells the notifier whether the window is shown; here it answers yes on
  // each call.
  zw::SyncNotifier notifier(sender, [] { return true; });
  notifier.after_sync(SyncTrigger::tray, Json::object(), &kItems);
  const std::string log = zwtest::read_file(folder() / "companion.log");
  // The search text starts with a space because a timestamp stands before the message on the line.
  EXPECT_NE(log.find(" notification not shown: no notification service\n"), std::string::npos) << log;
  // Not shown, so not announced: the next sync tries again.
  sender.refuse = false;
  notifier.after_sync(SyncTrigger::tray, Json::object(), &kItems);
  EXPECT_EQ(sender.shown, std::vector<std::string>{kReload2});
  // The window is shown, but a tray sync still notifies; a window sync does not.
  const std::vector<Json> changed = {Json{{"id", "a"}, {"text", "dps"}}};
  // The new text gives item a another digest, so a notice would be due. Only the window trigger
  // together with the shown window holds it back.
  notifier.after_sync(SyncTrigger::window, Json::object(), &changed);
  EXPECT_EQ(sender.shown.size(), 1u);
}
