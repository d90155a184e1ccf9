/*
 * Checks the bounded list of activity entries that KeptActivity holds for the page, both directly
 * and through its two commands. Entries go in oldest first, come out newest first, and are dropped
 * from the old end once kLimit is reached. A call with one bad entry is refused as a whole.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/kept_activity.hpp"

namespace {

// Builds a valid entry: at, message and tone, all strings. Only the last two vary, since no test
// here depends on the time.
zw::Json entry(const std::string& message, const std::string& tone = "info") {
  return zw::Json{{"at", "2026-12-17T16:00:00.000Z"}, {"message", message}, {"tone", tone}};
}

std::vector<std::string> messages(const zw::Json& entries) {
  std::vector<std::string> out;
  for (const auto& e : entries) out.push_back(e["message"].get<std::string>());
  return out;
}

}  // namespace

TEST(KeptActivity, AnswersWhatWasKeptNewestFirstAcrossCalls) {
  zw::KeptActivity kept;
  EXPECT_EQ(kept.entries(), zw::Json::array());
  ASSERT_TRUE(kept.keep(zw::Json::array({entry("one"), entry("two", "ok")})));
  ASSERT_TRUE(kept.keep(zw::Json::array({entry("three", "error")})));
  // The order is reversed within a call too: "two" came after "one" in the same array, so it is
  // answered first.
  EXPECT_EQ(messages(kept.entries()), (std::vector<std::string>{"three", "two", "one"}));
  EXPECT_EQ(kept.entries()[0], entry("three", "error"));
}

TEST(KeptActivity, KeepsOnlyAsManyAsThePageShows) {
  zw::KeptActivity kept;
  zw::Json many = zw::Json::array();
  // This makes entries 0 to kLimit + 4. With "last" added, kLimit + 6 were kept in all, so the six
  // oldest fall out and "6" is the oldest left.
  for (std::size_t i = 0; i < zw::KeptActivity::kLimit + 5; ++i) many.push_back(entry(std::to_string(i)));
  ASSERT_TRUE(kept.keep(many));
  ASSERT_TRUE(kept.keep(zw::Json::array({entry("last")})));
  auto entries = kept.entries();
  ASSERT_EQ(entries.size(), zw::KeptActivity::kLimit);
  EXPECT_EQ(entries.front()["message"], "last");
  EXPECT_EQ(entries.back()["message"], "6");  // 0 to 5 were the oldest
}

TEST(KeptActivity, RefusesMalformedEntriesAndKeepsNoneOfThatCall) {
  // In turn: not an array, an entry that is no object, a numeric message after a good entry, no
  // tone, and a tone of 100 characters. The third case shows that the good entry is not kept
  // either.
  const zw::Json bad[] = {
      zw::Json::object(),
      zw::Json::array({"text"}),
      zw::Json::array({entry("fine"), zw::Json{{"at", "t"}, {"message", 5}, {"tone", "info"}}}),
      zw::Json::array({zw::Json{{"at", "t"}, {"message", "m"}}}),
      zw::Json::array({entry("m", std::string(100, 'x'))}),
  };
  for (const auto& entries : bad) {
    zw::KeptActivity kept;
    EXPECT_FALSE(kept.keep(entries)) << entries.dump();
    EXPECT_EQ(kept.entries(), zw::Json::array()) << entries.dump();
  }
}

TEST(KeptActivity, CutsALongMessage) {
  zw::KeptActivity kept;
  ASSERT_TRUE(kept.keep(zw::Json::array({entry(std::string(10000, 'a'))})));
  // A message that is too long is shortened, not refused, so keep() still succeeds.
  EXPECT_LE(kept.entries()[0]["message"].get<std::string>().size(), zw::KeptActivity::kMessageLimit);
}

TEST(KeptActivity, TheCommandsKeepAndAnswer) {
  zw::KeptActivity kept;
  EXPECT_EQ(zw::kept_activity_command_kind("keep_activity"), zw::CommandKind::immediate);
  EXPECT_EQ(zw::kept_activity_command_kind("kept_activity"), zw::CommandKind::immediate);
  EXPECT_EQ(zw::kept_activity_command_kind("sync_now"), std::nullopt);

  auto missing = zw::run_kept_activity_command(kept, "keep_activity", zw::Json::object());
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "keep_activity: missing argument \"entries\"");

  auto stored = zw::run_kept_activity_command(kept, "keep_activity",
                                              zw::Json{{"entries", zw::Json::array({entry("signed in")})}});
  ASSERT_TRUE(stored);
  // Keeping answers null; the entries come back only through kept_activity.
  EXPECT_EQ(*stored, zw::Json(nullptr));
  auto answer = zw::run_kept_activity_command(kept, "kept_activity", zw::Json::object());
  ASSERT_TRUE(answer);
  EXPECT_EQ(messages(*answer), std::vector<std::string>{"signed in"});
}
