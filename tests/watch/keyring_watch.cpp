// zestwick-cli watch as a real process, signed in against the guild stand-in
// through the private session's Secret Service.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/autosync_start.hpp"
#include "app/prefs.hpp"
#include "app/status.hpp"
#include "common/json.hpp"
#include "common/paths.hpp"
#include "common/time.hpp"
#include "notify/session_bus.hpp"
#include "support/guild_devserver.hpp"
#include "support/helpers.hpp"
#include "sync/auth/credentials.hpp"
#include "sync/auth/token_response.hpp"
#include "sync/state.hpp"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const std::string kStartLine = "zestwick-cli: auto-sync started; SIGINT or SIGTERM stops it";

// `zestwick-cli watch` with its standard error read line by line.
class WatchProcess {
 public:
  explicit WatchProcess(const std::map<std::string, std::optional<std::string>>& env) {
    int err[2];
    if (::pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      ::dup2(err[1], STDERR_FILENO);
      for (const auto& [name, value] : env) {
        value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
      }
      std::string cli = zwtest::cli_path();
      char* argv[] = {cli.data(), const_cast<char*>("watch"), nullptr};
      ::execv(argv[0], argv);
      ::_exit(127);
    }
    ::close(err[1]);
    err_ = err[0];
  }

  ~WatchProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (err_ >= 0) ::close(err_);
  }

  // The next line on standard error, or none at the deadline or the end.
  std::optional<std::string> next_line(std::chrono::steady_clock::time_point deadline) {
    while (true) {
      if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
        std::string line = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        lines_.push_back(line);
        return line;
      }
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd pfd{err_, POLLIN, 0};
      if (left <= 0ms || ::poll(&pfd, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
      char buf[4096];
      ssize_t n = ::read(err_, buf, sizeof buf);
      if (n <= 0) return std::nullopt;
      buffer_.append(buf, static_cast<std::size_t>(n));
    }
  }

  // Sends `signal_number` and answers the exit code (-1 when killed by a signal).
  int stop(int signal_number) {
    ::kill(pid_, signal_number);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  int pid() const { return pid_; }

  std::string transcript() const {
    std::string out;
    for (const auto& l : lines_) out += l + '\n';
    return out + buffer_;
  }

 private:
  int pid_ = -1;
  int err_ = -1;
  std::string buffer_;
  std::vector<std::string> lines_;
};

class WatchTest : public ::testing::Test {
 protected:
  // The credential entry is the private session's own; a user's keyring is
  // never written or cleared.
  void SetUp() override {
    if (zw::env_text("ZW_PRIVATE_SESSION").empty()) GTEST_SKIP() << "runs only inside scripts/session";
    zw::delete_tokens();
  }
  void TearDown() override {
    if (!zw::env_text("ZW_PRIVATE_SESSION").empty()) zw::delete_tokens();
  }

  void sign_in() {
    auto tokens = zw::tokens_from_response(guild_.control("POST", "session"), zw::TokenResponseKind::login);
    ASSERT_TRUE(tokens) << tokens.error();
    ASSERT_TRUE(zw::save_tokens(*tokens));
  }

  std::map<std::string, std::optional<std::string>> env() const {
    return {{"APPDATA", dir_.path().string()},       {"HOME", (dir_ / "home").string()},
            {"XDG_CONFIG_HOME", (dir_ / "xdg").string()}, {"WINEPREFIX", (dir_ / "prefix").string()},
            {"ZESTWICK_BASE_URL", guild_.url()}};
  }

  fs::path log_path() const { return dir_ / "ZestwickCompanion" / "companion.log"; }

  zwtest::TempDir dir_;
  zwtest::GuildDevServer guild_;
};

}  // namespace

