// The loopback page host, driven with real requests over 127.0.0.1: what it
// serves, what it refuses and with which status, commands answered from
// another thread, and events streamed to a page.
#include <array>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/page_assets.hpp"
#include "page_host/raw_http_client.hpp"
#include "shell/page_host/page_host.hpp"

namespace zw {
namespace {

using test::RawConnection;
using test::raw_request;

// The files are small and fixed, so a test can compare a served body with its exact text.
constexpr std::array<EmbeddedFile, 2> kFiles{{
    {"index.html", "<!doctype html><title>Zestwick Companion</title>"},
    {"main.js", "export {};"},
}};

// A host whose commands are answered by a thread of their own, as the
// program's main thread answers them, with {"ok":true,"value":<the call>}.
class PageHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PageHost::Options options;
    options.files = kFiles;
    // Replying from a detached thread means that the answer arrives after on_call may have
    // returned. The message and the reply are moved into the thread, so it uses nothing of the
    // fixture.
    options.on_call = [](Json message, PageHost::Reply reply) {
      std::thread([message = std::move(message), reply = std::move(reply)] {
        reply(to_json_text(Json{{"ok", true}, {"value", message}}));
      }).detach();
    };
    // The host's callbacks may run on another thread than the test, so log_ and pages_ are touched
    // under mutex_.
    options.log = [this](const std::string& line) {
      std::lock_guard lock(mutex_);
      log_.push_back(line);
    };
    // Notifying on each change lets wait_for_pages test its condition again at once instead of
    // polling.
    options.on_pages_changed = [this](int pages) {
      std::lock_guard lock(mutex_);
      pages_ = pages;
      changed_.notify_all();
    };
    auto started = PageHost::start(std::move(options));
    ASSERT_TRUE(started) << started.error();
    host_ = std::move(*started);
  }

  std::string host() const { return host_->address().host(); }
  std::string page(std::string_view rest) const { return "/" + host_->address().secret + "/" + std::string(rest); }
  std::uint16_t port() const { return host_->address().port; }

  // Opens a new connection for each request, so one refused request can't affect the next. The
  // host header is passed separately from the port really connected to, which lets a test name a
  // wrong host and still reach this one.
  test::RawResponse request(std::string_view method, std::string_view target, std::string_view host_header,
                            std::string_view origin = {}, std::string_view body = {}) {
    RawConnection connection(port());
    EXPECT_TRUE(connection.connected());
    connection.send(raw_request(method, target, host_header, origin, body));
    return connection.read_response();
  }

  // Waits until the host reports `pages` open event streams.
  bool wait_for_pages(int pages) {
    std::unique_lock lock(mutex_);
    // The predicate is checked before waiting, so a count reached earlier isn't missed. After 20
    // seconds without a match the result is false and the test fails instead of hanging.
    return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return pages_ == pages; });
  }

  std::unique_ptr<PageHost> host_;
  std::mutex mutex_;
  std::condition_variable changed_;
  int pages_ = 0;
  std::vector<std::string> log_;
};

TEST_F(PageHostTest, ServesThePageUnderItsKeyWithTheContentSecurityPolicy) {
  EXPECT_EQ(host_->address().page_url(), "http://127.0.0.1:" + std::to_string(port()) + "/" +
                                             host_->address().secret + "/");
  // Only a lower bound on the length is checked, so the key may grow without breaking this test.
  EXPECT_GE(host_->address().secret.size(), 40u);

  auto index = request("GET", page(""), host());
  EXPECT_EQ(index.status, 200);
  EXPECT_EQ(index.body, "<!doctype html><title>Zestwick Companion</title>");
  EXPECT_EQ(index.headers["content-security-policy"], kPageContentSecurityPolicy);
  EXPECT_EQ(index.headers["referrer-policy"], "no-referrer");
  EXPECT_EQ(index.headers["cache-control"], "no-store");

  auto script = request("GET", page("main.js"), host(), host_->address().origin());
  EXPECT_EQ(script.status, 200);
  // rfind with position 0 is a prefix test, so a charset parameter after the type is accepted.
  EXPECT_EQ(script.headers["content-type"].rfind("text/javascript", 0), 0u) << script.headers["content-type"];
  EXPECT_EQ(script.headers["content-security-policy"], kPageContentSecurityPolicy);

  EXPECT_EQ(request("GET", page("missing.js"), host()).status, 404);
}

