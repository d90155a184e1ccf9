// The auto-sync scheduler driven by a simulated clock: hours of 5-second ticks
// run in milliseconds. Preferences, companion.log and the SavedVariables files
// are real (in a temporary APPDATA); the game's processes and the sync are fakes.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>

#include "app/autosync.hpp"
#include "app/autosync_start.hpp"
#include "app/prefs.hpp"
#include "common/json.hpp"
#include "platform/linux/proc_processes.hpp"
#include "support/helpers.hpp"
#include "sync/state.hpp"
#include "wow/process_watch.hpp"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Ms = std::chrono::milliseconds;

namespace {

// Simulated monotonic time. Sleeping moves time forward and applies the
// world changes due by then; the scheduler is stopped at the end time.
class FakeClock final : public zw::TickClock {
 public:
  zw::MonotonicInstant now() override { return zw::MonotonicInstant{} + elapsed_; }

  // The end time itself still counts: with the end at 5 s, the sleep that reaches 5 s returns true
  // and that tick runs.
  bool sleep_for(zw::MonotonicDuration duration) override {
    advance(duration);
    return elapsed_ <= end_;
  }

  // Time jumps to the end of the sleep first and the changes follow, earliest first; those set for
  // the same moment run in the order they were added. A change set for 101 s during a sleep from
  // 100 s to 105 s therefore sees the clock at 105 s.
  void advance(zw::MonotonicDuration duration) {
    elapsed_ += duration;
    while (!changes_.empty() && changes_.begin()->first <= elapsed_) {
      // Taken out of the map before it runs, so a change that itself schedules another or moves
      // the clock does not meet itself again.
      auto change = std::move(changes_.begin()->second);
      changes_.erase(changes_.begin());
      change();
    }
  }

  // The time counts from the start of the clock, not from now. A moment already past is applied on
  // the next advance.
  void at(Ms when, std::function<void()> change) { changes_.emplace(when, std::move(change)); }
  void stop_at(Ms end) { end_ = end; }
  Ms elapsed() const { return std::chrono::duration_cast<Ms>(elapsed_); }

 private:
  zw::MonotonicDuration elapsed_{};
  // Zero until stop_at is called, so a clock without an end time stops at its first sleep.
  zw::MonotonicDuration end_{};
  std::multimap<zw::MonotonicDuration, std::function<void()>> changes_;
};

// One game client folder with a SavedVariables file per account; detection
// lists the files that exist, as the real detection does.
struct FakeClient {
  std::string exe;
  std::vector<fs::path> sv_files;
};

// The game's side: the clients on disk and the running processes.
class FakeGame final : public zw::ClientWatch {
 public:
  std::vector<zw::ClientInstall> detect_installs() override {
    // Lets the idle test prove that no detection took place.
    ++detections;
    std::vector<zw::ClientInstall> out;
    for (const FakeClient& c : clients) {
      zw::ClientInstall install;
      install.client = "_forever_";
      install.executable = c.exe;
      for (const fs::path& file : c.sv_files) {
        // A removed file drops out, and a new one appears, only when detection runs again. The
        // tests on the five-minute listing rely on this.
        if (fs::exists(file)) install.sv_paths.push_back(file.string());
      }
      // When the process list cannot be taken, each client counts as running; otherwise one
      // matching process is enough.
      install.running = snapshot_fails;
      for (const zw::ProcessEntry& p : processes) install.running = install.running || zw::exe_name_matches(p.exe_name, c.exe);
      out.push_back(install);
    }
    return out;
  }

  zw::Result<std::vector<zw::ProcessEntry>> process_snapshot() override {
    if (snapshot_fails) return zw::fail("CreateToolhelp32Snapshot failed");
    return processes;
  }

  void start(const std::string& exe, std::uint32_t pid) { processes.push_back({exe, pid}); }
  void stop(std::uint32_t pid) { std::erase_if(processes, [&](const auto& p) { return p.pid == pid; }); }

