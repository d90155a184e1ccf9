#pragma once
// The system's HTTP client: one request and its answer over the one session
// the whole process shares (connections, name look-ups and TLS sessions are
// reused), safe to use from several threads at once. Every request carries the
// program's User-Agent. What to send and how to read the answer is the
// caller's; this layer only moves bytes. Linux uses libcurl, Windows WinHTTP.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zw::platform {

struct HttpHeader {
  std::string name;
  std::string value;
};

// The head of the answer, as far as it has arrived.
struct HttpHead {
  long status = 0;                              // 0 until a status line arrived
  std::vector<HttpHeader> headers;              // in the order received, of the last answer
  std::optional<std::uint64_t> content_length;  // when the answer announces one
};

// Takes the body piece by piece as it arrives; returning false stops reading
// at once (the exchange then ends with `stopped` and an error text).
using HttpBodySink = std::function<bool(const HttpHead& head, std::string_view piece)>;

struct HttpRequest {
  std::string method = "GET";
  std::string url;                  // absolute http or https URL
  std::vector<HttpHeader> headers;  // values free of CR, LF and NUL: the caller checks
  std::optional<std::string> body;  // sent whole, with its length
  // When `body` is none and this is not empty: the body, sent piece after
  // piece with their total length (never joined). The pieces must outlive
  // the exchange.
  std::vector<std::string_view> body_pieces;
  std::chrono::milliseconds connect_timeout{10'000};
  std::chrono::milliseconds total_timeout{0};  // the whole exchange; 0: none
  std::chrono::seconds stall_timeout{0};       // fails when no byte arrives for this long; 0: none
  int max_redirects = 0;  // redirects followed, to https only; 0: a 3xx answer is returned as it is
  HttpBodySink on_body;   // required
};

struct HttpResult {
  HttpHead head;
  std::string redirect_url;  // the absolute target of a 3xx answer that was not followed
  bool stopped = false;      // the sink asked to stop reading
  std::string error;         // empty when the exchange ended normally; else the client's description
};

HttpResult http_exchange(const HttpRequest& request);

// A URL as the HTTP client itself reads it, so that the host a caller checks
// is the host the client connects to.
struct HttpUrl {
  std::string url;     // normalised, as the client sends it
  std::string scheme;  // as written
  std::string host;    // as written (IPv6 addresses may keep their brackets)
  std::string port;    // empty when the URL names none
  bool has_credentials = false;  // a user name or password is part of it
};

// None when the client cannot read `text` as an absolute URL.
std::optional<HttpUrl> parse_http_url(std::string_view text);

}  // namespace zw::platform
