#include "shell/page_host/stream_socket.hpp"


#include <winsock2.h>
#include <ws2tcpip.h>

#include "common/windows_error.hpp"
#include "common/winsock.hpp"

namespace zw::stream_socket {
namespace {

SOCKET handle_of(Socket socket) { return static_cast<SOCKET>(socket); }

std::string last_error() { return last_winsock_error(); }

}  // namespace

Result<Socket> listen_on_loopback() {
  if (auto started = start_winsock(); !started) return fail(started.error());
  SOCKET s = ::WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
  if (s == INVALID_SOCKET) return fail(last_error());
  BOOL exclusive = TRUE;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = 0;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::setsockopt(s, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&exclusive),
                   sizeof exclusive) != 0 ||
      ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(s, 32) != 0) {
    std::string error = last_error();
    ::closesocket(s);
    return fail(error);
  }
  return static_cast<Socket>(s);
}

Result<std::uint16_t> local_port(Socket listener) {
  sockaddr_in address{};
  int length = sizeof address;
  if (::getsockname(handle_of(listener), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    return fail(last_error());
  }
  return ntohs(address.sin_port);
}

Result<Socket> accept_connection(Socket listener) {
  for (;;) {
    SOCKET client = ::accept(handle_of(listener), nullptr, nullptr);
    if (client != INVALID_SOCKET) {
      ::SetHandleInformation(reinterpret_cast<HANDLE>(client), HANDLE_FLAG_INHERIT, 0);
      return static_cast<Socket>(client);
    }
    int err = ::WSAGetLastError();
    if (err == WSAECONNRESET || err == WSAECONNABORTED || err == WSAEINTR) continue;
    return fail(windows_error_text(static_cast<unsigned long>(err)));
  }
}

void set_timeouts(Socket socket, std::chrono::milliseconds receive, std::chrono::milliseconds send) {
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
  if (n == SOCKET_ERROR && ::WSAGetLastError() == WSAETIMEDOUT) return Received::timed_out;
  return Received::closed;
}

bool send_all(Socket socket, std::string_view bytes) {
  while (!bytes.empty()) {
    int n = ::send(handle_of(socket), bytes.data(), static_cast<int>(bytes.size()), 0);
    if (n <= 0) return false;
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
  return true;
}

void close(Socket socket) {
  if (socket != kNone) ::closesocket(handle_of(socket));
}

}  // namespace zw::stream_socket
