// The web service client against real loopback servers: a cpp-httplib fake
// for well-formed answers, raw sockets for peers that cut or talk nonsense.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include <sys/socket.h>
#include <unistd.h>

#include "pairing_support.hpp"
#include "support/helpers.hpp"
#include "sync/api_client.hpp"

using zw::Json;

namespace {

// Drives zw::send over real loopback sockets and checks what goes out and what comes back. Tests
// that need an answer point ZESTWICK_BASE_URL at a server inside the test process, build a request
// with zw::api_request and pass it to zw::send. That returns an error text when no answer arrived,
// and otherwise a response of whatever status, whose body is judged later by read_json or
// error_body. Server handlers run on other threads, so they copy a request into Seen under its
// mutex, and the tests read the copy after send has returned.
struct Seen {
  std::mutex mutex;
  std::string method, user_agent, authorization, content_type, body;
  // get_header_value gives an empty string for a missing header, so these flags are what tells a
  // header that was not sent from one sent empty.
  bool has_authorization = false, has_content_type = false;
};

void record(Seen& seen, const httplib::Request& req) {
  std::lock_guard lock(seen.mutex);
  seen.method = req.method;
  seen.user_agent = req.get_header_value("User-Agent");
  seen.has_authorization = req.has_header("Authorization");
  seen.authorization = req.get_header_value("Authorization");
  seen.has_content_type = req.has_header("Content-Type");
  seen.content_type = req.get_header_value("Content-Type");
  seen.body = req.body;
}

}  // namespace

TEST(ApiClient, PostCarriesUserAgentBearerAndCompactJsonBody) {
  zwtest::FakeServer fake;
  Seen seen;
  fake.server().Post("/api/companion/sync", [&](const httplib::Request& req, httplib::Response& res) {
    record(seen, req);
    res.set_content(R"({"ok":true})", "application/json");
  });
  zwtest::EnvScope base("ZESTWICK_BASE_URL", fake.url());

  auto response = zw::send(zw::api_request("POST", "/api/companion/sync", std::string("tok-123"),
                                           Json{{"b", {1, 2}}, {"a", "é"}}));
  ASSERT_TRUE(response) << response.error();
  EXPECT_EQ(response->status, 200);
  EXPECT_EQ(seen.method, "POST");
  EXPECT_EQ(seen.user_agent, "ZestwickCompanion/0.18.2");
  EXPECT_EQ(seen.authorization, "Bearer tok-123");
  EXPECT_EQ(seen.content_type, "application/json");
  EXPECT_EQ(seen.body, "{\"a\":\"é\",\"b\":[1,2]}");
  auto json = zw::read_json(*response);
  ASSERT_TRUE(json) << json.error();
  EXPECT_EQ(*json, Json({{"ok", true}}));
}

TEST(ApiClient, GetWithoutTokenOrBodySendsNeither) {
  zwtest::FakeServer fake;
  Seen seen;
  fake.server().Get("/api/companion/loot", [&](const httplib::Request& req, httplib::Response& res) {
    record(seen, req);
    res.set_content(R"({"items":[]})", "application/json");
  });
  // Were the slash kept, the path would be //api/companion/loot, which matches no route; the
  // handler would not run and seen.method would stay empty.
  zwtest::EnvScope base("ZESTWICK_BASE_URL", fake.url() + "/");  // a trailing slash is dropped

  auto response = zw::send(zw::api_request("GET", "/api/companion/loot", std::nullopt, std::nullopt));
  ASSERT_TRUE(response) << response.error();
  EXPECT_EQ(seen.method, "GET");
  EXPECT_EQ(seen.user_agent, "ZestwickCompanion/0.18.2");
  EXPECT_FALSE(seen.has_authorization);
  EXPECT_FALSE(seen.has_content_type);
}