  std::vector<FakeClient> clients;
  std::vector<zw::ProcessEntry> processes;
  bool snapshot_fails = false;
  int detections = 0;
};

// Records when each sync started; a sync may take simulated time.
class RecordingSync final : public zw::SyncRunner {
 public:
  explicit RecordingSync(FakeClock& clock) : clock_(clock) {}
  void run_sync() override {
    // The start is noted before the clock moves, because periods are measured from the start of a
    // sync. Advancing by takes also applies world changes that fall within the sync.
    started.push_back(clock_.elapsed());
    clock_.advance(takes);
  }
  std::vector<Ms> started;
  zw::MonotonicDuration takes{};

 private:
  FakeClock& clock_;
};

std::string seconds_text(Ms t) {
  std::ostringstream out;
  // Default stream formatting drops needless zeros: 5000 ms gives "5" and 1000700 ms gives
  // "1000.7".
  out << static_cast<double>(t.count()) / 1000.0;
  return out.str();
}

class AutoSyncTest : public ::testing::Test {
 public:
  // appdata_ takes its path from dir_, which is declared before it, and is in place before the
  // preferences are reset. The tokens make each test begin signed in; tests that need otherwise
  // clear them.
  AutoSyncTest() : appdata_("APPDATA", dir_.path().string()) {
    zw::prefs_reset_for_tests();
    zw::Tokens tokens;
    tokens.access_token = "access-secret";
    tokens.refresh_token = "refresh-secret";
    state_.set_tokens(tokens);
    // BETA is known to the client but has no file yet, so at first only ALPHA is found.
    game_.clients.push_back({"Wow.exe", {sv_file("_forever_", "ALPHA"), sv_file("_forever_", "BETA")}});
    write_sv(sv_file("_forever_", "ALPHA"));
  }

  fs::path sv_file(const std::string& client, const std::string& account) const {
    return dir_ / "wow" / client / "WTF" / "Account" / account / "SavedVariables" / "Zestwick.lua";
  }

  // Writes a SavedVariables file with a modification time that no earlier write had.
  void write_sv(const fs::path& file) {
    zwtest::write_file(file, "ZestwickDB = {}\n");
    // Hours of simulated time pass in milliseconds of real time, so two writes could otherwise
    // share a time stamp and the second would look like no change. The growing counter sets them
    // at least a second apart.
    fs::last_write_time(file, fs::file_time_type::clock::now() + std::chrono::seconds(++writes_));
  }

  void set_pref(const char* key, zw::Json value) { ASSERT_TRUE(zw::set_prefs(zw::Json{{key, value}})); }

  void run_until(Ms end) {
    // The end must be set before run(), which holds this thread until the clock's sleep_for
    // reports the end.
    clock_.stop_at(end);
    zw::AutoSyncScheduler(state_, clock_, game_, sync_).run();
  }

  std::vector<std::string> log_messages() const {
    std::vector<std::string> out;
    std::istringstream in(zwtest::read_file(dir_ / "ZestwickCompanion" / "companion.log"));
    // Drops the text up to the first space, which differs from run to run. A line without a space
    // is kept whole, since npos + 1 wraps around to 0.
    for (std::string line; std::getline(in, line);) out.push_back(line.substr(line.find(' ') + 1));
    return out;
  }

  // "<seconds> <trigger>" for every sync, pairing the recorded start times
  // with the "syncing: " lines of companion.log.
  std::vector<std::string> syncs() const {
    std::vector<std::string> triggers;
    for (const std::string& m : log_messages()) {
      if (m.starts_with("syncing: ")) triggers.push_back(m.substr(9));
    }
    // This check does not stop the function, so the loop below goes only as far as the shorter
    // list.
    EXPECT_EQ(triggers.size(), sync_.started.size()) << "one log line per sync";
    std::vector<std::string> out;
    for (std::size_t i = 0; i < std::min(triggers.size(), sync_.started.size()); ++i) {
      out.push_back(seconds_text(sync_.started[i]) + " " + triggers[i]);
    }
    return out;
  }

