/*
 * Implements the loopback sockets on blocking POSIX descriptors. The listener binds to port 0 and
 * local_port() reads back the port it was given; connections accepted from it get their limits
 * from set_timeouts(), which receive() and send_all() then meet as failed calls. Waits broken off
 * by a signal are repeated, so callers do not see EINTR from accepting, receiving or sending.
 */
#include "shell/page_host/stream_socket.hpp"

#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace zw::stream_socket {
namespace {

int fd_of(Socket socket) { return static_cast<int>(socket); }

std::string last_error() { return std::strerror(errno); }

// Splits the limit because tv_usec must stay below one million: 1500 ms becomes 1 s and 500000 us.
// A limit of zero means no limit to the socket options.
timeval as_timeval(std::chrono::milliseconds limit) {
  timeval value{};
  value.tv_sec = static_cast<time_t>(limit.count() / 1000);
  value.tv_usec = static_cast<suseconds_t>((limit.count() % 1000) * 1000);
  return value;
}

}  // namespace

Result<Socket> listen_on_loopback() {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return fail(last_error());
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = 0;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 32) != 0) {
    // Taken before the descriptor is closed, because closing may overwrite errno.
    std::string error = last_error();
    ::close(fd);
    return fail(error);
  }
  return static_cast<Socket>(fd);
}

Result<std::uint16_t> local_port(Socket listener) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  if (::getsockname(fd_of(listener), reinterpret_cast<sockaddr*>(&address), &length) != 0) return fail(last_error());
  return ntohs(address.sin_port);
}

Result<Socket> accept_connection(Socket listener) {
  for (;;) {
    int fd = ::accept4(fd_of(listener), nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) return static_cast<Socket>(fd);
    // ECONNABORTED concerns one client that left while still queued; the listener itself goes on
    // working.
    if (errno == EINTR || errno == ECONNABORTED) continue;
    return fail(last_error());
  }
}

void set_timeouts(Socket socket, std::chrono::milliseconds receive, std::chrono::milliseconds send) {
  timeval r = as_timeval(receive);
  timeval s = as_timeval(send);
  ::setsockopt(fd_of(socket), SOL_SOCKET, SO_RCVTIMEO, &r, sizeof r);
  ::setsockopt(fd_of(socket), SOL_SOCKET, SO_SNDTIMEO, &s, sizeof s);
}

Received receive(Socket socket, char* buffer, std::size_t size, std::size_t& count) {
  for (;;) {
    ssize_t n = ::recv(fd_of(socket), buffer, size, 0);
    if (n > 0) {
      count = static_cast<std::size_t>(n);
      return Received::data;
    }
    if (n < 0 && errno == EINTR) continue;
    // An expired SO_RCVTIMEO is reported as EAGAIN or EWOULDBLOCK, not as an error of its own.
    // `count` is written only when data arrived.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Received::timed_out;
    return Received::closed;
  }
}

bool send_all(Socket socket, std::string_view bytes) {
  while (!bytes.empty()) {
    // Without MSG_NOSIGNAL, sending to a peer that has gone raises SIGPIPE, which by default ends
    // the whole process.
    ssize_t n = ::send(fd_of(socket), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    // The system may take only part: if 4 of 10 bytes went out, the next round sends the other 6.
    // The time limit therefore applies to each send, not to the whole text.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

void shut_down(Socket socket) {
  if (socket != kNone) ::shutdown(fd_of(socket), SHUT_RDWR);
}

bool interrupt(Socket socket) {
  shut_down(socket);
  // The descriptor stays open, so its number cannot be reused while the woken thread still holds
  // it; the caller still has to close it.
  return false;
}

void close(Socket socket) {
  if (socket != kNone) ::close(fd_of(socket));
}

}  // namespace zw::stream_socket