// An answer with an error status is still a successful send: the result holds a response, and the
// caller tests it with is_success and builds its message from status_text and error_body.
TEST(ApiClient, RejectionsKeepStatusAndBody) {
  zwtest::FakeServer fake;
  fake.server().Post("/busy", [](const httplib::Request&, httplib::Response& res) {
    res.status = 503;
    res.set_content("busy", "text/plain");
  });
  fake.server().Post("/odd", [](const httplib::Request&, httplib::Response& res) {
    res.status = 599;
    res.set_content("", "text/plain");
  });
  fake.server().Post("/mangled", [](const httplib::Request&, httplib::Response& res) {
    res.status = 400;
    res.set_content(std::string("bad \xff\xfe code \xc3", 13), "text/plain");
  });
  zwtest::EnvScope base("ZESTWICK_BASE_URL", fake.url());

  auto busy = zw::send(zw::api_request("POST", "/busy", std::nullopt, Json::object()));
  ASSERT_TRUE(busy) << busy.error();
  EXPECT_FALSE(zw::is_success(busy->status));
  EXPECT_EQ("sync failed (" + zw::status_text(busy->status) + "): " + zw::error_body(*busy),
            "sync failed (503 Service Unavailable): busy");

  auto odd = zw::send(zw::api_request("POST", "/odd", std::nullopt, Json::object()));
  ASSERT_TRUE(odd) << odd.error();
  EXPECT_EQ(zw::status_text(odd->status), "599 <unknown status code>");

  auto mangled = zw::send(zw::api_request("POST", "/mangled", std::nullopt, Json::object()));
  ASSERT_TRUE(mangled) << mangled.error();
  // Each byte that is not valid UTF-8 becomes one U+FFFD (EF BF BD): \xff and \xfe give two in a
  // row, and the lone lead byte \xc3 at the end, whose second byte never comes, gives the third.
  EXPECT_EQ(zw::error_body(*mangled), "bad \xEF\xBF\xBD\xEF\xBF\xBD code \xEF\xBF\xBD");
  EXPECT_FALSE(zw::read_json(*mangled));
}

TEST(ApiClient, StatusText) {
  struct Case {
    long status;
    const char* text;
  } cases[] = {{200, "200 OK"},
               {400, "400 Bad Request"},
               {401, "401 Unauthorized"},
               {404, "404 Not Found"},
               {429, "429 Too Many Requests"},
               {500, "500 Internal Server Error"},
               {503, "503 Service Unavailable"},
               {299, "299 <unknown status code>"},
               {599, "599 <unknown status code>"}};
  for (const Case& c : cases) EXPECT_EQ(zw::status_text(c.status), c.text);
}

TEST(ApiClient, ReadJsonFailsOnBodiesThatAreNotJson) {
  // Markup, nothing at all, and JSON whose string holds the byte 0xff, which is not valid UTF-8.
  // The status of 200 makes no difference to the parsing.
  for (std::string body : {std::string("<html>oops</html>"), std::string(""), std::string("{\"a\":\"\xff\"}")}) {
    zw::ApiResponse response{200, body};
    auto json = zw::read_json(response);
    ASSERT_FALSE(json) << body;
    EXPECT_TRUE(json.error().starts_with("[json.exception.parse_error.101] parse error at line 1")) << json.error();
  }
}

// A token from the service that holds a line break never reaches the wire,
// where it would add headers of its own to the request.
TEST(ApiClient, TokensThatCouldInjectHeadersAreASendFailure) {
  zwtest::FakeServer fake;
  std::atomic<int> requests = 0;
  fake.server().Get("/api/companion/loot", [&](const httplib::Request&, httplib::Response& res) {
    ++requests;
    res.set_content(R"({"items":[]})", "application/json");
  });
  zwtest::EnvScope base("ZESTWICK_BASE_URL", fake.url());
  // The last token needs its length of 5 spelled out: built from the bare literal, the string
  // would end at the NUL and be just "tok", which can be sent.
  for (std::string token : {std::string("tok\r\nX-Injected: 1"), std::string("tok\nX: 1"), std::string("tok\rX"),
                            std::string("tok\0X", 5)}) {
    auto response = zw::send(zw::api_request("GET", "/api/companion/loot", token, std::nullopt));
    ASSERT_FALSE(response);
    EXPECT_EQ(response.error(), "the access token holds a line break or NUL character");
    // Each token holds an X and the fixed message has none, so a hit here would mean that part of
    // the token was copied into the error text.
    EXPECT_EQ(response.error().find("X"), std::string::npos);
  }
  // Must come before the next call, which does reach the handler and raises the count. The tab in
  // that token is accepted: the check is for line breaks and NUL, not for control characters in
  // general.
  EXPECT_EQ(requests, 0);
  EXPECT_TRUE(zw::send(zw::api_request("GET", "/api/companion/loot", std::string("tok\tfine"), std::nullopt)));
}

