/*
 * Builds API requests and runs them, along with plain fetches and downloads, over the platform's
 * HTTP exchange. send and get_url both go through perform, which gathers the body in memory and
 * hands back an ApiResponse whatever the HTTP status, so callers judge the status first and then
 * use read_json or error_body. download_url sets up its own exchange instead: it follows
 * redirects, has a stall limit in place of a total time-out, and turns a non-2xx status into a
 * failure.
 */
#include "sync/api_client.hpp"

#include <chrono>

#include "common/deployment.hpp"
#include "common/text.hpp"
#include "platform/http_transport.hpp"

namespace zw {
namespace {

// A header value that could end its line or the header block early: a CR,
// LF or NUL would let text from the service add headers of its own.
bool is_safe_header_value(std::string_view value) {
  // The explicit length 3 keeps the NUL in the searched set; a view built from the bare literal
  // would end before it.
  return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

}  // namespace

ApiRequest api_request(std::string_view method, std::string_view path, std::optional<std::string> bearer,
                       const std::optional<Json>& body) {
  ApiRequest request{std::string(method), std::string(path), std::move(bearer), std::nullopt};
  if (body) request.body = to_json_text(*body);
  return request;
}

namespace {

// Once a status has arrived the Result holds a response, even if the body broke off, so callers
// must look at body_complete too.
Result<ApiResponse> perform(const std::string& url, const ApiRequest& request, const ApiTimeouts& timeouts) {
  platform::HttpRequest exchange;
  exchange.method = request.method;
  exchange.url = url;
  exchange.connect_timeout = timeouts.connect;
  exchange.total_timeout = timeouts.total;
  if (request.bearer) {
    if (!is_safe_header_value(*request.bearer)) return fail("the access token holds a line break or NUL character");
    exchange.headers.push_back({"Authorization", "Bearer " + *request.bearer});
  }
  if (request.body) {
    exchange.headers.push_back({"Content-Type", "application/json"});
    exchange.body = request.body;
  } else if (!request.body_pieces.empty()) {
    exchange.headers.push_back({"Content-Type", "application/json"});
    exchange.body_pieces = request.body_pieces;
  }

  ApiResponse response;
  exchange.on_body = [&](const platform::HttpHead&, std::string_view piece) {
    response.body.append(piece);
    // The piece is appended whole before this test, so the body can pass the limit: with
    // body_limit 10, pieces of 6 and 6 bytes stop at 12.
    if (request.body_limit != 0 && response.body.size() >= request.body_limit) {
      response.body_over_limit = true;
      return false;
    }
    return true;
  };
  platform::HttpResult result = platform::http_exchange(exchange);
  response.status = result.head.status;
  response.redirect_url = std::move(result.redirect_url);
  if (result.error.empty()) return response;
  if (response.status == 0) return fail(std::move(result.error));
  // The status line arrived but the body did not come in whole.
  response.body_complete = false;
  response.body_error = std::move(result.error);
  return response;
}

}  // namespace

Result<ApiResponse> send(const ApiRequest& request, const ApiTimeouts& timeouts) {
  auto settings = deployment();
  if (!settings) return fail(settings.error());
  return perform(request.absolute_url ? request.path : settings->base_url + request.path, request, timeouts);
}

Result<ApiResponse> get_url(std::string_view url) {
  return perform(std::string(url), ApiRequest{"GET", "", std::nullopt, std::nullopt}, kApiTimeouts);
}

namespace {

constexpr std::chrono::seconds kStall{30};  // a download that moves no byte for this long fails
constexpr int kMaxDownloadRedirects = 5;

}  // namespace

Result<std::string> download_url(std::string_view url, const DownloadHooks& hooks) {
  platform::HttpRequest exchange;
  exchange.url = std::string(url);
  exchange.connect_timeout = kApiTimeouts.connect;
  exchange.stall_timeout = kStall;
  exchange.max_redirects = kMaxDownloadRedirects;

  std::string body;
  bool started = false;
  bool too_large = false;
  auto announce_start = [&](const platform::HttpHead& head) {
    if (started) return;
    started = true;
    if (hooks.started) hooks.started(head.content_length);
  };
  exchange.on_body = [&](const platform::HttpHead& head, std::string_view piece) {
    if (!is_success(head.status)) return true;  // an error page: only its status counts
    // Tested before appending, so the body never exceeds max_bytes, while reaching it exactly is
    // allowed: with max_bytes 10 and 6 bytes held, 4 more pass and 5 stop the download.
    if (body.size() + piece.size() > hooks.max_bytes) {
      too_large = true;
      return false;
    }
    announce_start(head);
    body.append(piece);
    if (hooks.chunk) hooks.chunk(piece.size());
    return true;
  };
  platform::HttpResult result = platform::http_exchange(exchange);
  const long status = result.head.status;
  // The order of these checks picks the message: a 404 whose page was cut off reports its status,
  // and a download stopped for its size reports that before any error of the exchange.
  if (status != 0 && !is_success(status)) return fail(status_text(status));
  if (too_large) return fail("the download is larger than " + std::to_string(hooks.max_bytes) + " bytes");
  if (!result.error.empty()) return fail(std::move(result.error));
  announce_start(result.head);  // an empty body still starts and ends
  return body;
}

Result<Json> read_json(const ApiResponse& response) {
  if (!response.body_complete) return fail(response.body_error);
  return parse_json(response.body);
}

std::string error_body(const ApiResponse& response) {
  // A partial text is dropped, so callers get either the whole body or nothing.
  if (!response.body_complete) return "";
  return lossy_utf8(response.body);
}

}  // namespace zw
