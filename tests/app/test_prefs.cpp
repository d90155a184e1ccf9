#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <thread>

#include "app/prefs.hpp"
#include "common/json.hpp"
#include "support/helpers.hpp"

using zw::Json;
using zwtest::read_file;
using zwtest::write_file;

namespace {

class PrefsTest : public ::testing::Test {
 protected:
  PrefsTest() : appdata_("APPDATA", dir_.path().string()) { zw::prefs_reset_for_tests(); }
  ~PrefsTest() override { zw::prefs_reset_for_tests(); }

  zwtest::fs::path config() const { return dir_ / "ZestwickCompanion" / "config.json"; }

  zwtest::TempDir dir_;
  zwtest::EnvScope appdata_;
};

}  // namespace

TEST_F(PrefsTest, FirstWriteCreatesFolderAndCompactFile) {
  auto merged = zw::set_prefs(Json::parse(R"({"paused":true})"));
  ASSERT_TRUE(merged) << merged.error();
  EXPECT_EQ(*merged, Json::parse(R"({"paused":true})"));
  EXPECT_EQ(read_file(config()), R"({"paused":true})");
  EXPECT_FALSE(zwtest::fs::exists(dir_ / "ZestwickCompanion" / "config.json.tmp"));
}

TEST_F(PrefsTest, MergeSemantics) {
  write_file(config(), R"({"a":{"x":1,"y":2},"keep":"k","lastWriteVerified":true,"pendingItems":[1]})");
  struct Case {
    const char* fields;
    const char* expected;
  } cases[] = {
      // null removes, other values replace whole (nested objects are not merged)
      {R"({"lastWriteVerified":null,"pendingItems":null,"a":{"z":3}})", R"({"a":{"z":3},"keep":"k"})"},
      // a key that is absent and set to null stays absent
      {R"({"missing":null})", R"({"a":{"z":3},"keep":"k"})"},
      // non-object fields write the unchanged object
      {R"([1,2])", R"({"a":{"z":3},"keep":"k"})"},
      {R"("text")", R"({"a":{"z":3},"keep":"k"})"},
      {R"(null)", R"({"a":{"z":3},"keep":"k"})"},
      {R"({"roots":["C:\\WoW",7]})", R"({"a":{"z":3},"keep":"k","roots":["C:\\WoW",7]})"},
  };
  for (const auto& c : cases) {
    auto merged = zw::set_prefs(Json::parse(c.fields));
    ASSERT_TRUE(merged) << c.fields;
    EXPECT_EQ(zw::to_json_text(*merged), c.expected) << c.fields;
    EXPECT_EQ(read_file(config()), c.expected) << c.fields;
  }
}

TEST_F(PrefsTest, PrefBoolCountsNonBooleansAsAbsent) {
  write_file(config(), R"({"autoSync":"no","paused":true,"autoInstallAddon":false})");
  EXPECT_TRUE(zw::pref_bool("autoSync", true));
  EXPECT_TRUE(zw::pref_bool("paused", false));
  EXPECT_FALSE(zw::pref_bool("autoInstallAddon", true));
  EXPECT_FALSE(zw::pref_bool("pendingInbox", false));
}

TEST_F(PrefsTest, UnusableFileGivesDefaultsAndKeepsBadCopy) {
  const std::string bad_files[] = {"[1,2,3]", "not json", "", "{\"a\":", "\"text\"", "{\"a\":\"\xff\"}"};
  for (const auto& text : bad_files) {
    zw::prefs_reset_for_tests();
    std::error_code ec;
    zwtest::fs::remove(dir_ / "ZestwickCompanion" / "config.json.bad", ec);
    write_file(config(), text);
    EXPECT_EQ(zw::prefs_snapshot(), Json::object()) << text;
    EXPECT_EQ(read_file(dir_ / "ZestwickCompanion" / "config.json.bad"), text);
    EXPECT_EQ(read_file(config()), text) << "the bad file stays until the next write";
    ASSERT_TRUE(zw::set_prefs(Json::parse(R"({"paused":false})")));
    EXPECT_EQ(read_file(config()), R"({"paused":false})");
  }
}

// Reads come from the cache; a write merges into the file another process
// replaced meanwhile, and the cache follows.
TEST_F(PrefsTest, ReadsUseTheCacheWritesMergeIntoAChangedFile) {
  write_file(config(), R"({"paused":true})");
  EXPECT_TRUE(zw::pref_bool("paused", false));
  write_file(config(), R"({"paused":false,"other":1})");
  EXPECT_TRUE(zw::pref_bool("paused", false));
  auto merged = zw::set_prefs(Json::parse(R"({"autoSync":false})"));
  ASSERT_TRUE(merged) << merged.error();
  EXPECT_EQ(read_file(config()), R"({"autoSync":false,"other":1,"paused":false})");
  EXPECT_EQ(zw::prefs_snapshot(), *merged);
  EXPECT_FALSE(zw::pref_bool("paused", true));
}