TEST(ApiClient, RefusedConnectionIsASendFailure) {
  zwtest::EnvScope base("ZESTWICK_BASE_URL", "http://127.0.0.1:" + std::to_string(zwtest::closed_port()));
  auto response = zw::send(zw::api_request("GET", "/api/companion/loot", std::nullopt, std::nullopt));
  ASSERT_FALSE(response);
  EXPECT_NE(response.error().find("127.0.0.1"), std::string::npos) << response.error();
}

TEST(ApiClient, BadBaseUrlIsASendFailure) {
  zwtest::EnvScope base("ZESTWICK_BASE_URL", "http://guild.example.org");
  auto response = zw::send(zw::api_request("GET", "/api/companion/loot", std::nullopt, std::nullopt));
  ASSERT_FALSE(response);
  EXPECT_EQ(response.error(), "ZESTWICK_BASE_URL must use https (plain http only for a loopback host)");
}

TEST(ApiClient, GarbageAnswerIsASendFailure) {
  zwtest::RawServer raw([](int fd) {
    char buf[4096];
    (void)!::recv(fd, buf, sizeof buf, 0);
    // No status line opens this answer, so libcurl takes it for HTTP/0.9, which it refuses by
    // default. The sizeof minus 1 leaves out the literal's closing NUL.
    const char garbage[] = "\x16\x03\x01 this is not HTTP at all\r\n\r\n";
    (void)!::send(fd, garbage, sizeof garbage - 1, MSG_NOSIGNAL);
    ::shutdown(fd, SHUT_RDWR);
  });
  zwtest::EnvScope base("ZESTWICK_BASE_URL", raw.url());
  auto response = zw::send(zw::api_request("GET", "/x", std::nullopt, std::nullopt));
  ASSERT_FALSE(response);
  EXPECT_EQ(response.error(), "Received HTTP/0.9 when not allowed");
}

TEST(ApiClient, BodyCutShortIsADecodeFailureAndAnEmptyErrorBody) {
  zwtest::RawServer raw([](int fd) {
    char buf[4096];
    (void)!::recv(fd, buf, sizeof buf, 0);
    // Announces 100 bytes but sends only the 11 of {"partial": before the connection is shut down,
    // so 100 - 11 = 89 are missing, the number in the error text below.
    std::string head = "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 100\r\n\r\n{\"partial\":";
    (void)!::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
    ::shutdown(fd, SHUT_RDWR);
  });
  zwtest::EnvScope base("ZESTWICK_BASE_URL", raw.url());
  auto response = zw::send(zw::api_request("POST", "/api/auth/companion/token", std::nullopt, Json::object()));
  // The status line and headers did arrive, so send succeeds and the status can still be reported;
  // the broken transfer is kept with the response. error_body then gives an empty text instead of
  // the fragment, and read_json gives the transfer error instead of a parse error.
  ASSERT_TRUE(response) << response.error();
  EXPECT_EQ(response->status, 500);
  EXPECT_EQ("token exchange failed (" + zw::status_text(response->status) + "): " + zw::error_body(*response),
            "token exchange failed (500 Internal Server Error): ");
  auto json = zw::read_json(*response);
  ASSERT_FALSE(json);
  EXPECT_EQ(json.error(), "transfer closed with 89 bytes remaining to read");
}

