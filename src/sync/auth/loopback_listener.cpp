#include "sync/auth/loopback_listener.hpp"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "common/percent_encoding.hpp"
#include "common/text.hpp"

namespace zw {
namespace {

constexpr int kBacklog = 128;
constexpr std::size_t kMaxRequestBytes = 8192;
constexpr std::size_t kMaxConnections = 64;

constexpr std::string_view kSuccessPage =
    "<!doctype html><html><body style=\"font-family:sans-serif\"><h2>Zestwick Companion</h2>"
    "<p>Login complete. You can close this window.</p></body></html>";
constexpr std::string_view kNotFound = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";

std::string success_answer() {
  return "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
         std::to_string(kSuccessPage.size()) + "\r\nConnection: close\r\n\r\n" + std::string(kSuccessPage);
}

// One connection to the listener, closed when destroyed: what it has sent so
// far and when its time to send a request line runs out.
class Connection {
 public:
  Connection(loopback_socket::Socket socket, std::chrono::steady_clock::time_point deadline)
      : socket_(socket), deadline_(deadline) {}
  ~Connection() { loopback_socket::close(socket_); }
  Connection(Connection&& other) noexcept
      : socket_(std::exchange(other.socket_, loopback_socket::kNone)),
        deadline_(other.deadline_),
        bytes_(std::move(other.bytes_)) {}
  Connection& operator=(Connection&& other) noexcept {
    std::swap(socket_, other.socket_);
    deadline_ = other.deadline_;
    bytes_ = std::move(other.bytes_);
    return *this;
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  loopback_socket::Socket socket() const { return socket_; }
  std::chrono::steady_clock::time_point deadline() const { return deadline_; }

  // Takes what can be read without waiting; true once the request can be
  // answered: its first line is complete, it reached kMaxRequestBytes, or
  // the peer stopped sending.
  bool read_available() {
    char buffer[kMaxRequestBytes];
    std::size_t room = kMaxRequestBytes - bytes_.size();
    std::optional<std::size_t> n = loopback_socket::read_available(socket_, buffer, room);
    if (!n) return false;
    if (*n == 0) return true;
    bytes_.append(buffer, *n);
    return bytes_.size() >= kMaxRequestBytes || bytes_.find('\n') != std::string::npos;
  }

  std::string request() const { return lossy_utf8(bytes_); }

  // Best effort and without waiting: a peer that went away or does not read
  // is no concern of the wait (the answers fit a fresh socket's buffer).
  void write_all(std::string_view bytes) {
    while (!bytes.empty()) {
      std::size_t n = loopback_socket::send_available(socket_, bytes.data(), bytes.size());
      if (n == 0) return;
      bytes.remove_prefix(n);
    }
  }

 private:
  loopback_socket::Socket socket_;
  std::chrono::steady_clock::time_point deadline_;
  std::string bytes_;
};

std::string_view request_line(std::string_view request_text) {
  return request_text.substr(0, request_text.find('\n'));
}

}  // namespace

Result<LoopbackListener> LoopbackListener::open() {
  auto socket = loopback_socket::listen_on_loopback(kBacklog);
  if (!socket) return fail("bind failed: " + socket.error());
  return LoopbackListener(*socket);
}

LoopbackListener& LoopbackListener::operator=(LoopbackListener&& other) noexcept {
  if (this != &other) {
    close();
    socket_ = std::exchange(other.socket_, loopback_socket::kNone);
  }
  return *this;
}

Result<std::uint16_t> LoopbackListener::port() const {
  auto port = loopback_socket::local_port(socket_);
  if (!port) return fail("address failed: " + port.error());
  return *port;
}

void LoopbackListener::close() { loopback_socket::close(std::exchange(socket_, loopback_socket::kNone)); }

std::map<std::string, std::string> request_query(std::string_view request_text) {
  std::map<std::string, std::string> query;
  std::string_view line = request_line(request_text);
  // The target is the second word of "METHOD TARGET VERSION".
  auto first_space = line.find(' ');
  if (first_space == std::string_view::npos) return query;
  std::string_view target = line.substr(first_space + 1);
  target = target.substr(0, target.find(' '));
  auto question = target.find('?');
  if (question == std::string_view::npos) return query;
  std::string_view rest = target.substr(question + 1);
  while (true) {
    auto amp = rest.find('&');
    std::string_view piece = rest.substr(0, amp);
    auto eq = piece.find('=');
    std::string name(piece.substr(0, eq));
    query[name] = eq == std::string_view::npos ? std::string() : percent_decode(piece.substr(eq + 1));
    if (amp == std::string_view::npos) break;
    rest.remove_prefix(amp + 1);
  }
  return query;
}

namespace {

// What one answered request means for the wait.
struct Answered {
  bool callback = false;
  std::optional<std::string> code;
};

// Answers a complete request: the success page for the callback carrying
// `expected_state`, a 404 for everything else.
Answered answer(Connection& connection, std::string_view expected_state) {
  std::string request = connection.request();
  std::string_view line = request_line(request);
  auto query = request_query(request);
  auto state = query.find("state");
  if (line.size() > 12 && line.starts_with("GET /callback") && state != query.end() &&
      state->second == expected_state) {
    connection.write_all(success_answer());
    auto code = query.find("code");
    return {true, code == query.end() ? std::nullopt : std::optional<std::string>(code->second)};
  }
  connection.write_all(kNotFound);
  return {};
}

int poll_wait_ms(std::chrono::steady_clock::time_point now, std::chrono::steady_clock::time_point until) {
  auto left = std::chrono::ceil<std::chrono::milliseconds>(until - now).count();
  return static_cast<int>(std::clamp<long long>(left, 0, 60'000));
}

}  // namespace

// Serves the connections side by side: a connection that stays silent is
// answered with the 404 after `read_wait`, and never delays the others.
Result<std::string> wait_for_callback(LoopbackListener listener, std::string_view expected_state,
                                      std::chrono::milliseconds wait,
                                      std::chrono::milliseconds read_wait,
                                      const std::function<bool()>& cancelled) {
  const loopback_socket::Socket listening = listener.socket();
  const auto deadline = std::chrono::steady_clock::now() + wait;
  std::vector<Connection> connections;
  std::vector<loopback_socket::Socket> polled;
  while (true) {
    auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return fail("timed out waiting for the browser login");
    if (cancelled && cancelled()) return fail("sign-in cancelled");
    // Connections whose time ran out get the 404.
    for (auto it = connections.begin(); it != connections.end();) {
      if (now >= it->deadline()) {
        it->write_all(kNotFound);
        it = connections.erase(it);
      } else {
        ++it;
      }
    }
    auto wake = cancelled ? std::min(deadline, now + kCancelCheckInterval) : deadline;
    polled.assign(1, listening);
    for (const Connection& c : connections) {
      polled.push_back(c.socket());
      wake = std::min(wake, c.deadline());
    }
    auto waited = loopback_socket::wait_readable(polled, poll_wait_ms(now, wake));
    if (!waited) return fail("listener failed: " + waited.error());
    const std::vector<bool>& ready = *waited;
    // Requests first, in the order their connections came.
    for (std::size_t i = 0, slot = 1; i < connections.size(); ++slot) {
      if (!ready[slot] || !connections[i].read_available()) {
        ++i;
        continue;
      }
      Answered answered = answer(connections[i], expected_state);
      connections.erase(connections.begin() + static_cast<std::ptrdiff_t>(i));
      if (answered.callback) {
        if (!answered.code) return fail("no login code returned");
        return std::move(*answered.code);
      }
    }
    if (!ready[0]) continue;
    // Every connection waiting now, each with its own time to send a request.
    while (true) {
      auto accepted = loopback_socket::accept_connection(listening);
      if (std::holds_alternative<loopback_socket::NoneWaiting>(accepted)) break;
      if (std::holds_alternative<loopback_socket::ConnectionLost>(accepted)) continue;
      if (auto* error = std::get_if<std::string>(&accepted)) return fail("listener failed: " + *error);
      const loopback_socket::Socket client = std::get<loopback_socket::Socket>(accepted);
      // The oldest connection makes room when too many are open at once.
      if (connections.size() >= kMaxConnections) {
        connections.front().write_all(kNotFound);
        connections.erase(connections.begin());
      }
      connections.emplace_back(client, std::chrono::steady_clock::now() + read_wait);
    }
  }
}

}  // namespace zw
