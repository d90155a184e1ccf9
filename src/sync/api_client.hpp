#pragma once
// The conventions of every call to the guild web service: base URL, the one
// shared HTTP client of platform/http_transport.hpp (safe to use from several
// threads at once), time-outs, bearer authorisation and failure texts.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/json.hpp"
#include "common/result.hpp"

namespace zw {

struct ApiRequest {
  std::string method;                 // "GET" or "POST"
  std::string path;                   // endpoint path with any query, e.g. "/api/companion/sync"
  std::optional<std::string> bearer;  // access token, never logged
  std::optional<std::string> body;    // compact JSON, sent as application/json
  bool absolute_url = false;          // `path` is a whole http(s) URL, not a path under the base URL
  std::size_t body_limit = 0;         // when not 0, reading stops as soon as this many bytes arrived
  std::vector<std::string_view> body_pieces;  // when `body` is none: the body in pieces, in order (kept alive by the caller)
};

struct ApiResponse {
  long status = 0;
  std::string body;          // the whole body as received
  bool body_complete = true;  // false when reading the body failed (e.g. timed out)
  std::string body_error;     // the HTTP client's description when !body_complete
  bool body_over_limit = false;  // reading stopped at the request's body_limit
  std::string redirect_url;      // where a 3xx answer points (not followed)
};

// Builds an API request for base URL + path; `body` is written compactly.
ApiRequest api_request(std::string_view method, std::string_view path, std::optional<std::string> bearer,
                       const std::optional<Json>& body);

// How long a call may take: the whole request, and its connection alone.
struct ApiTimeouts {
  std::chrono::milliseconds total{30'000};
  std::chrono::milliseconds connect{10'000};
};

// The time-outs of every call the program makes.
inline constexpr ApiTimeouts kApiTimeouts{};

// Sends the request. A send failure is the HTTP client's own description.
Result<ApiResponse> send(const ApiRequest& request, const ApiTimeouts& timeouts = kApiTimeouts);

// A GET of an absolute URL through the shared client, with the same time-outs
// and User-Agent as the API calls. The caller checks the URL's scheme and host.
Result<ApiResponse> get_url(std::string_view url);

// What a download reports while it runs (on the calling thread).
struct DownloadHooks {
  // Once, when the body starts (or when an empty body ended): the announced length, if any.
  std::function<void(std::optional<std::uint64_t> content_length)> started;
  // For every piece of the body received.
  std::function<void(std::size_t chunk_length)> chunk;
  std::size_t max_bytes = std::size_t{1} << 30;
};

// Downloads an absolute URL whole (redirects only to https). It has no overall
// time limit, only a stall limit; the failure is the HTTP status ("404 Not
// Found") or the HTTP client's description (a cut-off body among them).
Result<std::string> download_url(std::string_view url, const DownloadHooks& hooks);

// The body as JSON, or the decode failure's description.
Result<Json> read_json(const ApiResponse& response);

// The body as text with invalid UTF-8 replaced; empty when it could not be read.
std::string error_body(const ApiResponse& response);

// "401 Unauthorized"; "599 <unknown status code>" without a standard phrase.
std::string status_text(long status);

inline bool is_success(long status) { return status >= 200 && status <= 299; }

}  // namespace zw
