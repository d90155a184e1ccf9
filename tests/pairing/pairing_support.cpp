#include "pairing_support.hpp"

#include <cerrno>
#include <chrono>
#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zwtest {
namespace {

// Port and address go in network byte order. Port 0 asks the system to choose a free one on bind.
sockaddr_in loopback(std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

}  // namespace

FakeServer::FakeServer() {
  // One request per connection, so no worker lingers on an idle connection when
  // the server stops; a test about connection reuse raises both.
  server_.set_keep_alive_max_count(1);
  // Binding happens before the thread starts, so the port is final and url() is valid once the
  // constructor returns.
  port_ = server_.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("fake server could not bind");
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  // Bounded: a server that never starts fails the test instead of hanging it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!server_.is_running()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      // The destructor does not run when a constructor throws, and destroying a joinable
      // std::thread ends the process, so the thread is stopped and joined here first.
      server_.stop();
      thread_.join();
      throw std::runtime_error("fake server did not start");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

FakeServer::~FakeServer() {
  server_.stop();
  thread_.join();
}

// With `accept` false no thread starts and connections stay in the backlog, which lets a test fill
// the queue.
RawServer::RawServer(std::function<void(int fd)> on_connection, int backlog, bool accept) {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = loopback(0);
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, backlog) != 0) {
    throw std::runtime_error("raw server could not bind");
  }
  // The bind asked for port 0, so the chosen port has to be read back from the socket.
  socklen_t length = sizeof address;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  if (!accept) return;
  thread_ = std::thread([this, on_connection] {
    while (!stop_) {
      pollfd pfd{listener_, POLLIN, 0};
      // Waiting at most 50 ms at a time lets the loop notice stop_ even when nobody connects; a
      // blocking accept would hang the destructor's join.
      if (::poll(&pfd, 1, 50) <= 0) continue;
      int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      connections_.push_back(fd);
      on_connection(fd);
    }
  });
}

RawServer::~RawServer() {
  stop_ = true;
  // The join must come before the loop below: the thread appends to connections_ without a lock,
  // so the list may be read only once it has ended. A handler that is still running delays this.
  if (thread_.joinable()) thread_.join();
  for (int fd : connections_) ::close(fd);
  ::close(listener_);
}

RawClient::RawClient(std::uint16_t port) {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = loopback(port);
  // A failed connect leaves fd_ at -1, which is how connected() reports it.
  if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) close();
}

RawClient::~RawClient() { close(); }

void RawClient::send_text(const std::string& bytes) {
  std::size_t sent = 0;
  while (fd_ >= 0 && sent < bytes.size()) {
    // A send may take only part of the bytes, so the loop goes on from `sent`. MSG_NOSIGNAL turns
    // a peer that has gone into an error return instead of a SIGPIPE that would end the test
    // program.
    ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

std::string RawClient::read_all(int timeout_ms) {
  std::string out;
  while (fd_ >= 0) {
    pollfd pfd{fd_, POLLIN, 0};
    // The time-out applies to each wait, so it starts anew after every chunk. On time-out, error
    // or close the caller gets whatever arrived until then.
    if (::poll(&pfd, 1, timeout_ms) <= 0) break;
    char buf[4096];
    ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
    if (n <= 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  return out;
}

void RawClient::close() {
  if (fd_ >= 0) ::close(fd_);
  // Resetting the descriptor makes a second close harmless, so the destructor may follow an
  // explicit close().
  fd_ = -1;
}

std::string raw_exchange(std::uint16_t port, const std::string& request) {
  RawClient client(port);
  client.send_text(request);
  return client.read_all();
}

bool connection_refused(std::uint16_t port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = loopback(port);
  // errno is read before the descriptor is closed, since that call could overwrite it. Other
  // failures, such as a time-out, do not count as refused.
  bool refused = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 && errno == ECONNREFUSED;
  ::close(fd);
  return refused;
}

std::uint16_t closed_port() {
  // Bound but never listening: the port stays taken, and connections are refused.
  static int fd = [] {
    int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback(0);
    ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    return s;
  }();
  sockaddr_in address{};
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  return ntohs(address.sin_port);
}

std::string closed_base_url() { return "http://127.0.0.1:" + std::to_string(closed_port()); }

zw::Tokens sample_tokens(std::string access_token) {
  return {std::move(access_token), "ref", "2026-03-01T18:04:05+00:00", "2026-04-01T18:04:05+00:00", "42", true,
          false, "2026-03-01T17:00:00.120+00:00"};
}

CallbackWait start_callback_wait(const std::string& state, std::chrono::milliseconds wait,
                                 std::chrono::milliseconds read_wait) {
  auto listener = zw::LoopbackListener::open();
  if (!listener) throw std::runtime_error(listener.error());
  CallbackWait w;
  // The port is taken before the listener moves into the task. The listener is already open by
  // then, so a test may connect at once, even before the wait begins.
  w.port = listener->port().value();
  w.result = std::async(std::launch::async, [l = std::move(*listener), state, wait, read_wait]() mutable {
    return zw::wait_for_callback(std::move(l), state, wait, read_wait);
  });
  return w;
}

std::string test_browser_path() { return ZW_TEST_BROWSER; }

}  // namespace zwtest