// A changed file that no longer reads as preferences is kept as config.json.bad
// and the write starts from what this process knew.
TEST_F(PrefsTest, ChangedFileThatIsNotPreferencesFallsBackToTheCache) {
  ASSERT_TRUE(zw::set_prefs(Json::parse(R"({"paused":true})")));
  write_file(config(), "[1,2");
  auto merged = zw::set_prefs(Json::parse(R"({"autoSync":false})"));
  ASSERT_TRUE(merged) << merged.error();
  EXPECT_EQ(read_file(config()), R"({"autoSync":false,"paused":true})");
  EXPECT_EQ(read_file(dir_ / "ZestwickCompanion" / "config.json.bad"), "[1,2");
}

// The window's situation: it loaded the preferences long ago, then
// zestwick-cli (another process) stored and removed keys; the window's next
// write keeps what the other process did.
TEST_F(PrefsTest, AnotherProcessesKeysSurviveThisProcesssWrite) {
  ASSERT_TRUE(zw::set_prefs(Json::parse(R"({"lastWriteVerified":true,"paused":false})")));
  const std::map<std::string, std::optional<std::string>> env = {{"APPDATA", dir_.path().string()}};
  auto other = zwtest::run_process(
      {zwtest::cli_path(), "set_prefs",
       R"({"fields":{"lastUpload":{"at":"2026-12-15T08:00:00+00:00","digest":"d1"},"lastWriteVerified":null,"pendingInbox":true}})"},
      env);
  ASSERT_EQ(other.exit_code, 0) << other.err;

  auto merged = zw::set_prefs(Json::parse(R"({"paused":true})"));
  ASSERT_TRUE(merged) << merged.error();
  const Json expected = Json::parse(
      R"({"lastUpload":{"at":"2026-12-15T08:00:00+00:00","digest":"d1"},"paused":true,"pendingInbox":true})");
  EXPECT_EQ(Json::parse(read_file(config())), expected);
  EXPECT_EQ(*merged, expected);
}

// Several processes writing the same file at once: the lock beside it and the
// merge keep every key each of them stored.
TEST_F(PrefsTest, ProcessesWritingAtOnceNeverLoseAKey) {
  constexpr int kProcesses = 6, kRounds = 4;
  const std::map<std::string, std::optional<std::string>> env = {{"APPDATA", dir_.path().string()}};
  for (int round = 0; round < kRounds; ++round) {
    std::vector<std::thread> writers;
    std::vector<zwtest::ProcessResult> results(kProcesses);
    for (int p = 0; p < kProcesses; ++p) {
      writers.emplace_back([&, p] {
        Json fields = {{"fields", {{"p" + std::to_string(p) + "_" + std::to_string(round), round}}}};
        results[p] = zwtest::run_process({zwtest::cli_path(), "set_prefs", zw::to_json_text(fields)}, env);
      });
    }
    // This process writes at the same time, from its own older cache.
    ASSERT_TRUE(zw::set_prefs(Json{{"self_" + std::to_string(round), true}}));
    for (auto& w : writers) w.join();
    for (const auto& r : results) ASSERT_EQ(r.exit_code, 0) << r.err;
  }
  Json on_disk = Json::parse(read_file(config()));
  EXPECT_EQ(on_disk.size(), static_cast<std::size_t>((kProcesses + 1) * kRounds)) << on_disk.dump();
  EXPECT_TRUE(on_disk.contains("p5_3") && on_disk.contains("self_0")) << on_disk.dump();
}

TEST_F(PrefsTest, FailedWriteKeepsCacheAndFile) {
  ASSERT_TRUE(zw::set_prefs(Json::parse(R"({"paused":true})")));
  // A file where the folder's temporary file would go makes the write fail.
  zwtest::fs::create_directory(dir_ / "ZestwickCompanion" / "config.json.tmp");
  auto failed = zw::set_prefs(Json::parse(R"({"paused":false})"));
  ASSERT_FALSE(failed);
  EXPECT_TRUE(failed.error().starts_with("write failed: ")) << failed.error();
  EXPECT_TRUE(zw::pref_bool("paused", false));
  EXPECT_EQ(read_file(config()), R"({"paused":true})");
}

