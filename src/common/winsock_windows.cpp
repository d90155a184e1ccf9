#include "common/winsock.hpp"

#include <mutex>

#include <winsock2.h>

#include "common/windows_error.hpp"

namespace zw {

Status start_winsock() {
  static std::once_flag once;
  static int started = -1;
  std::call_once(once, [] {
    WSADATA data{};
    started = ::WSAStartup(MAKEWORD(2, 2), &data);
  });
  if (started != 0) return fail(windows_error_text(static_cast<unsigned long>(started)));
  return {};
}

std::string last_winsock_error() { return windows_error_text(static_cast<unsigned long>(::WSAGetLastError())); }

}  // namespace zw
