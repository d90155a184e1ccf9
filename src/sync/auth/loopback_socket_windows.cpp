/*
 * Does the listener's socket work through Winsock. Non-blocking mode is set once on the listening
 * socket and passes to the connections accepted from it, so reads and sends need no flag of their
 * own. Winsock's error codes are sorted into "nothing yet", "this connection is gone" and failures
 * with a text, and the caller closes each socket it was given.
 */
#include "sync/auth/loopback_socket.hpp"

#include <vector>

#include <winsock2.h>
#include <ws2tcpip.h>

#include "common/windows_error.hpp"
#include "common/winsock.hpp"

namespace zw::loopback_socket {
namespace {

// SOCKET is unsigned and as wide as Socket, so values survive the cast both ways; kNone (-1)
// corresponds to INVALID_SOCKET.
SOCKET handle_of(Socket socket) { return static_cast<SOCKET>(socket); }

std::string last_error() { return last_winsock_error(); }

bool set_non_blocking(SOCKET s) {
  u_long on = 1;
  return ::ioctlsocket(s, FIONBIO, &on) == 0;
}

}  // namespace

Result<Socket> listen_on_loopback(int backlog) {
  auto s = listen_on_loopback_socket(backlog);
  if (!s) return fail(s.error());
  if (!set_non_blocking(*s)) {
    // The text is taken before closesocket, which may replace the thread's last error.
    std::string error = last_error();
    ::closesocket(*s);
    return fail(error);
  }
  return static_cast<Socket>(*s);
}

Result<std::uint16_t> local_port(Socket listener) { return winsock_local_port(handle_of(listener)); }

void close(Socket socket) {
  if (socket != kNone) ::closesocket(handle_of(socket));
}

Result<std::vector<bool>> wait_readable(std::span<const Socket> sockets, int timeout_ms) {
  std::vector<WSAPOLLFD> polled;
  polled.reserve(sockets.size());
  for (Socket s : sockets) polled.push_back(WSAPOLLFD{handle_of(s), POLLRDNORM, 0});
  int ready = ::WSAPoll(polled.data(), static_cast<ULONG>(polled.size()), timeout_ms);
  if (ready == SOCKET_ERROR) return fail(last_error());
  std::vector<bool> readable(sockets.size());
  // On a timeout ready is 0 and all elements are false. Otherwise any event counts, so a peer that
  // hung up also shows as readable: with only the second of two sockets closed by its peer, the
  // result is {false, true}.
  for (std::size_t i = 0; i < sockets.size(); ++i) readable[i] = ready > 0 && polled[i].revents != 0;
  return readable;
}

std::variant<Socket, NoneWaiting, ConnectionLost, std::string> accept_connection(Socket listener) {
  SOCKET client = ::accept(handle_of(listener), nullptr, nullptr);
  if (client != INVALID_SOCKET) {
    // An accepted socket inherits the listener's non-blocking mode; the
    // handle is kept from child processes like every socket of the program.
    ::SetHandleInformation(reinterpret_cast<HANDLE>(client), HANDLE_FLAG_INHERIT, 0);
    return static_cast<Socket>(client);
  }
  int err = ::WSAGetLastError();
  if (err == WSAEWOULDBLOCK) return NoneWaiting{};
  // These codes end only the connection being accepted, so they are told apart from the failures
  // below, which carry a text.
  if (err == WSAECONNRESET || err == WSAECONNABORTED || err == WSAEINTR || err == WSAENETDOWN ||
      err == WSAEHOSTUNREACH || err == WSAENETUNREACH) {
    return ConnectionLost{};
  }
  return windows_error_text(static_cast<unsigned long>(err));
}

std::optional<std::size_t> read_available(Socket socket, char* buffer, std::size_t size) {
  int n = ::recv(handle_of(socket), buffer, static_cast<int>(size), 0);
  if (n == SOCKET_ERROR) {
    int err = ::WSAGetLastError();
    if (err == WSAEWOULDBLOCK || err == WSAEINTR) return std::nullopt;
    // A failed read looks like a closed peer: either way nothing more will come from this
    // connection.
    return 0;
  }
  return static_cast<std::size_t>(n);
}

std::size_t send_available(Socket socket, const char* data, std::size_t size) {
  int n = ::send(handle_of(socket), data, static_cast<int>(size), 0);
  // A full send buffer and a broken connection both give 0; a positive result may be less than
  // size, leaving the rest to the caller.
  return n <= 0 ? 0 : static_cast<std::size_t>(n);
}

}  // namespace zw::loopback_socket