TEST_F(PageHostTest, RefusesForeignHostsOriginsKeysAndMethods) {
  const std::string port_text = std::to_string(port());
  // Port 65535 has no successor, so it falls back to 1; any other port uses the next one, for
  // example 5000 gives 5001.
  const std::string other_port = std::to_string(port() == 65535 ? 1 : port() + 1);
  // A key of the right length but wrong content shows that the refusal doesn't come from the
  // length alone; the shortened key in the table covers the other case.
  const std::string same_length_key(host_->address().secret.size(), 'A');
  struct Case {
    const char* what;
    std::string method, target, host, origin;
    int status;
  };
  // Each row departs from a good request to show which check answers: 421 for the Host header, 403
  // for the origin or the key, 405 for a method the target doesn't take. The 405 rows carry the
  // right host and key, so only the method can be the reason.
  const Case cases[] = {
      {"localhost instead of the address", "GET", page(""), "localhost:" + port_text, "", 421},
      {"another port", "GET", page(""), "127.0.0.1:" + other_port, "", 421},
      {"a foreign name", "GET", page(""), "attacker.example", "", 421},
      {"no host at all", "GET", page(""), "", "", 421},
      {"a foreign origin", "GET", page("main.js"), host(), "http://attacker.example", 403},
      {"the null origin", "POST", page("command"), host(), "null", 403},
      {"an origin of another port", "POST", page("command"), host(), "http://127.0.0.1:" + other_port, 403},
      {"no key", "GET", "/index.html", host(), "", 403},
      {"no key, root", "GET", "/", host(), "", 403},
      {"a wrong key", "GET", "/" + same_length_key + "/index.html", host(), "", 403},
      {"the key without its last letter", "GET",
       "/" + host_->address().secret.substr(0, host_->address().secret.size() - 1) + "/", host(), "", 403},
      {"the key as a query", "GET", "/index.html?key=" + host_->address().secret, host(), "", 403},
      {"commands read with GET", "GET", page("command"), host(), "", 405},
      {"events with POST", "POST", page("events"), host(), "", 405},
      {"a file with POST", "POST", page("index.html"), host(), "", 405},
      {"a file with PUT", "PUT", page("index.html"), host(), "", 405},
      {"a command with DELETE", "DELETE", page("command"), host(), "", 405},
  };
  for (const Case& c : cases) {
    auto response = request(c.method, c.target, c.host, c.origin, c.method == "POST" ? "{}" : "");
    EXPECT_EQ(response.status, c.status) << c.what;
    EXPECT_EQ(response.headers["content-security-policy"], kPageContentSecurityPolicy) << c.what;
    // A refusal must not reveal the key, even when the request itself contained it; the policy
    // header is required on refusals as well.
    EXPECT_EQ(response.body.find(host_->address().secret), std::string::npos) << c.what;
  }
}

TEST_F(PageHostTest, LogsRefusalsWithoutTheKeyButNotTheBrowsersIconRequest) {
  EXPECT_EQ(request("GET", "/favicon.ico", host()).status, 403);
  EXPECT_EQ(request("GET", page(""), "localhost:" + std::to_string(port())).status, 421);
  EXPECT_EQ(request("GET", "/" + std::string(host_->address().secret.size(), 'B') + "/", host()).status, 403);
  std::lock_guard lock(mutex_);
  // Three requests were refused but two lines are expected, in request order: the icon request
  // leaves none. Comparing the whole list also proves that neither the key nor the requested path
  // is logged.
  EXPECT_EQ(log_, (std::vector<std::string>{"page host: refused GET (421 wrong host)",
                                            "page host: refused GET (403 missing or wrong page key)"}));
}

TEST_F(PageHostTest, AnswersCommandsWithTheChannelsEnvelope) {
  const std::string call = R"({"args":{"fields":{"paused":true}},"command":"set_prefs"})";
  auto answer = request("POST", page("command"), host(), host_->address().origin(), call);
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.headers["content-type"], "application/json");
  // The comparison is byte for byte, so the call is written without spaces, the way it comes back
  // after being parsed and written out again.
  EXPECT_EQ(answer.body, R"({"ok":true,"value":)" + call + "}");

  auto not_json = request("POST", page("command"), host(), {}, "{not json");
  EXPECT_EQ(not_json.status, 400);
}

// Relies on read_response taking exactly one response off the buffer; with Content-Length framing
// the second and third answers start where the previous one ended.
TEST_F(PageHostTest, KeepsAConnectionForSeveralRequests) {
  RawConnection connection(port());
  for (int i = 0; i < 3; ++i) {
    connection.send(raw_request("POST", page("command"), host(), {}, R"({"command":"get_status"})"));
    auto answer = connection.read_response();
    EXPECT_EQ(answer.status, 200) << i;
    EXPECT_EQ(answer.body, R"({"ok":true,"value":{"command":"get_status"}})") << i;
  }
}

