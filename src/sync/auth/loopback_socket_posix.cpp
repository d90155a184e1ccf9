#include "sync/auth/loopback_socket.hpp"

#include <cerrno>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "common/paths.hpp"

namespace zw::loopback_socket {
namespace {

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

int fd_of(Socket socket) { return static_cast<int>(socket); }

}  // namespace

Result<Socket> listen_on_loopback(int backlog) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return fail(errno_text(errno));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = 0;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, backlog) != 0) {
    // Saved first, since ::close may overwrite errno and the text would then describe the wrong
    // error.
    int err = errno;
    ::close(fd);
    return fail(errno_text(err));
  }
  return Socket{fd};
}

Result<std::uint16_t> local_port(Socket listener) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  if (::getsockname(fd_of(listener), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    return fail(errno_text(errno));
  }
  // The port is stored in network byte order: 8080 lies in memory as 1F 90, which a little-endian
  // machine would read as 36895 without ntohs.
  return ntohs(address.sin_port);
}

void close(Socket socket) {
  if (socket != kNone) ::close(fd_of(socket));
}

Result<std::vector<bool>> wait_readable(std::span<const Socket> sockets, int timeout_ms) {
  std::vector<pollfd> polled;
  polled.reserve(sockets.size());
  // kNone becomes descriptor -1, which poll skips with revents 0, so its element stays false.
  for (Socket s : sockets) polled.push_back(pollfd{fd_of(s), POLLIN, 0});
  int ready = ::poll(polled.data(), polled.size(), timeout_ms);
  // A signal may end the wait early; that is answered like a timeout, with every element false.
  if (ready < 0 && errno != EINTR) return fail(errno_text(errno));
  std::vector<bool> readable(sockets.size());
  // Any event counts, not just POLLIN: poll also reports hang-ups and errors unasked, and the read
  // that follows then finds out which it was.
  for (std::size_t i = 0; i < sockets.size(); ++i) readable[i] = ready > 0 && polled[i].revents != 0;
  return readable;
}

std::variant<Socket, NoneWaiting, ConnectionLost, std::string> accept_connection(Socket listener) {
  int client = ::accept4(fd_of(listener), nullptr, nullptr, SOCK_CLOEXEC);
  if (client >= 0) return Socket{client};
  int err = errno;
  if (err == EAGAIN || err == EWOULDBLOCK) return NoneWaiting{};
  if (is_connection_error(err)) return ConnectionLost{};
  return errno_text(err);
}

std::optional<std::size_t> read_available(Socket socket, char* buffer, std::size_t size) {
  // MSG_DONTWAIT keeps this one call from blocking, whatever mode the socket itself is in.
  ssize_t n = ::recv(fd_of(socket), buffer, size, MSG_DONTWAIT);
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return std::nullopt;
  return n < 0 ? 0 : static_cast<std::size_t>(n);
}

std::size_t send_available(Socket socket, const char* data, std::size_t size) {
  for (;;) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error; without it SIGPIPE would by
    // default end the process.
    ssize_t n = ::send(fd_of(socket), data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    return n <= 0 ? 0 : static_cast<std::size_t>(n);
  }
}

}  // namespace zw::loopback_socket