TEST_F(PrefsTest, DeeplyNestedFileIsKeptAsBadAndReplaced) {
  const std::string deep = "{\"a\":" + std::string(300'000, '[') + std::string(300'000, ']') + "}";
  write_file(config(), deep);
  EXPECT_EQ(zw::prefs_snapshot(), Json::object());
  EXPECT_EQ(read_file(dir_ / "ZestwickCompanion" / "config.json.bad"), deep);
  ASSERT_TRUE(zw::set_prefs(Json::parse(R"({"paused":true})")));
  EXPECT_EQ(read_file(config()), R"({"paused":true})");
}

TEST_F(PrefsTest, FolderThatCannotBeCreated) {
  write_file(dir_ / "ZestwickCompanion", "a file, not a folder");
  auto failed = zw::set_prefs(Json::parse(R"({"paused":true})"));
  ASSERT_FALSE(failed);
  EXPECT_TRUE(failed.error().starts_with("mkdir failed: ")) << failed.error();
  EXPECT_EQ(zw::prefs_snapshot(), Json::object());
}

#ifndef _WIN32  // Windows has %APPDATA% or the user's roaming folder
TEST(PrefsFolder, FallsBackToXdgConfigHomeThenHome) {
  zwtest::TempDir dir;
  {
    zwtest::EnvScope a("APPDATA", std::nullopt), x("XDG_CONFIG_HOME", (dir / "xdg").string());
    zw::prefs_reset_for_tests();
    ASSERT_TRUE(zw::set_prefs(Json::parse(R"({"k":1})")));
    EXPECT_TRUE(zwtest::fs::exists(dir / "xdg" / "ZestwickCompanion" / "config.json"));
  }
  {
    zwtest::EnvScope a("APPDATA", std::nullopt), x("XDG_CONFIG_HOME", std::nullopt), h("HOME", dir.path().string());
    zw::prefs_reset_for_tests();
    ASSERT_TRUE(zw::set_prefs(Json::parse(R"({"k":2})")));
    EXPECT_TRUE(zwtest::fs::exists(dir / ".config" / "ZestwickCompanion" / "config.json"));
  }
  {
    zwtest::EnvScope a("APPDATA", std::nullopt), x("XDG_CONFIG_HOME", std::nullopt), h("HOME", std::nullopt);
    zw::prefs_reset_for_tests();
    EXPECT_EQ(zw::prefs_snapshot(), Json::object());
    auto failed = zw::set_prefs(Json::parse(R"({"k":3})"));
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), "APPDATA is not set");
  }
  zw::prefs_reset_for_tests();
}
#endif

TEST_F(PrefsTest, ConcurrentWritersNeverLoseAKey) {
  constexpr int kThreads = 8, kKeysEach = 40;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      for (int k = 0; k < kKeysEach; ++k) {
        Json fields = {{"t" + std::to_string(t) + "_" + std::to_string(k), k}};
        ASSERT_TRUE(zw::set_prefs(fields));
        (void)zw::prefs_snapshot();
      }
    });
  }
  for (auto& th : threads) th.join();
  Json on_disk = Json::parse(read_file(config()));
  EXPECT_EQ(on_disk.size(), static_cast<std::size_t>(kThreads * kKeysEach));
  EXPECT_EQ(on_disk, zw::prefs_snapshot());
}

// The writer of the next test, run as a process of its own: stores
// preferences over and over until it is ended.
TEST(PrefsWriter, DISABLED_WritesUntilEnded) {
  const int round = std::atoi(std::getenv("ZWTEST_ROUND"));
  zw::prefs_reset_for_tests();
  const std::string big(2000 + round * 100, 'x');
  for (int i = 0;; ++i) (void)zw::set_prefs(Json{{"n", i}, {"pad", big}, {"round", round}});
}

// A writer process killed at random moments never leaves a torn config.json.
TEST_F(PrefsTest, KilledWriterLeavesACompleteFile) {
#ifdef _WIN32
  constexpr int kRounds = 12;  // each start of a process under Wine takes most of a second
#else
  constexpr int kRounds = 40;
#endif
  std::mt19937 rng(12345);
  for (int round = 0; round < kRounds; ++round) {
    {
      zwtest::RunningProcess writer({zwtest::own_program().string(), "--gtest_also_run_disabled_tests",
                                     "--gtest_filter=PrefsWriter.DISABLED_WritesUntilEnded"},
                                    {{"ZWTEST_ROUND", std::to_string(round)}});
      // Killed once it writes, at a random moment of its writing.
      const std::string mark = "\"round\":" + std::to_string(round) + "}";
      // (Read without the preferences' lock: a read that meets a replace may find nothing.)
      bool written = false;
      for (int wait = 0; wait < 3000 && !written; ++wait) {
        written = read_file(config()).ends_with(mark);
        if (!written) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      ASSERT_TRUE(written) << "the writer of round " << round << " wrote nothing";
      std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(rng)));
    }  // killed here
    auto parsed = zw::parse_json(read_file(config()));
    ASSERT_TRUE(parsed) << "round " << round;
    EXPECT_TRUE(parsed->is_object());
  }
}
