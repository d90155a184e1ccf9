// The sign-in listener's waits: 10 s for a silent connection, 180 s in all,
// both run shortened (the defaults are checked as values).
#include <gtest/gtest.h>

#include "pairing_support.hpp"
#include "sync/auth/loopback_listener.hpp"

using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

// A connection that sends nothing gets its 404 once its read limit has
// passed, and the wait for the browser goes on. (That it never holds up
// another connection meanwhile is tested without waiting.)
TEST(CallbackWaits, SilentConnectionIsDroppedAfterItsReadLimitAndTheCallbackStillComes) {
  const std::chrono::milliseconds read_wait = 400ms;
  auto w = zwtest::start_callback_wait("st4te", zw::kBrowserLoginWait, read_wait);
  auto connected = Clock::now();
  zwtest::RawClient silent(w.port);
  ASSERT_TRUE(silent.connected());
  EXPECT_EQ(silent.read_all(15000), zwtest::kNotFoundAnswer);
  EXPECT_GE(Clock::now() - connected, read_wait);
  std::string answer = zwtest::raw_exchange(w.port, "GET /callback?code=c&state=st4te HTTP/1.1\r\n\r\n");
  EXPECT_TRUE(answer.starts_with("HTTP/1.1 200 OK\r\n")) << answer;
  auto code = w.result.get();
  ASSERT_TRUE(code) << code.error();
  EXPECT_EQ(*code, "c");
}

TEST(CallbackWaits, DefaultLimits) {
  EXPECT_EQ(zw::kBrowserLoginWait, 180s);
  EXPECT_EQ(zw::kCallbackReadWait, 10s);
}

// The whole wait, shortened: stray requests neither end it nor hold it open.
TEST(CallbackWaits, GivesUpAtTheDeadlineHoweverManyStrayRequests) {
  const std::chrono::milliseconds wait = 1500ms;
  auto start = Clock::now();
  auto w = zwtest::start_callback_wait("st4te", wait);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(zwtest::raw_exchange(w.port, "GET /callback?state=wrong HTTP/1.1\r\n\r\n"), zwtest::kNotFoundAnswer);
  }
  auto code = w.result.get();
  ASSERT_FALSE(code);
  EXPECT_EQ(code.error(), "timed out waiting for the browser login");
  EXPECT_GE(Clock::now() - start, wait);
  EXPECT_TRUE(zwtest::connection_refused(w.port));
}
