/*
 * Checks how zw::CommandChannel turns a JSON message into a command call and gives the outcome to
 * an answer callback. Immediate commands answer inside handle() on the calling thread; background
 * ones run on a WorkerPool and post their answer to the main queue, so a test must drain that
 * queue before it can see them. Some tests use the real command table with temp folders, others
 * pass small dispatch and kind lambdas to control timing and errors. One test fixes the text of
 * answers and page events.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "app/command_channel.hpp"
#include "app/main_queue.hpp"
#include "app/prefs.hpp"
#include "app/worker_pool.hpp"
#include "common/build_config.hpp"
#include "support/helpers.hpp"
#include "sync/state.hpp"

using zw::Json;
using namespace std::chrono_literals;

namespace {

// The main thread's queue, drained by the test thread, which plays the main thread.
class TestMainQueue final : public zw::MainQueue {
 public:
  // Workers call this while the test thread drains, hence the lock around the vector.
  void post(std::function<void()> task) override {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  // Runs what was posted so far; answers how many tasks ran.
  int drain() {
    // The tasks are swapped out under the lock and run after it is released. A task that posts
    // again would otherwise lock a non-recursive mutex twice; as it is, its new task waits for the
    // next drain.
    std::vector<std::function<void()>> tasks;
    {
      std::lock_guard lock(mutex_);
      tasks.swap(tasks_);
    }
    for (auto& t : tasks) t();
    return static_cast<int>(tasks.size());
  }
  // Drains until `done` holds or two seconds pass.
  bool drain_until(const std::function<bool()>& done) {
    // The time limit turns an answer that never comes into a false result, so the test fails
    // instead of hanging. The condition is tested after each drain, on the test thread.
    for (auto end = std::chrono::steady_clock::now() + 2s; std::chrono::steady_clock::now() < end;) {
      drain();
      if (done()) return true;
      std::this_thread::sleep_for(1ms);
    }
    return false;
  }

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> tasks_;
};

struct NoEvents final : zw::EventSink {
  void emit(std::string_view, const Json&) override {}
};

// What one call got back, and on which thread.
struct Answers {
  std::vector<zw::Result<Json>> got;
  std::vector<std::thread::id> threads;
  // The callback captures this, so the Answers object must stay in place until its last answer has
  // arrived. The two vectors grow in step and without a lock, which holds only while answers come
  // on the test thread; the tests compare the recorded ids to prove that.
  zw::CommandChannel::Answer collect() {
    return [this](const zw::Result<Json>& r) {
      got.push_back(r);
      threads.push_back(std::this_thread::get_id());
    };
  }
};

Json call(const std::string& command, Json args = Json::object()) {
  return Json{{"command", command}, {"args", std::move(args)}};
}

// The channel in front of the real command table, with folders of its own.
class ChannelWithRealCommands : public ::testing::Test {
 protected:
  void SetUp() override { zw::prefs_reset_for_tests(); }
  void TearDown() override { zw::prefs_reset_for_tests(); }

  zwtest::TempDir dir;
  zwtest::EnvScope appdata{"APPDATA", dir.path().string()};
  zwtest::EnvScope config{"XDG_CONFIG_HOME", (dir / "config").string()};
  zw::CompanionState state;
  NoEvents events;
  zw::AppContext ctx{state, events};
  TestMainQueue main;
  zw::WorkerPool pool{1};  // joined before the queue it posts to goes
  // Declared last, so it is built after the context, pool and queue it is given and destroyed
  // before them.
  zw::CommandChannel channel{ctx, pool, main};
};

}  // namespace

TEST_F(ChannelWithRealCommands, MalformedMessagesUnknownCommandsAndBadArgumentsGetFailureAnswers) {

  // error_start is compared as a prefix, since the text after "invalid arguments for ..." is not
  // fixed here. An empty command name is still a string, so it passes the shape check and fails as
  // unknown, while 7 or null in its place is malformed.
  struct Case {
    const char* message;
    const char* error_start;
  } cases[] = {
      {"null", "malformed command message"},
      {"42", "malformed command message"},
      {R"("get_status")", "malformed command message"},
      {R"(["get_status"])", "malformed command message"},
      {R"({})", "malformed command message"},
      {R"({"command":7})", "malformed command message"},
      {R"({"command":null,"args":{}})", "malformed command message"},
      {R"({"command":"get_status","args":[1]})", "malformed command message"},
      {R"({"command":"get_status","args":"x"})", "malformed command message"},
      {R"({"command":"launch_missiles"})", "unknown command: launch_missiles"},
      {R"({"command":"GET_STATUS"})", "unknown command: GET_STATUS"},
      {R"({"command":""})", "unknown command: "},
      {R"({"command":"set_autostart","args":{"enabled":"yes"}})", "invalid arguments for set_autostart"},
      {R"({"command":"set_autostart"})", "invalid arguments for set_autostart"},
      {R"({"command":"set_update_available","args":{"version":[]}})", "invalid arguments for set_update_available"},
  };
  for (const auto& c : cases) {
    Answers answers;
    channel.handle(Json::parse(c.message), answers.collect());
    // The answer is counted without draining first, so each failure must have been given before
    // handle() returned.
    ASSERT_EQ(answers.got.size(), 1u) << c.message;
    ASSERT_FALSE(answers.got[0]) << c.message;
    EXPECT_TRUE(answers.got[0].error().starts_with(c.error_start)) << c.message << ": " << answers.got[0].error();
  }
  // Nothing was queued either, so no second answer can follow later.
  EXPECT_EQ(main.drain(), 0);
}

TEST_F(ChannelWithRealCommands, ImmediateCommandsAnswerAtOnceOnTheCallingThread) {
  std::vector<std::string> trace;
  channel.set_trace([&](const std::string& line) { trace.push_back(line); });

  Answers answers;
  // This call comes first because the get_status answer below must already show paused as true.
  channel.handle(call("set_prefs", {{"fields", {{"paused", true}}}}), answers.collect());
  channel.handle(Json{{"command", "get_status"}}, answers.collect());  // no args at all
  // Null args are accepted like absent ones, whereas an array or a string is refused as malformed.
  channel.handle(Json{{"command", "app_version"}, {"args", nullptr}}, answers.collect());
  channel.handle(call("nope"), answers.collect());
  ASSERT_EQ(answers.got.size(), 4u);
  EXPECT_EQ(*answers.got[0], Json::parse(R"({"paused":true})"));
  EXPECT_EQ(answers.got[1]->at("prefs"), Json::parse(R"({"paused":true})"));
  EXPECT_EQ(*answers.got[2], Json(zw::build::kVersion));
  for (auto id : answers.threads) EXPECT_EQ(id, std::this_thread::get_id());
  EXPECT_EQ(main.drain(), 0);
  // The trace names each call and its outcome, never the value.
  EXPECT_EQ(trace, (std::vector<std::string>{"command set_prefs ok", "command get_status ok", "command app_version ok",
                                              "command nope failed: unknown command: nope"}));
}

TEST(CommandChannel, BackgroundCommandsRunOnThePoolAndAnswerOnTheMainThread) {
  TestMainQueue main;
  // Two workers are needed: with one, the second slow command could not start before the release
  // and running would stay at 1.
  zw::WorkerPool pool(2);
  std::promise<void> release_promise;
  // Shared, because both workers wait on the same release.
  std::shared_future<void> release = release_promise.get_future().share();
  std::atomic<int> running{0};
  std::mutex worker_mutex;
  std::vector<std::thread::id> worker_threads;
  auto kind_of = [](std::string_view name) -> std::optional<zw::CommandKind> {
    if (name == "slow") return zw::CommandKind::background;
    if (name == "quick") return zw::CommandKind::immediate;
    return std::nullopt;
  };
  auto dispatch = [&](std::string_view name, const Json& args) -> zw::Result<Json> {
    if (name == "slow") {
      {
        std::lock_guard lock(worker_mutex);
        worker_threads.push_back(std::this_thread::get_id());
      }
      ++running;
      release.wait();
      // The args decide success or failure, not the order of arrival, so the workers may finish
      // either way round.
      if (args.contains("fail")) return zw::fail("slow failed");
      return args.at("n");
    }
    return Json("quick");
  };
  zw::CommandChannel channel(dispatch, kind_of, pool, main);

  Answers answers;
  channel.handle(call("slow", {{"n", 1}}), answers.collect());
  channel.handle(call("slow", {{"n", 2}, {"fail", true}}), answers.collect());
  // Both run at once on the workers while the main thread takes further calls.
  for (auto end = std::chrono::steady_clock::now() + 2s; running < 2 && std::chrono::steady_clock::now() < end;) {
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(running.load(), 2);
  channel.handle(call("quick"), answers.collect());
  // Both slow commands are still blocked here, so the single answer must be the quick one. That
  // fixes index 0 for the checks below.
  ASSERT_EQ(answers.got.size(), 1u);
  EXPECT_EQ(*answers.got[0], Json("quick"));

  release_promise.set_value();
  // The background answers arrive only through the main thread's queue.
  ASSERT_TRUE(main.drain_until([&] { return answers.got.size() == 3; }));
  // The two background answers can arrive in either order, so they are sorted by outcome instead
  // of being checked by index.
  std::vector<Json> values;
  std::vector<std::string> errors;
  for (std::size_t i = 1; i < 3; ++i) {
    if (answers.got[i]) {
      values.push_back(*answers.got[i]);
    } else {
      errors.push_back(answers.got[i].error());
    }
  }
  EXPECT_EQ(values, std::vector<Json>{Json(1)});
  EXPECT_EQ(errors, std::vector<std::string>{"slow failed"});
  for (auto id : answers.threads) EXPECT_EQ(id, std::this_thread::get_id());
  // worker_threads is read without its mutex: both entries were added before the answers that have
  // just been drained.
  for (auto id : worker_threads) EXPECT_NE(id, std::this_thread::get_id());
}

TEST(CommandChannel, ACommandThatThrowsAnswersWithAFailureInsteadOfEndingTheProgram) {
  TestMainQueue main;
  zw::WorkerPool pool(1);
  auto kind_of = [](std::string_view name) -> std::optional<zw::CommandKind> {
    // Only bg goes to the pool, so the test covers a throw on the calling thread as well as one on
    // a worker.
    return name == "bg" ? zw::CommandKind::background : zw::CommandKind::immediate;
  };
  auto dispatch = [](std::string_view name, const Json&) -> zw::Result<Json> {
    // An int is not a std::exception and carries no message, so the expected answer names the
    // command but gives no cause.
    if (name == "odd") throw 7;
    throw std::runtime_error("boom");
  };
  zw::CommandChannel channel(dispatch, kind_of, pool, main);
  Answers answers;
  channel.handle(call("fg"), answers.collect());
  channel.handle(call("odd"), answers.collect());
  channel.handle(call("bg"), answers.collect());
  ASSERT_TRUE(main.drain_until([&] { return answers.got.size() == 3; }));
  // The indexes are fixed: fg and odd answer inside handle(), and bg can only follow once the
  // queue is drained.
  EXPECT_EQ(answers.got[0], zw::Result<Json>(zw::fail("command fg failed: boom")));
  EXPECT_EQ(answers.got[1], zw::Result<Json>(zw::fail("command odd failed")));
  EXPECT_EQ(answers.got[2], zw::Result<Json>(zw::fail("command bg failed: boom")));
}

TEST(CommandChannel, AnswersAndEventsInThePageFormat) {
  EXPECT_EQ(zw::to_json_text(zw::answer_envelope(Json::parse(R"({"b":1,"a":[true]})"))),
            R"({"ok":true,"value":{"a":[true],"b":1}})");
  // A null value is still a success, and its value key stays in the envelope. A failure carries
  // error in place of value.
  EXPECT_EQ(zw::to_json_text(zw::answer_envelope(Json())), R"({"ok":true,"value":null})");
  EXPECT_EQ(zw::to_json_text(zw::answer_envelope(zw::fail("a sync is already running"))),
            R"({"error":"a sync is already running","ok":false})");
  // The && guard makes the script do nothing on a page that has not defined the handler.
  EXPECT_EQ(zw::page_event_script("prefs-changed", Json()),
            R"(window.__zestwickEvent&&window.__zestwickEvent("prefs-changed",null);)");
  // Payload text is JSON, so quotes and script-ending sequences stay inside strings.
  EXPECT_EQ(zw::page_event_script("sync-state", Json{{"error", "\");alert(1);//</script>"}}),
            R"(window.__zestwickEvent&&window.__zestwickEvent("sync-state",{"error":"\");alert(1);//</script>"});)");
}

TEST_F(ChannelWithRealCommands, AddedCommandsAreAnsweredBeforeTheDispatchersOthersStillReachIt) {
  std::vector<std::string> ran;
  // First written on the test thread for get_status, then on the worker for update_check. It is
  // read only after that second answer has been drained, so it needs no lock.
  channel.add_commands(
      [&](std::string_view name, const Json&) -> zw::Result<Json> {
        ran.emplace_back(name);
        return Json("shell");
      },
      [](std::string_view name) -> std::optional<zw::CommandKind> {
        if (name == "update_check") return zw::CommandKind::background;
        if (name == "get_status") return zw::CommandKind::immediate;  // shadows the dispatcher's
        return std::nullopt;
      });
  Answers answers;
  channel.handle(call("get_status"), answers.collect());
  channel.handle(call("update_check"), answers.collect());
  channel.handle(call("set_prefs", {{"fields", {{"paused", false}}}}), answers.collect());
  // This holds even if the worker has already finished, because its answer waits in the queue
  // until the drain. So set_prefs takes index 1 although it was called third.
  ASSERT_EQ(answers.got.size(), 2u) << "the background command answers later, on the main thread";
  ASSERT_TRUE(main.drain_until([&] { return answers.got.size() == 3; }));
  EXPECT_EQ(*answers.got[0], Json("shell"));
  EXPECT_TRUE(answers.got[1].has_value()) << "set_prefs went to the dispatcher";
  EXPECT_EQ(*answers.got[2], Json("shell"));
  // set_prefs is missing from this list, which shows that a name without an added kind passes the
  // added handler by.
  EXPECT_EQ(ran, (std::vector<std::string>{"get_status", "update_check"}));
}
