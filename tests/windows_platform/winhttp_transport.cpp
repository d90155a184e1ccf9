// The HTTP client on WinHTTP against a real loopback server: what is sent,
// status, headers and body of the answer, redirects, time-outs, answers cut
// short and the body limit.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "loopback_http_server.hpp"
#include "platform/http_transport.hpp"

namespace {

using zw::platform::HttpHead;
using zw::platform::HttpRequest;
using zw::platform::HttpResult;
using zwwin::LoopbackHttpServer;

// A request whose body is collected into `body`.
HttpRequest request_to(const std::string& url, std::string& body) {
  HttpRequest request;
  request.url = url;
  request.total_timeout = std::chrono::seconds(20);
  request.on_body = [&body](const HttpHead&, std::string_view piece) {
    body.append(piece);
    return true;
  };
  return request;
}

std::string answer(const std::string& status, const std::string& headers, const std::string& body) {
  return "HTTP/1.1 " + status + "\r\n" + headers + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string header(const HttpHead& head, std::string_view name) {
  for (const auto& h : head.headers) {
    if (_stricmp(h.name.c_str(), std::string(name).c_str()) == 0) return h.value;
  }
  return "<none>";
}

TEST(WinHttp, SendsMethodHeadersBodyAndUserAgentAndReadsTheAnswer) {
  LoopbackHttpServer server([](SOCKET client, const std::string&) {
    LoopbackHttpServer::send_all(client, answer("201 Created", "X-Guild: Zestwick\r\n", "{\"ok\":true}"));
    return true;
  });
  std::string body;
  HttpRequest request = request_to(server.url("/api/companion/sync?x=1"), body);
  request.method = "POST";
  request.headers = {{"Authorization", "Bearer tok"}, {"Content-Type", "application/json"}};
  request.body = std::string(300'000, 'y');
  HttpResult result = zw::platform::http_exchange(request);
  EXPECT_EQ(result.error, "");
  EXPECT_EQ(result.head.status, 201);
  EXPECT_EQ(header(result.head, "X-Guild"), "Zestwick");
  EXPECT_EQ(result.head.content_length, 11u);
  EXPECT_EQ(body, "{\"ok\":true}");

  ASSERT_EQ(server.requests().size(), 1u);
  const std::string sent = server.requests()[0];
  EXPECT_TRUE(sent.starts_with("POST /api/companion/sync?x=1 HTTP/1.1\r\n")) << sent.substr(0, 200);
  for (const char* line : {"User-Agent: ZestwickCompanion/", "Authorization: Bearer tok\r\n",
                           "Content-Type: application/json\r\n", "Content-Length: 300000\r\n"}) {
    EXPECT_NE(sent.find(line), std::string::npos) << line;
  }
  EXPECT_TRUE(sent.ends_with("\r\n\r\n" + std::string(300'000, 'y')));
}

// A body in pieces goes out as the pieces joined, announced with their total length.
TEST(WinHttp, SendsABodyInPiecesAsTheJoinedBytes) {
  LoopbackHttpServer server([](SOCKET client, const std::string&) {
    LoopbackHttpServer::send_all(client, answer("200 OK", "", "{}"));
    return true;
  });
  std::string body;
  HttpRequest request = request_to(server.url("/api/companion/sync"), body);
  request.method = "POST";
  const std::string large(300'000, 'q');
  request.body_pieces = {"{\"a\":\"", "", large, "x", "\"}"};
  HttpResult result = zw::platform::http_exchange(request);
  EXPECT_EQ(result.error, "");
  EXPECT_EQ(result.head.status, 200);
  ASSERT_EQ(server.requests().size(), 1u);
  const std::string sent = server.requests()[0];
  EXPECT_NE(sent.find("Content-Length: 300009\r\n"), std::string::npos) << sent.substr(0, 300);
  EXPECT_TRUE(sent.ends_with("\r\n\r\n{\"a\":\"" + large + "x\"}"));
}

TEST(WinHttp, ErrorStatusesKeepTheirBodyAndConnectionsAreReused) {
  LoopbackHttpServer server([](SOCKET client, const std::string& request) {
    const bool missing = request.starts_with("GET /missing ");
    LoopbackHttpServer::send_all(client, missing ? answer("404 Not Found", "", "no such map") : answer("200 OK", "", "x"));
    return true;
  });
  for (const char* path : {"/missing", "/a", "/b"}) {
    std::string body;
    HttpResult result = zw::platform::http_exchange(request_to(server.url(path), body));
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.head.status, std::string(path) == "/missing" ? 404 : 200);
    EXPECT_EQ(body, std::string(path) == "/missing" ? "no such map" : "x");
  }
  EXPECT_EQ(server.connections(), 1);  // one shared session keeps the connection
}

TEST(WinHttp, TheSharedSessionServesSeveralThreadsAtOnce) {
  LoopbackHttpServer server([](SOCKET client, const std::string& request) {
    const std::string path = request.substr(4, request.find(' ', 4) - 4);
    LoopbackHttpServer::send_all(client, answer("200 OK", "", "answer to " + path));
    return true;
  });
  std::atomic<int> right{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 5; ++i) {
        const std::string path = "/t" + std::to_string(t) + "/" + std::to_string(i);
        std::string body;
        HttpResult result = zw::platform::http_exchange(request_to(server.url(path), body));
        if (result.error.empty() && result.head.status == 200 && body == "answer to " + path) ++right;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(right.load(), 30);
  EXPECT_LE(server.connections(), 6);  // connections go back to the pool and are reused
}

TEST(WinHttp, ARedirectIsReportedAbsoluteWhenNotFollowed) {
  LoopbackHttpServer server([](SOCKET client, const std::string&) {
    LoopbackHttpServer::send_all(client, answer("302 Found", "Location: /maps/next.png?v=2\r\n", ""));
    return true;
  });
  std::string body;
  HttpResult result = zw::platform::http_exchange(request_to(server.url("/maps/first.png"), body));
  EXPECT_EQ(result.error, "");
  EXPECT_EQ(result.head.status, 302);
  EXPECT_EQ(result.redirect_url, server.url("/maps/next.png?v=2"));
}

TEST(WinHttp, FollowedRedirectsGoToHttpsOnly) {
  LoopbackHttpServer server([](SOCKET client, const std::string&) {
    LoopbackHttpServer::send_all(client, answer("301 Moved Permanently", "Location: http://127.0.0.1:1/file\r\n", ""));
    return true;
  });
  std::string body;
  HttpRequest request = request_to(server.url("/release.exe"), body);
  request.max_redirects = 5;
  HttpResult result = zw::platform::http_exchange(request);
  EXPECT_EQ(result.error, "a redirect to a URL that is not https: http://127.0.0.1:1/file");
  EXPECT_EQ(server.requests().size(), 1u);
}

// A server that reads the request and never answers, and one that stops in
// the middle of the body: both end at the request's time limit.
TEST(WinHttp, SilentAndStallingServersEndAtTheTotalTimeLimit) {
  LoopbackHttpServer server([](SOCKET client, const std::string& request) {
    if (request.starts_with("GET /stall ")) {
      LoopbackHttpServer::send_all(client, "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 1000\r\n\r\n{\"half\":");
    }
    return true;  // then silence, with the connection open
  });
  for (const char* path : {"/silent", "/stall"}) {
    std::string body;
    HttpRequest request = request_to(server.url(path), body);
    request.total_timeout = std::chrono::milliseconds(600);
    const auto start = std::chrono::steady_clock::now();
    HttpResult result = zw::platform::http_exchange(request);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(result.error, "the operation timed out after 600 ms") << path;
    EXPECT_EQ(result.head.status, std::string(path) == "/stall" ? 502 : 0);
    EXPECT_GE(elapsed, std::chrono::milliseconds(550)) << path;  // the system's timers are not exact to the ms
    EXPECT_LT(elapsed, std::chrono::seconds(10)) << path;
  }
}

TEST(WinHttp, AnAnswerCutShortIsAnErrorWithItsStatus) {
  LoopbackHttpServer server([](SOCKET client, const std::string&) {
    LoopbackHttpServer::send_all(client, "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 100\r\n\r\n{\"partial\":");
    return false;  // and close
  });
  std::string body;
  HttpResult result = zw::platform::http_exchange(request_to(server.url("/x"), body));
  EXPECT_EQ(result.head.status, 500);
  EXPECT_EQ(result.error, "the connection closed with 89 bytes of the body not received");
  EXPECT_EQ(body, "{\"partial\":");
}

TEST(WinHttp, TheSinkStopsReadingAtItsLimit) {
  LoopbackHttpServer server([](SOCKET client, const std::string&) {
    LoopbackHttpServer::send_all(client, answer("200 OK", "", std::string(4 << 20, 'p')));
    return true;
  });
  std::string body;
  HttpRequest request = request_to(server.url("/big.png"), body);
  request.on_body = [&body](const HttpHead&, std::string_view piece) {
    body.append(piece);
    return body.size() < 100'000;
  };
  HttpResult result = zw::platform::http_exchange(request);
  EXPECT_TRUE(result.stopped);
  EXPECT_FALSE(result.error.empty());
  EXPECT_GE(body.size(), 100'000u);
  EXPECT_LT(body.size(), std::size_t(4 << 20));
}

TEST(WinHttp, ARefusedConnectionNamesWhereItTried) {
  std::string body;
  const int port = zwwin::closed_port();
  HttpResult result = zw::platform::http_exchange(request_to("http://127.0.0.1:" + std::to_string(port) + "/", body));
  EXPECT_EQ(result.head.status, 0);
  EXPECT_NE(result.error.find("(127.0.0.1 port " + std::to_string(port) + ")"), std::string::npos) << result.error;
}

TEST(WinHttp, UrlsAreReadAsTheClientReadsThem) {
  struct Case {
    const char* text;
    bool valid;
    const char* url;
    const char* scheme;
    const char* host;
    const char* port;
    bool credentials;
  };
  const Case cases[] = {
      {"https://Pictures.Example.org/raid/map.png?v=1#top", true, "https://pictures.example.org/raid/map.png?v=1",
       "https", "Pictures.Example.org", "", false},
      {"HTTP://127.0.0.1:8080", true, "http://127.0.0.1:8080/", "http", "127.0.0.1", "8080", false},
      {"https://user:secret@pictures.example.org/a.png", true, "https://pictures.example.org/a.png", "https",
       "pictures.example.org", "", true},
      {"ftp://pictures.example.org/a.png", false, "", "", "", "", false},
      {"/relative/path.png", false, "", "", "", "", false},
      {"not a url", false, "", "", "", "", false},
  };
  for (const Case& c : cases) {
    auto url = zw::platform::parse_http_url(c.text);
    ASSERT_EQ(url.has_value(), c.valid) << c.text;
    if (!url) continue;
    EXPECT_EQ(url->url, c.url) << c.text;
    EXPECT_EQ(url->scheme, c.scheme) << c.text;
    EXPECT_EQ(url->host, c.host) << c.text;
    EXPECT_EQ(url->port, c.port) << c.text;
    EXPECT_EQ(url->has_credentials, c.credentials) << c.text;
  }
}

}  // namespace
