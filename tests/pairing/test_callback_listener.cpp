// The loopback listener of sign-in, driven by raw sockets: only the callback
// with the exact state ends the wait; everything else gets the 404.
#include <gtest/gtest.h>

#include <future>

#include "pairing_support.hpp"
#include "sync/auth/loopback_listener.hpp"

using namespace std::chrono_literals;

namespace {

// Checks the sign-in listener from the outside, comparing whole answers byte for byte. Most tests
// start a wait with start_callback_wait, which gives them a port and a future, then send requests
// to that port and take the login code or the error text from the future. Because the first
// accepted callback ends the wait and closes the listener, stray requests have to be sent before
// it. The query parser and the choice of port are tested without a wait.
const std::string kSuccess =
    "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: 148\r\nConnection: close\r\n\r\n"
    "<!doctype html><html><body style=\"font-family:sans-serif\"><h2>Zestwick Companion</h2>"
    "<p>Login complete. You can close this window.</p></body></html>";

std::string get(const std::string& target) { return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"; }

}  // namespace

TEST(CallbackListener, BindsToLoopbackAtASystemChosenPort) {
  auto a = zw::LoopbackListener::open();
  auto b = zw::LoopbackListener::open();
  ASSERT_TRUE(a && b);
  EXPECT_GT(a->port().value(), 0);
  // Both listeners are open at the same time, so the system cannot hand out one port twice.
  EXPECT_NE(a->port().value(), b->port().value());
}

// Only the request line counts, so a query in a Referer header is ignored. The query starts at the
// first ?, a pair splits at its first =, and a repeated name keeps its last value. Values are
// percent-decoded but names are not, + stays +, a malformed escape such as %zz stays as written,
// and decoded bytes that are not UTF-8 become U+FFFD.
TEST(CallbackListener, RequestQueryParsing) {
  struct Case {
    const char* request;
    std::map<std::string, std::string> query;
  } cases[] = {
      {"GET /callback?code=a%2Fb&state=xyz HTTP/1.1\r\n", {{"code", "a/b"}, {"state", "xyz"}}},
      {"GET /callback?code=a+b&x=%zz%4&y=100% HTTP/1.1", {{"code", "a+b"}, {"x", "%zz%4"}, {"y", "100%"}}},
      {"GET /callback?flag&state=a=b HTTP/1.1", {{"flag", ""}, {"state", "a=b"}}},
      {"GET /callback?state=one&state=two HTTP/1.1", {{"state", "two"}}},
      {"GET /callback?st%61te=x HTTP/1.1", {{"st%61te", "x"}}},
      {"GET /callback?s=%FF%c3%A9 HTTP/1.1", {{"s", "\xEF\xBF\xBD\xC3\xA9"}}},
      {"GET /callback?a=1?b=2 HTTP/1.1", {{"a", "1?b=2"}}},
      {"GET /callback HTTP/1.1\r\nReferer: http://x/?state=abc\r\n", {}},
      {"GET /callback?state=abc", {{"state", "abc"}}},
      {"garbage", {}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(zw::request_query(c.request), c.query) << c.request;
}

TEST(CallbackListener, FaviconFirstThenTheCallback) {
  auto w = zwtest::start_callback_wait("st4te");
  EXPECT_EQ(zwtest::raw_exchange(w.port, get("/favicon.ico")), zwtest::kNotFoundAnswer);
  // The headers are compared too: the two body literals in kSuccess are 85 and 63 bytes long,
  // which makes the Content-Length of 148, so a change to the page text must change that number as
  // well.
  EXPECT_EQ(zwtest::raw_exchange(w.port, get("/callback?code=the-code&state=st4te")), kSuccess);
  auto code = w.result.get();
  ASSERT_TRUE(code) << code.error();
  EXPECT_EQ(*code, "the-code");
  EXPECT_TRUE(zwtest::connection_refused(w.port));  // closed once the wait ended
}

TEST(CallbackListener, CallbackWithoutCodeStillShowsTheSuccessPage) {
  auto w = zwtest::start_callback_wait("st4te");
  // The matching state is enough to end the wait and show the page; the missing code is reported
  // only through the future.
  EXPECT_EQ(zwtest::raw_exchange(w.port, get("/callback?error=access_denied&state=st4te")), kSuccess);
  auto code = w.result.get();
  ASSERT_FALSE(code);
  EXPECT_EQ(code.error(), "no login code returned");
}

TEST(CallbackListener, OnlyTheExactStateIsAccepted) {
  // Letters of both cases, - and _ let the requests below differ from this state by case or by one
  // extra character. The accepted one sends %41b%2D_9%7a, where %41 is A, %2D is - and %7a is z.
  auto w = zwtest::start_callback_wait("Ab-_9z");
  for (const std::string target : {"/callback?code=c1", "/callback?code=c2&state=", "/callback?code=c3&state=ab-_9z",
                                   "/callback?code=c4&state=Ab-_9z0", "/callback?code=c5&state=Ab-_9z%20",
                                   "/other?code=c6&state=Ab-_9z", "/?code=c7&state=Ab-_9z"}) {
    EXPECT_EQ(zwtest::raw_exchange(w.port, get(target)), zwtest::kNotFoundAnswer) << target;
  }
  EXPECT_EQ(zwtest::raw_exchange(w.port, "POST /callback?code=c8&state=Ab-_9z HTTP/1.1\r\n\r\n"), zwtest::kNotFoundAnswer);
  // Percent-encoded, the state is compared after decoding.
  EXPECT_EQ(zwtest::raw_exchange(w.port, get("/callback?code=right&state=%41b%2D_9%7a")), kSuccess);
  auto code = w.result.get();
  ASSERT_TRUE(code) << code.error();
  EXPECT_EQ(*code, "right");
}

TEST(CallbackListener, GarbageEmptyAndFloodedConnectionsDoNotEndTheWait) {
  auto w = zwtest::start_callback_wait("st4te");
  // The length of 10 is needed because the first byte is NUL; without it the string would be
  // empty.
  EXPECT_EQ(zwtest::raw_exchange(w.port, std::string("\x00\xff\xfe\x16\x03\x01\r\n\r\n", 10)), zwtest::kNotFoundAnswer);
  {
    zwtest::RawClient empty(w.port);  // connects and hangs up without a word
  }
  {
    // More than one read's worth: the state past the first 8192 bytes is never seen.
    zwtest::RawClient big(w.port);
    // The text up to pad= takes 18 bytes, so the padding ends at byte 9018 and the state starts
    // beyond the 8192 that are read.
    big.send_text("GET /callback?pad=" + std::string(9000, 'a') + "&code=c&state=st4te HTTP/1.1\r\n\r\n");
    EXPECT_EQ(big.read_all(), zwtest::kNotFoundAnswer);
  }
  std::vector<std::unique_ptr<zwtest::RawClient>> flood;
  for (int i = 0; i < 100; ++i) {
    flood.push_back(std::make_unique<zwtest::RawClient>(w.port));
    flood.back()->send_text(i % 2 ? get("/callback?code=x&state=wrong") : "\r\n");
  }
  for (auto& c : flood) EXPECT_EQ(c->read_all(), zwtest::kNotFoundAnswer);
  // A wait of zero only asks whether the result is there; after all the strays it must still be
  // pending.
  EXPECT_EQ(w.result.wait_for(0s), std::future_status::timeout);
  EXPECT_EQ(zwtest::raw_exchange(w.port, get("/callback?code=after-the-flood&state=st4te")), kSuccess);
  auto code = w.result.get();
  ASSERT_TRUE(code) << code.error();
  EXPECT_EQ(*code, "after-the-flood");
}

// Silent local connections (idle, or stopped half way through the request
// line) never hold up the browser's callback; they are still open when it
// has been answered.
TEST(CallbackListener, SilentConnectionsDoNotDelayTheCallback) {
  auto w = zwtest::start_callback_wait("st4te");
  std::vector<std::unique_ptr<zwtest::RawClient>> silent;
  for (int i = 0; i < 20; ++i) {
    silent.push_back(std::make_unique<zwtest::RawClient>(w.port));
    // Every second client stops inside the request line, without a line end; the others send
    // nothing. The vector keeps them all open until the test ends.
    if (i % 2) silent.back()->send_text("GET /callback?code=half");
  }
  EXPECT_EQ(zwtest::raw_exchange(w.port, get("/callback?code=in-time&state=st4te")), kSuccess);
  auto code = w.result.get();
  ASSERT_TRUE(code) << code.error();
  EXPECT_EQ(*code, "in-time");
}

TEST(CallbackListener, GivesUpWhenTheWaitIsOverAndClosesTheListener) {
  // Taken before the wait starts, so the measured time cannot come out shorter than the 600 ms
  // limit.
  auto start = std::chrono::steady_clock::now();
  auto w = zwtest::start_callback_wait("st4te", 600ms);
  EXPECT_EQ(zwtest::raw_exchange(w.port, get("/callback?code=c&state=nope")), zwtest::kNotFoundAnswer);
  auto code = w.result.get();
  ASSERT_FALSE(code);
  EXPECT_EQ(code.error(), "timed out waiting for the browser login");
  EXPECT_GE(std::chrono::steady_clock::now() - start, 600ms);
  EXPECT_TRUE(zwtest::connection_refused(w.port));
}
