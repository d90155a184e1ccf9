#pragma once
// Servers and clients for the pairing tests: a cpp-httplib fake, a raw socket
// server for peers that stall, cut or talk nonsense, and raw loopback clients.
#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "common/result.hpp"
#include "sync/auth/loopback_listener.hpp"
#include "sync/auth/refresh.hpp"
#include "sync/state.hpp"
#include "sync/tokens.hpp"

namespace zwtest {

// A refresh of a signed-in program that holds `previous` (as a sync run's copy).
inline zw::Result<zw::Tokens> refresh_held(const zw::Tokens& previous) {
  zw::CompanionState state(previous);
  return zw::refresh_tokens(state, previous);
}
inline zw::Result<zw::Tokens> ensure_fresh_held(const zw::Tokens& tokens) {
  zw::CompanionState state(tokens);
  return zw::ensure_fresh_tokens(state, tokens);
}

// A cpp-httplib server on 127.0.0.1 at a port the system chose, serving from a
// thread of its own until destroyed. Add handlers before the first request.
class FakeServer {
 public:
  FakeServer();
  ~FakeServer();
  httplib::Server& server() { return server_; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

// A TCP listener on 127.0.0.1 that hands each accepted connection to
// `on_connection` (one at a time, on its own thread). Connections stay open
// until the server is destroyed unless the handler closes them.
class RawServer {
 public:
  explicit RawServer(std::function<void(int fd)> on_connection, int backlog = 16, bool accept = true);
  ~RawServer();
  std::uint16_t port() const { return port_; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::vector<int> connections_;
  std::thread thread_;
};

// A connected socket to 127.0.0.1:port (closed when destroyed).
class RawClient {
 public:
  explicit RawClient(std::uint16_t port);
  ~RawClient();
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;
  bool connected() const { return fd_ >= 0; }
  void send_text(const std::string& bytes);
  // Everything until the peer closes (or `timeout_ms` passes).
  std::string read_all(int timeout_ms = 15'000);
  void close();

 private:
  int fd_ = -1;
};

// Sends `request` to 127.0.0.1:port and answers what came back until close.
std::string raw_exchange(std::uint16_t port, const std::string& request);

// True when connecting to 127.0.0.1:port is refused (nothing listens).
bool connection_refused(std::uint16_t port);

// A port on 127.0.0.1 where nothing listens, and a base URL pointing there.
std::uint16_t closed_port();
std::string closed_base_url();

// A complete credential record of made-up values.
zw::Tokens sample_tokens(std::string access_token = "acc");

// The loopback listener's answer to everything but the callback.
inline const std::string kNotFoundAnswer = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";

// A sign-in listener waiting for `state` on a thread of its own.
struct CallbackWait {
  std::uint16_t port = 0;
  std::future<zw::Result<std::string>> result;
};
CallbackWait start_callback_wait(const std::string& state,
                                 std::chrono::milliseconds wait = zw::kBrowserLoginWait,
                                 std::chrono::milliseconds read_wait = zw::kCallbackReadWait);

// The tests' browser: follows the sign-in page's redirects to the callback.
std::string test_browser_path();

}  // namespace zwtest
