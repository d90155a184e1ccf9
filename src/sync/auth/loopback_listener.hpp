#pragma once
// The loopback listener of sign-in: the browser comes back to
// http://127.0.0.1:<port>/callback with the login code.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "common/result.hpp"
#include "sync/auth/loopback_socket.hpp"

namespace zw {

// A non-blocking TCP socket listening on 127.0.0.1 at a port the system
// chose. Closed when destroyed.
class LoopbackListener {
 public:
  // Fails with "bind failed: " + the system's description.
  static Result<LoopbackListener> open();

  LoopbackListener(LoopbackListener&& other) noexcept
      : socket_(std::exchange(other.socket_, loopback_socket::kNone)) {}
  LoopbackListener& operator=(LoopbackListener&& other) noexcept;
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;
  ~LoopbackListener() { close(); }

  // Fails with "address failed: " + the system's description.
  Result<std::uint16_t> port() const;
  loopback_socket::Socket socket() const { return socket_; }
  void close();

 private:
  explicit LoopbackListener(loopback_socket::Socket socket) : socket_(socket) {}
  loopback_socket::Socket socket_ = loopback_socket::kNone;
};

inline constexpr std::chrono::seconds kBrowserLoginWait{180};
// How long one connection has to send its request line.
inline constexpr std::chrono::seconds kCallbackReadWait{10};

// The decoded query of a request's target: "GET /callback?a=1&b=%41 HTTP/1.1"
// gives {a: "1", b: "A"}. Names are taken as they are; a later name replaces an
// earlier one.
std::map<std::string, std::string> request_query(std::string_view request_text);

// Answers connections on `listener` until one is the callback carrying
// `expected_state`, then answers it with the success page and gives its code
// ("no login code returned" when it has none). Everything else gets a 404 and
// the wait goes on, until `wait` has passed ("timed out waiting for the browser
// login"), or until `cancelled` answers true ("sign-in cancelled"; asked at
// least every kCancelCheckInterval). Connections are served side by side, each
// with `read_wait` to send its request line, so silent ones never hold up the
// browser's. The listener is closed when this returns.
inline constexpr std::chrono::milliseconds kCancelCheckInterval{200};
Result<std::string> wait_for_callback(LoopbackListener listener, std::string_view expected_state,
                                      std::chrono::milliseconds wait = kBrowserLoginWait,
                                      std::chrono::milliseconds read_wait = kCallbackReadWait,
                                      const std::function<bool()>& cancelled = {});

}  // namespace zw
