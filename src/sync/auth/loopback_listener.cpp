#include "sync/auth/loopback_listener.hpp"

#include <cerrno>
#include <thread>
#include <utility>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "common/paths.hpp"
#include "common/percent_encoding.hpp"
#include "common/text.hpp"

namespace zw {
namespace {

constexpr int kBacklog = 128;
constexpr std::size_t kMaxRequestBytes = 8192;
constexpr std::chrono::milliseconds kPollInterval{150};
constexpr std::chrono::seconds kReadWait{10};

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

// One connection to the listener, closed when destroyed.
class Connection {
 public:
  explicit Connection(int fd) : fd_(fd) {
    timeval wait{static_cast<time_t>(kReadWait.count()), 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
  }
  ~Connection() { ::close(fd_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // One read of at most kMaxRequestBytes; a failure or time-out reads nothing.
  std::string read_once() {
    std::string bytes(kMaxRequestBytes, '\0');
    ssize_t n = ::recv(fd_, bytes.data(), bytes.size(), 0);
    bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return lossy_utf8(bytes);
  }

  // Best effort: a peer that went away is no concern of the wait.
  void write_all(std::string_view bytes) {
    while (!bytes.empty()) {
      ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }

 private:
  int fd_;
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

Result<std::string> wait_for_callback(LoopbackListener listener, std::string_view expected_state,
                                      std::chrono::milliseconds wait) {
  const int fd = listener.fd();
  int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) {
    return fail("listener setup failed: " + errno_text(errno));
  }
  const auto deadline = std::chrono::steady_clock::now() + wait;
  const std::string not_found(kNotFound);
  while (true) {
    int client = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);  // blocking, unlike the listener
    if (client < 0) {
      int err = errno;
      if (err == EAGAIN || err == EWOULDBLOCK) {
        if (std::chrono::steady_clock::now() >= deadline) return fail("timed out waiting for the browser login");
        std::this_thread::sleep_for(kPollInterval);
        continue;
      }
      if (is_connection_error(err)) continue;
      return fail("listener failed: " + errno_text(err));
    }
    Connection connection(client);
    std::string request = connection.read_once();
    std::string_view line = request_line(request);
    auto query = request_query(request);
    auto state = query.find("state");
    if (line.size() > 12 && line.starts_with("GET /callback") && state != query.end() &&
        state->second == expected_state) {
      connection.write_all(success_answer());
      auto code = query.find("code");
      if (code == query.end()) return fail("no login code returned");
      return code->second;
    }
    connection.write_all(not_found);
    // Checked here as well, so a stream of stray connections cannot hold the wait open.
    if (std::chrono::steady_clock::now() >= deadline) return fail("timed out waiting for the browser login");
  }
}

}  // namespace zw