TEST_F(PageHostTest, RefusesOversizedAndChunkedRequests) {
  // One byte over the limit, the smallest body that has to be refused.
  auto big = request("POST", page("command"), host(), {}, std::string(kMaxRequestBody + 1, ' '));
  EXPECT_EQ(big.status, 413);

  RawConnection chunked(port());
  // Written by hand because raw_request gives each POST a Content-Length. The body is valid
  // chunked data, a 2-byte chunk "{}" and the closing 0 chunk, so the 411 is about the missing
  // length and not about broken framing.
  chunked.send("POST " + page("command") + " HTTP/1.1\r\nHost: " + host() +
               "\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n");
  EXPECT_EQ(chunked.read_response().status, 411);
}

TEST_F(PageHostTest, StreamsEventsToEveryOpenPageAndNoticesItLeaving) {
  RawConnection first(port());
  RawConnection second(port());
  for (RawConnection* page_connection : {&first, &second}) {
    page_connection->send(raw_request("GET", page("events"), host(), host_->address().origin()));
    auto head = page_connection->read_head();
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.headers["content-type"], "text/event-stream");
  }
  // Having read the heads isn't enough: the test waits until the host counts both streams, so that
  // neither page can miss the events emitted next.
  ASSERT_TRUE(wait_for_pages(2));
  EXPECT_EQ(host_->connected_pages(), 2);

  host_->emit("sync-state", Json{{"status", "ok"}});
  host_->emit("tray-check-update", nullptr);
  // An event is one data line closed by an empty line. Searching for both as one string also
  // checks their order and that nothing comes between them; a null payload is still written out.
  const std::string expected = "data: {\"name\":\"sync-state\",\"payload\":{\"status\":\"ok\"}}\n\n"
                               "data: {\"name\":\"tray-check-update\",\"payload\":null}\n\n";
  for (RawConnection* page_connection : {&first, &second}) {
    std::string stream = page_connection->read_until(expected);
    EXPECT_NE(stream.find(expected), std::string::npos) << stream;
  }

  // The pages leave one at a time, so the count has to pass through 1, which shows that closing
  // one stream leaves the other counted.
  first.close();
  ASSERT_TRUE(wait_for_pages(1));
  second.close();
  ASSERT_TRUE(wait_for_pages(0));
  EXPECT_EQ(host_->connected_pages(), 0);
}

TEST_F(PageHostTest, EachHostHasItsOwnKey) {
  PageHost::Options options;
  options.files = kFiles;
  options.on_call = [](Json, PageHost::Reply reply) { reply("{}"); };
  auto other = PageHost::start(std::move(options));
  ASSERT_TRUE(other);
  EXPECT_NE((*other)->address().secret, host_->address().secret);
  EXPECT_NE((*other)->address().port, port());
  // This host's key opens nothing on the other one.
  auto response = request("GET", page(""), host());
  // The same path succeeds on its own host, so the key is valid there. The second request names
  // the other host correctly, which rules out a 421 and leaves the key as the reason for the 403.
  EXPECT_EQ(response.status, 200);
  RawConnection connection((*other)->address().port);
  connection.send(raw_request("GET", page(""), (*other)->address().host()));
  EXPECT_EQ(connection.read_response().status, 403);
}

TEST(PageHostStop, EndsWhileACallWaitsForItsAnswerAndAStreamIsOpen) {
  PageHost::Options options;
  options.files = kFiles;
  std::mutex mutex;
  std::condition_variable called;
  bool waiting = false;
  PageHost::Reply kept;
  // Keeps the reply instead of using it, which leaves the command request open. The flag is set
  // under the mutex so that the test can wait for this moment.
  options.on_call = [&](Json, PageHost::Reply reply) {
    std::lock_guard lock(mutex);
    kept = std::move(reply);  // never answered before the host ends
    waiting = true;
    called.notify_all();
  };
  auto started = PageHost::start(std::move(options));
  ASSERT_TRUE(started);
  auto host = std::move(*started);
  RawConnection stream(host->address().port);
  stream.send(raw_request("GET", "/" + host->address().secret + "/events", host->address().host()));
  EXPECT_EQ(stream.read_head().status, 200);
  RawConnection call(host->address().port);
  call.send(raw_request("POST", "/" + host->address().secret + "/command", host->address().host(), {},
                        R"({"command":"pair"})"));
  {
    std::unique_lock lock(mutex);
    // The host may only be ended once the call has reached on_call; otherwise kept could still be
    // empty and the test wouldn't cover a waiting call.
    ASSERT_TRUE(called.wait_for(lock, std::chrono::seconds(20), [&] { return waiting; }));
  }
  host.reset();  // returns: the waiting call and the stream are ended
  kept(R"({"ok":true,"value":null})");  // a late answer lands nowhere, safely
  // Status 0 means that the connection ended without any response, so the late answer didn't reach
  // the client.
  EXPECT_EQ(call.read_response().status, 0);
}

}  // namespace
}  // namespace zw
