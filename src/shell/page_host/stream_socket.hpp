#pragma once
// Blocking TCP sockets on 127.0.0.1 for the page host: one thread per
// connection, so every call here may wait. The same on every system (BSD
// sockets, Winsock).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/result.hpp"

namespace zw::stream_socket {

// A socket descriptor or a Winsock SOCKET; kNone for no socket.
using Socket = std::intptr_t;
inline constexpr Socket kNone = -1;

// A socket listening on 127.0.0.1 at a port the system chose; no other
// program may bind the same port. The failure is the system's text.
Result<Socket> listen_on_loopback();

Result<std::uint16_t> local_port(Socket listener);

// Waits for the next connection; fails when the listener was closed.
Result<Socket> accept_connection(Socket listener);

// How long a receive or a send may wait before it gives up.
void set_timeouts(Socket socket, std::chrono::milliseconds receive, std::chrono::milliseconds send);

enum class Received { data, closed, timed_out };
// Reads what has arrived, waiting for at least one byte: `count` bytes read
// (data), the peer closed or the socket failed (closed), or the receive time
// limit passed (timed_out).
Received receive(Socket socket, char* buffer, std::size_t size, std::size_t& count);

// Sends all of `bytes`; false when the peer went away or the send timed out.
bool send_all(Socket socket, std::string_view bytes);

// Ends both directions; the peer sees the connection end.
void shut_down(Socket socket);
// Wakes a thread waiting on `socket` for good. Answers whether that closed
// the socket (Winsock wakes a waiting receive only by closing it); the caller
// then must not close it again.
bool interrupt(Socket socket);
void close(Socket socket);

}  // namespace zw::stream_socket
