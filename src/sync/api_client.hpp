#pragma once
// The conventions of every call to the guild web service: base URL, one shared
// HTTP client (libcurl, safe to use from several threads at once), time-outs,
// User-Agent, bearer authorisation and failure texts.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "common/json.hpp"
#include "common/result.hpp"

namespace zw {

struct ApiRequest {
  std::string method;                 // "GET" or "POST"
  std::string path;                   // endpoint path with any query, e.g. "/api/companion/sync"
  std::optional<std::string> bearer;  // access token, never logged
  std::optional<std::string> body;    // compact JSON, sent as application/json
};

struct ApiResponse {
  long status = 0;
  std::string body;          // the whole body as received
  bool body_complete = true;  // false when reading the body failed (e.g. timed out)
  std::string body_error;     // the HTTP client's description when !body_complete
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

// The body as JSON, or the decode failure's description.
Result<Json> read_json(const ApiResponse& response);

// The body as text with invalid UTF-8 replaced; empty when it could not be read.
std::string error_body(const ApiResponse& response);

// "401 Unauthorized"; "599 <unknown status code>" without a standard phrase.
std::string status_text(long status);

inline bool is_success(long status) { return status >= 200 && status <= 299; }

}  // namespace zw
