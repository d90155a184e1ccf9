#pragma once
// Winsock for the program's loopback sockets. Windows builds only.
#include <cstdint>
#include <string>

#include <winsock2.h>

#include "common/result.hpp"

namespace zw {

// Starts Winsock once per process and leaves it running until the process
// ends; later calls answer the first one's outcome.
Status start_winsock();

// The system's text for the calling thread's last Winsock error.
std::string last_winsock_error();

// A blocking TCP socket, not inherited by child programs, listening on
// 127.0.0.1 at a port the system chose; no other program may bind the same
// port while it listens. Starts Winsock first. The failure is the system's text.
Result<SOCKET> listen_on_loopback_socket(int backlog);

// The port `listener` is bound to.
Result<std::uint16_t> winsock_local_port(SOCKET listener);

}  // namespace zw