TEST(ApiClient, LargeBodiesBothWays) {
  zwtest::FakeServer fake;
  std::size_t received = 0;
  fake.server().Post("/big", [&](const httplib::Request& req, httplib::Response& res) {
    received = req.body.size();
    res.set_content(std::string(6 << 20, 'x'), "text/plain");
  });
  zwtest::EnvScope base("ZESTWICK_BASE_URL", fake.url());
  Json body = {{"blob", std::string(3 << 20, 'y')}};
  auto response = zw::send(zw::api_request("POST", "/big", std::nullopt, body));
  ASSERT_TRUE(response) << response.error();
  // The object adds 11 characters, {"blob":" and "}, to the 3 MiB string, so the handler should
  // count 3145728 + 11 = 3145739 bytes.
  EXPECT_EQ(received, zw::to_json_text(body).size());
  EXPECT_EQ(response->body.size(), std::size_t(6) << 20);
  EXPECT_FALSE(zw::read_json(*response));
}

// A body in pieces arrives as the same bytes as the pieces joined, with the
// same headers: empty pieces, one large piece and small ones.
TEST(ApiClient, BodyInPiecesArrivesAsTheJoinedBytes) {
  zwtest::FakeServer fake;
  Seen seen;
  fake.server().Post("/api/companion/sync", [&](const httplib::Request& req, httplib::Response& res) {
    record(seen, req);
    res.set_content(R"({"ok":true})", "application/json");
  });
  zwtest::EnvScope base("ZESTWICK_BASE_URL", fake.url());
  const std::string large(3 << 20, 'p');
  const std::vector<std::string_view> pieces = {"{\"a\":[", "", large.substr(0, 5), large, "\"é\"", "]}"};
  std::string joined;
  for (std::string_view piece : pieces) joined += piece;

  zw::ApiRequest request = zw::api_request("POST", "/api/companion/sync", std::string("tok-123"), std::nullopt);
  request.body_pieces = pieces;
  auto response = zw::send(request);
  ASSERT_TRUE(response) << response.error();
  EXPECT_EQ(response->status, 200);
  EXPECT_EQ(seen.method, "POST");
  EXPECT_EQ(seen.content_type, "application/json");
  EXPECT_EQ(seen.authorization, "Bearer tok-123");
  EXPECT_EQ(seen.body.size(), joined.size());
  EXPECT_TRUE(seen.body == joined);
}

