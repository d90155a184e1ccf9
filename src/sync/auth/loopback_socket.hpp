#pragma once
// The few socket calls of the sign-in listener, the same on every system
// (BSD sockets, Winsock). Every socket here is non-blocking.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "common/result.hpp"

namespace zw::loopback_socket {

// A socket descriptor or a Winsock SOCKET; kNone for no socket.
using Socket = std::intptr_t;
inline constexpr Socket kNone = -1;

// A non-blocking TCP socket listening on 127.0.0.1 at a port the system chose.
// The failure is the system's text.
Result<Socket> listen_on_loopback(int backlog);

// The port `listener` is bound to.
Result<std::uint16_t> local_port(Socket listener);

void close(Socket socket);

// Waits up to `timeout_ms` for any of `sockets` to become readable (or to be
// closed by its peer); element i tells for `sockets[i]`.
Result<std::vector<bool>> wait_readable(std::span<const Socket> sockets, int timeout_ms);

struct NoneWaiting {};
struct ConnectionLost {};  // the one connection being accepted went away
// The next waiting connection (non-blocking), none waiting, or the failure text.
std::variant<Socket, NoneWaiting, ConnectionLost, std::string> accept_connection(Socket listener);

// Reads what can be read without waiting: bytes read (0 when the peer closed
// or the read failed), or none when nothing is there yet.
std::optional<std::size_t> read_available(Socket socket, char* buffer, std::size_t size);

// Sends what the socket takes without waiting: bytes sent, 0 when it takes none.
std::size_t send_available(Socket socket, const char* data, std::size_t size);

}  // namespace zw::loopback_socket