TEST_F(WatchTest, SignedInItSyncsAtTheFirstTickAndStopsOnSigterm) {
  // A client in the Wine prefix holding the demo captures of two accounts.
  fs::path client = dir_ / "prefix/drive_c/Program Files (x86)/World of Warcraft/_forever_";
  fs::create_directories(client);
  fs::copy(fs::path(ZW_SOURCE_DIR) / "tools/demo/_forever_", client, fs::copy_options::recursive);
  zwtest::write_file(client / "Wow.exe", "MZ");
  sign_in();

  zw::Timestamp started = zw::now_utc();
  WatchProcess watch(env());
  auto deadline = std::chrono::steady_clock::now() + 60s;
  std::vector<std::string> events;
  while (auto line = watch.next_line(deadline)) {
    if (line->starts_with("event ")) events.push_back(*line);
    if (line->starts_with("event sync-state ")) break;
  }
  ASSERT_EQ(events.size(), 2u) << watch.transcript();
  EXPECT_EQ(events[0], "event sync-started null");
  auto state = zw::parse_json(events[1].substr(std::strlen("event sync-state ")));
  ASSERT_TRUE(state) << events[1];
  EXPECT_EQ((*state)["ok"], true) << events[1];

  const std::string whole = zwtest::read_file(log_path());
  // The sync's new assignments are announced after it: one more line, saying
  // whether the session's notification service showed them.
  const std::string log = whole.substr(0, whole.find('\n') + 1);
  const std::string notice = whole.substr(log.size());
  EXPECT_TRUE(notice.find(" notification not shown: ") != std::string::npos ||
              notice.find(" notified: ") != std::string::npos) << whole;
  EXPECT_EQ(std::count(notice.begin(), notice.end(), '\n'), 1) << whole;
  // Whether a game runs is read from the machine's process list, where a
  // test running beside this one may hold a process of the game's name.
  std::string message = " syncing: companion started (game running: false)\n";
  if (!log.ends_with(message)) message = " syncing: companion started (game running: true)\n";
  ASSERT_TRUE(log.ends_with(message)) << log;
  EXPECT_EQ(log.find('\n'), log.size() - 1) << log;
  auto logged_at = zw::parse_rfc3339(log.substr(0, log.size() - message.size()));
  ASSERT_TRUE(logged_at) << log;
  EXPECT_TRUE(*logged_at - started >= 5s);  // the first tick follows a 5-second sleep

  int uploads = 0;
  for (const auto& r : guild_.control("GET", "requests")) {
    uploads += r["method"] == "POST" && r["path"] == "/api/companion/sync" && r["status"] == 200;
  }
  EXPECT_EQ(uploads, 1);

  EXPECT_EQ(watch.stop(SIGTERM), 0) << watch.transcript();
}

// The first sync brings the stand-in's assignments; its notification goes out
// before the sync-state event, so the service's record is complete after it.
TEST_F(WatchTest, NotifiesNewAssignmentsUnlessSwitchedOff) {
  fs::path client = dir_ / "prefix/drive_c/Program Files (x86)/World of Warcraft/_forever_";
  fs::create_directories(client);
  fs::copy(fs::path(ZW_SOURCE_DIR) / "tools/demo/_forever_", client, fs::copy_options::recursive);
  zwtest::write_file(client / "Wow.exe", "MZ");
  sign_in();
  zwtest::NotificationStandin service(dir_ / "notifications.jsonl");
  ASSERT_TRUE(service.ready());

  struct Case {
    const char* config;
    bool notified;
  } cases[] = {{R"({"notify":false})", false}, {"{}", true}};
  for (const Case& c : cases) {
    fs::remove_all(dir_ / "ZestwickCompanion");
    zwtest::write_file(dir_ / "ZestwickCompanion/config.json", c.config);
    WatchProcess watch(env());
    const int pid = watch.pid();
    auto deadline = std::chrono::steady_clock::now() + 60s;
    while (auto line = watch.next_line(deadline)) {
      if (line->starts_with("event sync-state ")) break;
    }
    ASSERT_EQ(watch.stop(SIGTERM), 0) << watch.transcript();
    ASSERT_NE(watch.transcript().find("event sync-state {\"assignments\""), std::string::npos) << watch.transcript();
    // Only this watch's calls: the desktop program's tests may share the bus.
    const auto bodies = service.bodies(pid);
    if (!c.notified) {
      EXPECT_TRUE(bodies.empty()) << c.config;
      EXPECT_TRUE(fs::exists(dir_ / "ZestwickCompanion/notified.json"));
      continue;
    }
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_TRUE(bodies[0].ends_with(" new assignment updates \u2014 /reload in game to see them")) << bodies[0];
  }
}

