#include "sync/auth/loopback_listener.hpp"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <utility>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "common/paths.hpp"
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

// Errors of accept() that concern only the one connection being accepted.
bool is_connection_error(int err) {
  switch (err) {
    case EINTR:
    case ECONNABORTED:
    case EPROTO:
    case ENETDOWN:
    case ENOPROTOOPT:
    case EHOSTDOWN:
    case ENONET:
    case EHOSTUNREACH:
    case EOPNOTSUPP:
    case ENETUNREACH:
      return true;
    default:
      return false;
  }
}

// One connection to the listener, closed when destroyed: what it has sent so
// far and when its time to send a request line runs out.
class Connection {
 public:
  Connection(int fd, std::chrono::steady_clock::time_point deadline) : fd_(fd), deadline_(deadline) {}
  ~Connection() {
    if (fd_ >= 0) ::close(fd_);
  }
  Connection(Connection&& other) noexcept
      : fd_(std::exchange(other.fd_, -1)), deadline_(other.deadline_), bytes_(std::move(other.bytes_)) {}
  Connection& operator=(Connection&& other) noexcept {
    std::swap(fd_, other.fd_);
    deadline_ = other.deadline_;
    bytes_ = std::move(other.bytes_);
    return *this;
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  int fd() const { return fd_; }
  std::chrono::steady_clock::time_point deadline() const { return deadline_; }

  // Takes what can be read without waiting; true once the request can be
  // answered: its first line is complete, it reached kMaxRequestBytes, or
  // the peer stopped sending.
  bool read_available() {
    char buffer[kMaxRequestBytes];
    std::size_t room = kMaxRequestBytes - bytes_.size();
    ssize_t n = ::recv(fd_, buffer, room, MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return false;
    if (n <= 0) return true;
    bytes_.append(buffer, static_cast<std::size_t>(n));
    return bytes_.size() >= kMaxRequestBytes || bytes_.find('\n') != std::string::npos;
  }

  std::string request() const { return lossy_utf8(bytes_); }

  // Best effort and without waiting: a peer that went away or does not read
  // is no concern of the wait (the answers fit a fresh socket's buffer).
  void write_all(std::string_view bytes) {
    while (!bytes.empty()) {
      ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }

 private:
  int fd_;
  std::chrono::steady_clock::time_point deadline_;
  std::string bytes_;
};

std::string_view request_line(std::string_view request_text) {
  return request_text.substr(0, request_text.find('\n'));
}

}  // namespace

Result<LoopbackListener> LoopbackListener::open() {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return fail("bind failed: " + errno_text(errno));
  LoopbackListener listener(fd);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = 0;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, kBacklog) != 0) {
    return fail("bind failed: " + errno_text(errno));
  }
  return listener;
}

LoopbackListener& LoopbackListener::operator=(LoopbackListener&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

Result<std::uint16_t> LoopbackListener::port() const {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    return fail("address failed: " + errno_text(errno));
  }
  return ntohs(address.sin_port);
}

void LoopbackListener::close() {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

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
                                      std::chrono::milliseconds read_wait) {
  const int fd = listener.fd();
  int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) {
    return fail("listener setup failed: " + errno_text(errno));
  }
  const auto deadline = std::chrono::steady_clock::now() + wait;
  std::vector<Connection> connections;
  std::vector<pollfd> polled;
  while (true) {
    auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return fail("timed out waiting for the browser login");
    // Connections whose time ran out get the 404.
    for (auto it = connections.begin(); it != connections.end();) {
      if (now >= it->deadline()) {
        it->write_all(kNotFound);
        it = connections.erase(it);
      } else {
        ++it;
      }
    }
    auto wake = deadline;
    polled.assign(1, pollfd{fd, POLLIN, 0});
    for (const Connection& c : connections) {
      polled.push_back(pollfd{c.fd(), POLLIN, 0});
      wake = std::min(wake, c.deadline());
    }
    int ready = ::poll(polled.data(), polled.size(), poll_wait_ms(now, wake));
    if (ready < 0) {
      if (errno == EINTR) continue;
      return fail("listener failed: " + errno_text(errno));
    }
    // Requests first, in the order their connections came.
    for (std::size_t i = 0, slot = 1; i < connections.size(); ++slot) {
      if (polled[slot].revents == 0 || !connections[i].read_available()) {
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
    if (polled[0].revents == 0) continue;
    // Every connection waiting now, each with its own time to send a request.
    while (true) {
      int client = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) {
        int err = errno;
        if (err == EAGAIN || err == EWOULDBLOCK) break;
        if (is_connection_error(err)) continue;
        return fail("listener failed: " + errno_text(err));
      }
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
