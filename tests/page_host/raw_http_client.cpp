/*
 * Speaks HTTP/1.1 over a plain blocking socket, so that tests control each byte of a request.
 * Received bytes collect in one buffer that the read methods share: reading a head or a response
 * takes its part off the front and leaves the rest for the next read, while read_until takes
 * nothing off. Failures aren't thrown: a refused connection, a failed send or an early end shows
 * up as status 0, a short body or missing text.
 */
#include "page_host/raw_http_client.hpp"

#include <charconv>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include "common/text.hpp"

namespace zw::test {
namespace {

#ifdef _WIN32
using Native = SOCKET;
void close_native(std::intptr_t s) { ::closesocket(static_cast<Native>(s)); }
#else
using Native = int;
void close_native(std::intptr_t s) { ::close(static_cast<Native>(s)); }
#endif

}  // namespace

RawConnection::RawConnection(std::uint16_t port) {
#ifdef _WIN32
  WSADATA data{};
  ::WSAStartup(MAKEWORD(2, 2), &data);
#endif
  Native s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // On failure socket_ keeps its -1, which makes connected() false and turns later sends and reads
  // into calls that do nothing.
  if (::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close_native(static_cast<std::intptr_t>(s));
    return;
  }
  socket_ = static_cast<std::intptr_t>(s);
}

RawConnection::~RawConnection() { close(); }

bool RawConnection::connected() const { return socket_ != -1; }

// May be called repeatedly: resetting to -1 keeps the destructor from closing a descriptor that a
// test has already closed.
void RawConnection::close() {
  if (socket_ != -1) close_native(socket_);
  socket_ = -1;
}

void RawConnection::send(std::string_view bytes) {
  // One send call may accept only part of the bytes, so the loop drops what went out and continues
  // with the rest.
  while (!bytes.empty() && socket_ != -1) {
    auto n = ::send(static_cast<Native>(socket_), bytes.data(), static_cast<int>(bytes.size()), 0);
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Blocks until some bytes arrive. False means the peer closed, an error or no socket, and it is
// what ends the read loops when the awaited data never comes.
bool RawConnection::fill() {
  if (socket_ == -1) return false;
  char chunk[4096];
  auto n = ::recv(static_cast<Native>(socket_), chunk, sizeof chunk, 0);
  if (n <= 0) return false;
  buffer_.append(chunk, static_cast<std::size_t>(n));
  return true;
}

RawResponse RawConnection::read_head() {
  RawResponse response;
  std::size_t end;
  while ((end = buffer_.find("\r\n\r\n")) == std::string::npos) {
    if (!fill()) return response;
  }
  std::string head = buffer_.substr(0, end);
  buffer_.erase(0, end + 4);
  std::size_t line_end = head.find("\r\n");
  std::string status_line = head.substr(0, line_end);
  // In "HTTP/1.1 200 OK" the code sits at offsets 9 to 11, so 12 characters are needed; a shorter
  // line leaves status at 0.
  if (status_line.size() >= 12) {
    std::from_chars(status_line.data() + 9, status_line.data() + 12, response.status);
  }
  while (line_end != std::string::npos) {
    std::size_t start = line_end + 2;
    line_end = head.find("\r\n", start);
    std::string line = head.substr(start, line_end == std::string::npos ? std::string::npos : line_end - start);
    std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string value = line.substr(colon + 1);
    while (!value.empty() && value.front() == ' ') value.erase(0, 1);
    response.headers[ascii_lower(line.substr(0, colon))] = value;
  }
  return response;
}

RawResponse RawConnection::read_response() {
  RawResponse response = read_head();
  if (response.status == 0) return response;
  std::size_t length = 0;
  if (auto it = response.headers.find("content-length"); it != response.headers.end()) {
    std::from_chars(it->second.data(), it->second.data() + it->second.size(), length);
  }
  while (buffer_.size() < length) {
    if (!fill()) break;
  }
  response.body = buffer_.substr(0, length);
  buffer_.erase(0, response.body.size());
  return response;
}

std::string RawConnection::read_until(std::string_view text) {
  while (buffer_.find(text) == std::string::npos) {
    if (!fill()) break;
  }
  return buffer_;
}

std::string raw_request(std::string_view method, std::string_view target, std::string_view host,
                        std::string_view origin, std::string_view body) {
  std::string out = std::string(method) + " " + std::string(target) + " HTTP/1.1\r\n";
  if (!host.empty()) out += "Host: " + std::string(host) + "\r\n";
  if (!origin.empty()) out += "Origin: " + std::string(origin) + "\r\n";
  // A POST with an empty body still announces Content-Length: 0.
  if (!body.empty() || method == "POST") {
    out += "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
  }
  out += "\r\n";
  out += body;
  return out;
}

}  // namespace zw::test