TEST_F(WatchTest, SigintBeforeTheFirstTickStopsWithoutSyncing) {
  sign_in();
  WatchProcess watch(env());
  auto line = watch.next_line(std::chrono::steady_clock::now() + 30s);
  ASSERT_EQ(line, kStartLine) << watch.transcript();
  EXPECT_EQ(watch.stop(SIGINT), 0) << watch.transcript();
  EXPECT_EQ(watch.transcript(), kStartLine + "\n");
  EXPECT_FALSE(fs::exists(log_path()));
}

TEST_F(WatchTest, SignedOutItFailsAtOnce) {
  auto r = zwtest::run_process({zwtest::cli_path(), "watch"}, env());
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "not paired\n");
  EXPECT_FALSE(fs::exists(log_path()));
}

namespace {

class NoEvents final : public zw::EventSink {
 public:
  void emit(std::string_view, const zw::Json&) override {}
};

// A clock whose waits return at once; it stops after `ticks` of them.
class QuickClock final : public zw::TickClock {
 public:
  explicit QuickClock(int ticks) : left_(ticks) {}
  zw::MonotonicInstant now() override { return zw::MonotonicInstant{} + elapsed_; }
  bool sleep_for(zw::MonotonicDuration duration) override {
    elapsed_ += duration;
    return left_-- > 0;
  }

 private:
  int left_;
  zw::MonotonicDuration elapsed_{};
};

}  // namespace

// One scheduler per config folder: a second watch names the one that syncs
// and exits 1; once that one has stopped, a watch starts again.
TEST_F(WatchTest, ASecondWatchNamesTheOneThatSyncsAndExits) {
  sign_in();
  WatchProcess first(env());
  ASSERT_EQ(first.next_line(std::chrono::steady_clock::now() + 30s), kStartLine) << first.transcript();
  auto second = zwtest::run_process({zwtest::cli_path(), "watch"}, env());
  EXPECT_EQ(second.exit_code, 1);
  EXPECT_EQ(second.err,
            "zestwick-cli: auto-sync already runs in zestwick-cli watch (pid " + std::to_string(first.pid()) + ")\n");
  EXPECT_EQ(first.stop(SIGINT), 0) << first.transcript();

  WatchProcess third(env());
  EXPECT_EQ(third.next_line(std::chrono::steady_clock::now() + 30s), kStartLine) << third.transcript();
  EXPECT_EQ(third.stop(SIGINT), 0) << third.transcript();
}

// The desktop program beside a watch: its page hears who syncs, and its
// scheduler leaves the syncing to the watch until the watch stops.
TEST_F(WatchTest, TheDesktopProgramLeavesSyncingToARunningWatch) {
  sign_in();
  WatchProcess watch(env());
  ASSERT_EQ(watch.next_line(std::chrono::steady_clock::now() + 30s), kStartLine) << watch.transcript();

  zwtest::EnvScope appdata("APPDATA", dir_.path().string());
  zw::prefs_reset_for_tests();
  zw::CompanionState state;  // signed out: a scheduler that ran here would only tick
  NoEvents events;
  zw::AppContext ctx{state, events, nullptr};
  const zw::Json elsewhere{{"pid", watch.pid()}, {"program", "zestwick-cli watch"}};
  EXPECT_EQ(zw::get_status(ctx)["autoSyncElsewhere"], elsewhere);

  const std::string leaving =
      "auto-sync runs in zestwick-cli watch (pid " + std::to_string(watch.pid()) + "); leaving the syncing to it";
  QuickClock clock(3);
  zw::run_scheduler_when_free(ctx, clock, "zestwick-companion");
  auto log_lines = [&] {
    std::vector<std::string> out;
    std::istringstream in(zwtest::read_file(log_path()));
    for (std::string line; std::getline(in, line);) out.push_back(line.substr(line.find(' ') + 1));
    return out;
  };
  auto lines = log_lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), leaving), 1) << zwtest::read_file(log_path());

  EXPECT_EQ(watch.stop(SIGINT), 0) << watch.transcript();
  EXPECT_FALSE(zw::get_status(ctx).contains("autoSyncElsewhere"));
  QuickClock after(1);
  zw::run_scheduler_when_free(ctx, after, "zestwick-companion");
  lines = log_lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), leaving), 1) << zwtest::read_file(log_path());
  zw::prefs_reset_for_tests();
}
