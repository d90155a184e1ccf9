#pragma once
// Reading one HTTP/1.1 request from the bytes a connection has sent so far.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace zw {

inline constexpr std::size_t kMaxRequestHead = 16 * 1024;
inline constexpr std::size_t kMaxRequestBody = 1024 * 1024;

struct HttpRequest {
  std::string method;
  std::string target;  // as sent: path and query
  std::map<std::string, std::string> headers;  // names in lower case; a repeated name keeps the first
  std::string body;
  bool keep_alive = true;

  // The header's value, or nullptr when it was not sent.
  const std::string* header(const std::string& lower_name) const;
  // The target without its query.
  std::string_view path() const;
};

struct RequestIncomplete {};
struct RequestRead {
  HttpRequest request;
  std::size_t used = 0;  // bytes of the buffer the request took
};
struct RequestRefused {
  int status = 400;  // what to answer before closing the connection
};
using RequestParse = std::variant<RequestIncomplete, RequestRead, RequestRefused>;

// Reads the request at the start of `buffer`. A body needs Content-Length;
// chunked bodies are refused (411), as are heads over kMaxRequestHead (431)
// and bodies over kMaxRequestBody (413).
RequestParse parse_http_request(std::string_view buffer);

}  // namespace zw
