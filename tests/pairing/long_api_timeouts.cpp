// The client's real time-outs: 30 s for a whole request, 10 s to connect.
#include <gtest/gtest.h>

#include <future>

#include <sys/socket.h>

#include "pairing_support.hpp"
#include "support/helpers.hpp"
#include "sync/api_client.hpp"

using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

TEST(ApiClientTimeouts, SilentAndStallingServersEndAfterThirtySeconds) {
  // "/silent" is read and never answered; "/stall" gets its status line and half a body.
  zwtest::RawServer server([](int fd) {
    char buf[4096];
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n > 0 && std::string_view(buf, static_cast<std::size_t>(n)).starts_with("POST /stall ")) {
      std::string head = "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 1000\r\n\r\n{\"half\":";
      (void)!::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
    }
  });
  zwtest::EnvScope env("ZESTWICK_BASE_URL", server.url());
  auto timed = [](const char* path) {
    auto start = Clock::now();
    auto response = zw::send(zw::api_request("POST", path, std::string("t"), zw::Json::object()));
    return std::make_pair(std::move(response), Clock::now() - start);
  };
  auto silent = std::async(std::launch::async, timed, "/silent");
  auto stalling = std::async(std::launch::async, timed, "/stall");

  auto [silent_response, silent_time] = silent.get();
  ASSERT_FALSE(silent_response);
  EXPECT_NE(silent_response.error().find("timed out"), std::string::npos) << silent_response.error();
  EXPECT_GE(silent_time, 29s);
  EXPECT_LT(silent_time, 40s);

  auto [stalled, stalled_time] = stalling.get();
  ASSERT_TRUE(stalled) << stalled.error();
  EXPECT_EQ(stalled->status, 502);
  EXPECT_EQ(zw::error_body(*stalled), "");
  auto json = zw::read_json(*stalled);
  ASSERT_FALSE(json);
  EXPECT_NE(json.error().find("timed out"), std::string::npos) << json.error();
  EXPECT_GE(stalled_time, 29s);
  EXPECT_LT(stalled_time, 40s);
}

TEST(ApiClientTimeouts, UnreachableServerEndsAfterTenSecondsOfConnecting) {
  // A listener with a backlog of 0 queues one connection; while that one is
  // not accepted, further connection attempts are dropped unanswered.
  zwtest::RawServer full([](int) {}, 0, false);
  zwtest::RawClient queued(full.port());
  ASSERT_TRUE(queued.connected());
  zwtest::EnvScope env("ZESTWICK_BASE_URL", full.url());
  auto start = Clock::now();
  auto response = zw::send(zw::api_request("GET", "/api/companion/loot", std::nullopt, std::nullopt));
  auto elapsed = Clock::now() - start;
  ASSERT_FALSE(response);
  EXPECT_FALSE(response.error().empty());
  EXPECT_GE(elapsed, 9500ms) << response.error();
  EXPECT_LT(elapsed, 20s) << response.error();
}