TEST(ApiClient, SharedByThreadsAndReusingConnections) {
  zwtest::FakeServer fake;
  // The server has to keep a connection open over the four sequential requests; otherwise the
  // client would be forced to open new ones and the port count below would say nothing about its
  // pooling.
  fake.server().set_keep_alive_max_count(100).set_keep_alive_timeout(1);
  std::mutex mutex;
  std::set<int> client_ports;
  fake.server().Get("/ping", [&](const httplib::Request& req, httplib::Response& res) {
    {
      std::lock_guard lock(mutex);
      client_ports.insert(req.remote_port);
    }
    res.set_content(R"({"pong":true})", "application/json");
  });
  zwtest::EnvScope base("ZESTWICK_BASE_URL", fake.url());

  // One after another: the pooled connection is reused.
  for (int i = 0; i < 4; ++i) {
    auto r = zw::send(zw::api_request("GET", "/ping", std::nullopt, std::nullopt));
    ASSERT_TRUE(r) << r.error();
  }
  // A TCP connection keeps its client port for life, so four requests from one port mean one
  // connection; a second connection would have added a second port. Checked before the threads
  // start, since they may open more.
  EXPECT_EQ(client_ports.size(), 1u);

  // Many at once from several threads.
  std::atomic<int> ok{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 10; ++i) {
        auto r = zw::send(zw::api_request("GET", "/ping", std::nullopt, std::nullopt));
        // Successes are counted instead of asserted, because a failed ASSERT here would only leave
        // the lambda; one lost or damaged answer out of 8 * 10 leaves the total under 80.
        if (r && r->status == 200 && zw::read_json(*r)) ++ok;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(ok.load(), 80);
}

// Every call may take 30 s in all and 10 s to connect.
TEST(ApiClientTimeouts, DefaultsAreThirtySecondsAndTenToConnect) {
  EXPECT_EQ(zw::kApiTimeouts.total, std::chrono::seconds(30));
  EXPECT_EQ(zw::kApiTimeouts.connect, std::chrono::seconds(10));
}

// The same limits, shortened: a silent server and one that stops mid-body.
TEST(ApiClientTimeouts, SilentAndStallingServersEndAtTheRequestTimeOut) {
  // "/silent" is read and never answered; "/stall" gets its status line and half a body.
  zwtest::RawServer server([](int fd) {
    char buf[4096];
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    // n is checked first because recv gives -1 on failure, which would be huge as a size. The
    // space after the path makes the match cover the whole path. Neither branch shuts the socket
    // down, so the client is left waiting until its own limit ends the call.
    if (n > 0 && std::string_view(buf, static_cast<std::size_t>(n)).starts_with("POST /stall ")) {
      std::string head = "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 1000\r\n\r\n{\"half\":";
      (void)!::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
    }
  });
  zwtest::EnvScope env("ZESTWICK_BASE_URL", server.url());
  const zw::ApiTimeouts timeouts{.total = std::chrono::milliseconds(800), .connect = std::chrono::milliseconds(800)};
  auto timed = [&timeouts](const char* path) {
    auto start = std::chrono::steady_clock::now();
    auto response = zw::send(zw::api_request("POST", path, std::string("t"), Json::object()), timeouts);
    return std::make_pair(std::move(response), std::chrono::steady_clock::now() - start);
  };
  auto [silent, silent_time] = timed("/silent");
  ASSERT_FALSE(silent);
  EXPECT_TRUE(silent.error().starts_with("Operation timed out after ")) << silent.error();
  // Only a lower bound: a busy machine may run late, but an earlier end would mean that something
  // other than the limit stopped the call.
  EXPECT_GE(silent_time, timeouts.total);

  auto [stalled, stalled_time] = timed("/stall");
  // The same time-out lands in another place here: the headers had arrived, so send returns the
  // 502 and read_json reports the time-out, whereas /silent got no status and failed in send
  // itself.
  ASSERT_TRUE(stalled) << stalled.error();
  EXPECT_EQ(stalled->status, 502);
  EXPECT_EQ(zw::error_body(*stalled), "");
  auto json = zw::read_json(*stalled);
  ASSERT_FALSE(json);
  EXPECT_TRUE(json.error().starts_with("Operation timed out after ")) << json.error();
  EXPECT_GE(stalled_time, timeouts.total);
}

TEST(ApiClientTimeouts, UnreachableServerEndsAtTheConnectTimeOut) {
  // A listener with a backlog of 0 queues one connection; while that one is
  // not accepted, further connection attempts are dropped unanswered.
  zwtest::RawServer full([](int) {}, 0, false);
  // Has to be connected before the call under test and stay open until that call ends, because it
  // takes the one place in the queue.
  zwtest::RawClient queued(full.port());
  ASSERT_TRUE(queued.connected());
  zwtest::EnvScope env("ZESTWICK_BASE_URL", full.url());
  // The total stays at 30 s, so an end after about 500 ms can come only from the connect limit.
  const zw::ApiTimeouts timeouts{.total = std::chrono::seconds(30), .connect = std::chrono::milliseconds(500)};
  auto start = std::chrono::steady_clock::now();
  auto response = zw::send(zw::api_request("GET", "/api/companion/loot", std::nullopt, std::nullopt), timeouts);
  auto elapsed = std::chrono::steady_clock::now() - start;
  ASSERT_FALSE(response);
  // libcurl words the same time-out two ways, depending on which of its checks
  // sees the deadline first.
  const std::string& text = response.error();
  EXPECT_TRUE((text.starts_with("Failed to connect to 127.0.0.1 port ") && text.ends_with("Timeout was reached")) ||
              text.starts_with("Connection timeout after "))
      << text;
  EXPECT_GE(elapsed, timeouts.connect);
}
