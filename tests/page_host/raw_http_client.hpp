#pragma once
// A bare HTTP client for the page host's tests: sends exactly the bytes a
// test writes (any Host, Origin or method) and reads one response back.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace zw::test {

struct RawResponse {
  int status = 0;  // 0 when no response arrived
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
};

class RawConnection {
 public:
  explicit RawConnection(std::uint16_t port);  // connects to 127.0.0.1:port
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool connected() const;
  void send(std::string_view bytes);
  // Reads one response with a Content-Length body.
  RawResponse read_response();
  // Reads the head of a streamed response (no Content-Length).
  RawResponse read_head();
  // Reads until `text` has arrived (or the connection ends); answers all read so far.
  std::string read_until(std::string_view text);
  void close();

 private:
  bool fill();
  std::intptr_t socket_ = -1;
  std::string buffer_;
};

// One request with the usual head: method, target, Host, optional Origin and body.
std::string raw_request(std::string_view method, std::string_view target, std::string_view host,
                        std::string_view origin = {}, std::string_view body = {});

}  // namespace zw::test
