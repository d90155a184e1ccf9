#pragma once
// Winsock for the program's loopback sockets. Windows builds only.
#include <string>

#include "common/result.hpp"

namespace zw {

// Starts Winsock once per process and leaves it running until the process
// ends; later calls answer the first one's outcome.
Status start_winsock();

// The system's text for the calling thread's last Winsock error.
std::string last_winsock_error();

}  // namespace zw
