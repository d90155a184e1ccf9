/*
 * Implements the same loopback sockets with Winsock, leaving the listener's creation and port
 * lookup to shared helpers. Failures are read from WSAGetLastError() rather than errno. Unlike the
 * POSIX side, interrupt() gives the socket up entirely, so ownership after it depends on its
 * answer.
 */
#include "shell/page_host/stream_socket.hpp"

#include <winsock2.h>
#include <ws2tcpip.h>

#include "common/windows_error.hpp"
#include "common/winsock.hpp"

namespace zw::stream_socket {
namespace {

// kNone (-1) converts to INVALID_SOCKET, which also has all bits set.
SOCKET handle_of(Socket socket) { return static_cast<SOCKET>(socket); }

}  // namespace

Result<Socket> listen_on_loopback() {
  return listen_on_loopback_socket(32).transform([](SOCKET s) { return static_cast<Socket>(s); });
}

Result<std::uint16_t> local_port(Socket listener) { return winsock_local_port(handle_of(listener)); }

Result<Socket> accept_connection(Socket listener) {
  for (;;) {
    SOCKET client = ::accept(handle_of(listener), nullptr, nullptr);
    // Accepted sockets are inheritable by default; clearing the flag keeps a child process from
    // holding the connection open.
    if (client != INVALID_SOCKET) {
      ::SetHandleInformation(reinterpret_cast<HANDLE>(client), HANDLE_FLAG_INHERIT, 0);
      return static_cast<Socket>(client);
    }
    int err = ::WSAGetLastError();
    // These errors concern one client that reset or left early, or an interrupted call, so waiting
    // goes on; other errors end it.
    if (err == WSAECONNRESET || err == WSAECONNABORTED || err == WSAEINTR) continue;
    return fail(windows_error_text(static_cast<unsigned long>(err)));
  }
}

void set_timeouts(Socket socket, std::chrono::milliseconds receive, std::chrono::milliseconds send) {
  // Winsock takes these limits as a DWORD of milliseconds, not as a timeval.
  DWORD r = static_cast<DWORD>(receive.count());
  DWORD s = static_cast<DWORD>(send.count());
  ::setsockopt(handle_of(socket), SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&r), sizeof r);
  ::setsockopt(handle_of(socket), SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&s), sizeof s);
}

Received receive(Socket socket, char* buffer, std::size_t size, std::size_t& count) {
  int n = ::recv(handle_of(socket), buffer, static_cast<int>(size), 0);
  if (n > 0) {
    count = static_cast<std::size_t>(n);
    return Received::data;
  }
  // An orderly close gives 0 and is not an error, so only SOCKET_ERROR makes the last error worth
  // reading.
  if (n == SOCKET_ERROR && ::WSAGetLastError() == WSAETIMEDOUT) return Received::timed_out;
  return Received::closed;
}

bool send_all(Socket socket, std::string_view bytes) {
  while (!bytes.empty()) {
    int n = ::send(handle_of(socket), bytes.data(), static_cast<int>(bytes.size()), 0);
    if (n <= 0) return false;
    // Drops what was accepted, so a partial send continues at the first unsent byte.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

void shut_down(Socket socket) {
  if (socket != kNone) ::shutdown(handle_of(socket), SD_BOTH);
}

bool interrupt(Socket socket) {
  if (socket == kNone) return false;
  ::shutdown(handle_of(socket), SD_BOTH);
  ::closesocket(handle_of(socket));
  // The handle value may be given to a new socket from here on, so a second close could hit a
  // stranger's connection.
  return true;
}

void close(Socket socket) {
  if (socket != kNone) ::closesocket(handle_of(socket));
}

}  // namespace zw::stream_socket