  zwtest::TempDir dir_;
  zwtest::EnvScope appdata_;
  zw::CompanionState state_;
  // Must be declared before sync_, which keeps a reference to it.
  FakeClock clock_;
  FakeGame game_;
  RecordingSync sync_{clock_};
  int writes_ = 0;
};

using Syncs = std::vector<std::string>;

// One row of the table below. set_up runs before the scheduler starts; the changes it schedules
// run later and refer to the fixture's own objects, so they stay valid after set_up has returned.
struct Scenario {
  const char* name;
  std::function<void(AutoSyncTest&, FakeClock&, FakeGame&)> set_up;
  Ms until;
  Syncs expected;
};

// Names the scenario in test listings instead of dumping its bytes.
void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

class AutoSyncScenario : public AutoSyncTest, public ::testing::WithParamInterface<Scenario> {};

TEST_P(AutoSyncScenario, SyncsWithTheseTriggersAtTheseTimes) {
  GetParam().set_up(*this, clock_, game_);
  run_until(GetParam().until);
  EXPECT_EQ(syncs(), GetParam().expected);
}

// How to read the times: ticks come every 5 s, the first at 5 s, and changes are applied before
// the tick at the same moment. A game started at 101 s is thus seen at 105 s, one started at 100 s
// at 100 s. Periods count from the last sync, so the first hourly one is at 5 + 3600 = 3605 s. The
// quiet stretch after the last expected entry shows that nothing else syncs.
const Scenario kScenarios[] = {
    {"StartWithoutGame", [](auto&, auto&, auto&) {}, 3000s, {"5 companion started (game running: false)"}},
    {"StartWithGameRunning", [](auto&, auto&, auto& game) { game.start("WOW.EXE", 4242); }, 500s,
     {"5 companion started (game running: true)"}},
    {"GameStartsOnceForItsPid",
     [](auto&, auto& clock, auto& game) { clock.at(101s, [&] { game.start("wow.exe", 1234); }); }, 500s,
     {"5 companion started (game running: false)", "105 client start detected (pid Some(1234))"}},
    {"RestartBetweenTicksIsAStartNotAnExit",
     [](auto&, auto& clock, auto& game) {
       clock.at(100s, [&] { game.start("Wow.exe", 1234); });
       // Both changes fall between the ticks at 200 s and 205 s, so no scan finds the game
       // missing. Only the pid differs, 1234 before and 5678 after.
       clock.at(201s, [&] { game.stop(1234); });
       clock.at(203s, [&] { game.start("Wow.exe", 5678); });
     },
     400s,
     {"5 companion started (game running: false)", "100 client start detected (pid Some(1234))",
      "205 client start detected (pid Some(5678))"}},
    {"ExitNamesTheOldPid",
     [](auto&, auto& clock, auto& game) {
       clock.at(100s, [&] { game.start("Wow.exe", 1234); });
       // The process is already gone at the 300 s tick, so the pid in the text has to come from an
       // earlier scan.
       clock.at(298s, [&] { game.stop(1234); });
     },
     500s,
     {"5 companion started (game running: false)", "100 client start detected (pid Some(1234))",
      "300 client exit detected (was pid Some(1234))"}},
    {"ExitAfterAFailedScanHasNoOldPid",
     [](auto&, auto& clock, auto& game) {
       // For the tick at 100 s the game counts as running but without a pid, which is not taken
       // for a start. At 105 s the scan works again and finds no game, hence an exit with no pid
       // to name.
       clock.at(100s, [&] { game.snapshot_fails = true; });
       clock.at(105s, [&] { game.snapshot_fails = false; });
     },
     500s, {"5 companion started (game running: false)", "105 client exit detected (was pid None)"}},
    {"OtherProcessesAreNotTheGame",
     [](auto&, auto& clock, auto& game) {
       // One name adds a tail to the full name and the other shares its first letters, so a
       // comparison by prefix would wrongly report a start.
       clock.at(100s, [&] { game.start("Wow.exe.bak", 1); });
       clock.at(100s, [&] { game.start("WowError.exe", 2); });
     },
     500s, {"5 companion started (game running: false)"}},
    {"PeriodicEveryHourWithoutGame", [](auto&, auto&, auto&) {}, 10805s,
     {"5 companion started (game running: false)", "3605 periodic (game running: false)",
      "7205 periodic (game running: false)", "10805 periodic (game running: false)"}},
    {"PeriodicEveryTenMinutesWithGame", [](auto&, auto&, auto& game) { game.start("Wow.exe", 7); }, 1900s,
     {"5 companion started (game running: true)", "605 periodic (game running: true)",
      "1205 periodic (game running: true)", "1805 periodic (game running: true)"}},
    {"PeriodicIsMeasuredFromTheStartOfALongSync",
     [](auto& test, auto&, auto&) { test.sync_.takes = 100s; }, 3700s,
     {"5 companion started (game running: false)", "3605 periodic (game running: false)"}},
    {"PendingInboxRetriesAtMostOncePerMinute",
     [](auto& test, auto& clock, auto&) {
       // The flag is seen at 1000 s and retried at 1060 s and 1120 s. It is cleared at 1150 s, so
       // the retry due at 1180 s does not happen.
       clock.at(1000s, [&] { test.set_pref("pendingInbox", true); });
       clock.at(1150s, [&] { test.set_pref("pendingInbox", false); });
     },
     1500s,
     {"5 companion started (game running: false)", "1000 pending inbox retry", "1060 pending inbox retry",
      "1120 pending inbox retry"}},
    {"GameStartedDuringPauseIsAStartWhenResumed",
     [](auto& test, auto& clock, auto& game) {
       // Nothing is observed during the pause. At 300 s the scan is compared with the last one
       // before it, which had no game, so pid 99 is new.
       clock.at(100s, [&] { test.set_pref("paused", true); });
       clock.at(200s, [&] { game.start("Wow.exe", 99); });
       clock.at(300s, [&] { test.set_pref("paused", false); });
     },
     400s, {"5 companion started (game running: false)", "300 client start detected (pid Some(99))"}},
    {"GameExitedDuringPauseIsAnExitWhenResumed",
     [](auto& test, auto& clock, auto& game) {
       // The mirror case: the last scan before the pause had pid 99, and the first one after it
       // finds nothing.
       game.start("Wow.exe", 99);
       clock.at(100s, [&] { test.set_pref("autoSync", false); });
       clock.at(200s, [&] { game.stop(99); });
       clock.at(300s, [&] { test.set_pref("autoSync", true); });
     },
     400s, {"5 companion started (game running: true)", "300 client exit detected (was pid Some(99))"}},
    // The window that signs in runs the first sync itself: the scheduler
    // starts its periods there instead of syncing beside it.
    {"SignInAfterStartStartsThePeriods",
     [](auto& test, auto& clock, auto&) {
       // Signed out at 5 s, so there is no start sync. The sign-in is noticed at the 1005 s tick,
       // and 1005 + 3600 = 4605.
       test.state_.set_tokens(std::nullopt);
       clock.at(1002s, [&] { test.state_.set_tokens(zw::Tokens{.access_token = "a"}); });
     },
     4700s, {"4605 periodic (game running: false)"}},
    {"SignInAgainStartsThePeriodsAgain",
     [](auto& test, auto& clock, auto& game) {
       // Unlike after a pause, a game started while signed out is not reported as a start on
       // return. It only shortens the period to ten minutes: 4000 + 600 = 4600.
       clock.at(100s, [&] { test.state_.set_tokens(std::nullopt); });
       clock.at(200s, [&] { game.start("Wow.exe", 12); });
       clock.at(4000s, [&] { test.state_.set_tokens(zw::Tokens{.access_token = "a"}); });
     },
     4700s, {"5 companion started (game running: false)", "4600 periodic (game running: true)"}},
    {"StartOutranksEveryOtherTrigger",
     [](auto& test, auto&, auto& game) {
       // Two triggers are ready at the first tick, and the end at 5 s lets just that tick run, so
       // the one entry shows which wins.
       test.set_pref("pendingInbox", true);
       game.start("Wow.exe", 5);
     },
     5s, {"5 companion started (game running: true)"}},
    {"ClientStartOutranksSavedVariablesChange",
     [](auto& test, auto& clock, auto& game) {
       // The write is seen by the check at 110 s and settles at 115 s, the same tick that first
       // sees the game started at 112 s. Both are due together and one sync covers them.
       clock.at(101s, [&] { test.write_sv(test.sv_file("_forever_", "ALPHA")); });
       clock.at(112s, [&] { game.start("Wow.exe", 8); });
     },
     200s,
     // The start sync also consumes the pending change.
     {"5 companion started (game running: false)", "115 client start detected (pid Some(8))"}},
    {"SavedVariablesChangeOutranksPeriodicOnTheSameTick",
     [](auto& test, auto& clock, auto&) {
       // Seen by the check at 3600 s; settled at 3605 s, when the hourly sync is due too.
       clock.at(3592s, [&] { test.write_sv(test.sv_file("_forever_", "ALPHA")); });
     },
     3700s,
     {"5 companion started (game running: false)", "3605 SavedVariables changed (/reload or logout)"}},
};

// The scenario name becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Scenarios, AutoSyncScenario, ::testing::ValuesIn(kScenarios),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// Wherever a /reload falls between the ticks and the 10-second checks, one
// sync follows 5 to 15 seconds after it.
TEST_F(AutoSyncTest, SavedVariablesRewriteSyncsOnceWithinFiveToFifteenSeconds) {
  std::vector<Ms> writes;
  // Steps of 20.7 s move each write 0.7 s further into the 10-second check cycle, from 0 up to 9.8
  // s for the last one. The gaps stay longer than the 15 s limit, so each write gets its own sync.
  for (int i = 0; i < 15; ++i) writes.push_back(1000s + 20s * i + 700ms * i);
  for (Ms at : writes) clock_.at(at, [this] { write_sv(sv_file("_forever_", "ALPHA")); });
  run_until(1320s);
  Syncs all = syncs();
  ASSERT_EQ(all.size(), writes.size() + 1) << ::testing::PrintToString(all);
  EXPECT_EQ(all[0], "5 companion started (game running: false)");
  // Entry 0 is the start sync, so write i belongs to sync i + 1. A write at 1000.7 s, for
  // instance, is seen at 1010 s and synced at 1015 s, 14.3 s later.
  for (std::size_t i = 0; i < writes.size(); ++i) {
    Ms delay = sync_.started[i + 1] - writes[i];
    EXPECT_TRUE(delay >= 5s && delay <= 15s) << "write at " << seconds_text(writes[i]) << ": " << all[i + 1];
    EXPECT_TRUE(all[i + 1].ends_with(" SavedVariables changed (/reload or logout)")) << all[i + 1];
  }
}

TEST_F(AutoSyncTest, EveryAccountsFileIsWatchedForItsNewestWrite) {
  fs::path alpha = sv_file("_forever_", "ALPHA"), beta = sv_file("_forever_", "BETA");
  clock_.at(50s, [&] { fs::remove(alpha); });
  // BETA had no file at the earlier listings, so this write waits for the one at 600 s and syncs
  // at 605 s. The next write, at 800 s, meets a file already watched and needs only 5 s.
  clock_.at(400s, [&] { write_sv(beta); });
  clock_.at(800s, [&] { write_sv(beta); });
  clock_.at(850s, [&] { write_sv(alpha); });
  // ALPHA held the newest write, so the newest time now falls back to BETA's. A test for "newer
  // than before" would miss this; the times must be compared for any difference.
  clock_.at(1000s, [&] { fs::remove(alpha); });
  run_until(1100s);
  // No readable file is no change; BETA and the new ALPHA join at the next
  // 5-minute listing; removing the newest file moves the newest write back,
  // which is a change too.
  EXPECT_EQ(syncs(), (Syncs{"5 companion started (game running: false)",
                            "605 SavedVariables changed (/reload or logout)",
                            "805 SavedVariables changed (/reload or logout)",
                            "905 SavedVariables changed (/reload or logout)",
                            "1005 SavedVariables changed (/reload or logout)"}));
}

TEST_F(AutoSyncTest, ClientAddedWhileRunningIsWatchedWithinFiveMinutes) {
  fs::path added_sv = sv_file("_classic_beta_", "GAMMA");
  // The process is noticed at the next tick, 1005 s, but the file written at 1100 s is first
  // watched from the listing at 1200 s and syncs at 1205 s.
  clock_.at(1002s, [&] {
    game_.clients.push_back({"WowClassic.exe", {added_sv}});
    game_.start("WowClassic.exe", 77);
  });
  clock_.at(1100s, [&] { write_sv(added_sv); });
  run_until(1300s);
  EXPECT_EQ(syncs(), (Syncs{"5 companion started (game running: false)",
                            "1005 client start detected (pid Some(77))",
                            "1205 SavedVariables changed (/reload or logout)"}));
}

TEST_F(AutoSyncTest, FailingProcessScanLogsEveryTickAndSyncsEveryTenMinutes) {
  game_.snapshot_fails = true;
  run_until(1300s);
  // Ticks run from 5 s to 1300 s inclusive, which makes 1300 / 5 = 260 log lines. Counting as
  // running also selects the ten-minute period.
  std::vector<std::string> messages = log_messages();
  EXPECT_EQ(std::count(messages.begin(), messages.end(), "detection failed; treating the client as running"),
            1300 / 5);
  EXPECT_EQ(syncs(), (Syncs{"5 companion started (game running: true)", "605 periodic (game running: true)",
                            "1205 periodic (game running: true)"}));
}

// The real detection and process list, with a list that cannot be taken: the
// client counts as running and every tick says so in companion.log.
TEST_F(AutoSyncTest, FailingRealProcessListIsLoggedAndCountsAsRunning) {
  // With HOME and WINEPREFIX both inside the temporary folder, the real detection finds the client
  // written below and no game installed on this machine.
  zwtest::EnvScope home("HOME", (dir_ / "home").string());
  zwtest::EnvScope prefix("WINEPREFIX", (dir_ / "prefix").string());
  zwtest::write_file(dir_ / "prefix/drive_c/Program Files/World of Warcraft/_forever_/Wow.exe", "MZ");
  // The process root is shared by the whole test program, so it must be set back to /proc below.
  // Put nothing between the two calls that can leave the function early, such as an ASSERT.
  zw::set_process_root_for_tests(dir_ / "no-proc");
  zw::SystemClientWatch system;
  clock_.stop_at(10s);
  zw::AutoSyncScheduler(state_, clock_, system, sync_).run();
  zw::set_process_root_for_tests("/proc");
  // Two ticks run, at 5 s and 10 s. In the first, the failed scan is logged before the sync it
  // leads to.
  EXPECT_EQ(log_messages(), (std::vector<std::string>{"detection failed; treating the client as running",
                                                      "syncing: companion started (game running: true)",
                                                      "detection failed; treating the client as running"}));
}

// Paused, switched off or signed out: whatever the game does, nothing is
// observed, logged or synced.
TEST_F(AutoSyncTest, IdleTicksObserveAndLogNothing) {
  const std::function<void()> idle_reasons[] = {
      [this] { set_pref("paused", true); },
      [this] { set_pref("autoSync", false); },
      [this] { state_.set_tokens(std::nullopt); },
  };
  for (const auto& make_idle : idle_reasons) {
    // Each reason gets a fresh folder, clock and game, so a log line or a preference from one
    // cannot affect the next.
    zwtest::TempDir appdata;
    zwtest::EnvScope scope("APPDATA", appdata.path().string());
    zw::prefs_reset_for_tests();
    // state_ is shared by all rounds, so it is signed in again here. make_idle has to come later,
    // or this line would undo the signed-out case and the reset above the other two.
    state_.set_tokens(zw::Tokens{.access_token = "a"});
    FakeClock clock;
    FakeGame game;
    game.clients = game_.clients;
    RecordingSync sync(clock);
    make_idle();
    clock.at(100s, [&] { game.snapshot_fails = true; });
    clock.at(200s, [&] { game.snapshot_fails = false; });
    clock.at(300s, [&] { game.start("Wow.exe", 3); });
    clock.at(400s, [&] { write_sv(sv_file("_forever_", "ALPHA")); });
    clock.at(5000s, [&] { game.stop(3); });
    // Long enough for two hourly periods, which would fall due at 3605 s and 7205 s.
    clock.stop_at(7300s);
    zw::AutoSyncScheduler scheduler(state_, clock, game, sync);
    int detections_at_start_up = 0;
    // Runs during the first sleep, after any detection the scheduler does before its loop. The
    // count must not grow from then on.
    clock.at(1ms, [&] { detections_at_start_up = game.detections; });
    scheduler.run();
    EXPECT_TRUE(sync.started.empty());
    EXPECT_EQ(game.detections, detections_at_start_up);
    EXPECT_FALSE(fs::exists(appdata / "ZestwickCompanion" / "companion.log"));
  }
}

}  // namespace
