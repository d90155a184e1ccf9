/*
 * Opens loopback listeners through Winsock. listen_on_loopback_socket starts the library and binds
 * to a port the system picks, which winsock_local_port then reads back from the socket. The
 * outcome of the one start is kept in a static that later calls read.
 */
#include "common/winsock.hpp"

#include <mutex>

#include <winsock2.h>
#include <ws2tcpip.h>

#include "common/windows_error.hpp"

namespace zw {

Status start_winsock() {
  static std::once_flag once;
  static int started = -1;
  std::call_once(once, [] {
    WSADATA data{};
    started = ::WSAStartup(MAKEWORD(2, 2), &data);
  });
  // WSAStartup returns its error code directly, so WSAGetLastError is not asked here.
  if (started != 0) return fail(windows_error_text(static_cast<unsigned long>(started)));
  return {};
}

std::string last_winsock_error() { return windows_error_text(static_cast<unsigned long>(::WSAGetLastError())); }

Result<SOCKET> listen_on_loopback_socket(int backlog) {
  if (auto started = start_winsock(); !started) return fail(started.error());
  SOCKET s = ::WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
  if (s == INVALID_SOCKET) return fail(last_winsock_error());
  BOOL exclusive = TRUE;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = 0;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Exclusive use has to be set before bind to take effect.
  if (::setsockopt(s, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&exclusive),
                   sizeof exclusive) != 0 ||
      ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(s, backlog) != 0) {
    // Read before closesocket, which may replace the thread's last error.
    std::string error = last_winsock_error();
    ::closesocket(s);
    return fail(error);
  }
  // From here on the caller owns the socket and has to close it.
  return s;
}

Result<std::uint16_t> winsock_local_port(SOCKET listener) {
  sockaddr_in address{};
  int length = sizeof address;
  if (::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    return fail(last_winsock_error());
  }
  return ntohs(address.sin_port);
}

}  // namespace zw
