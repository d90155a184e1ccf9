#include "sync/api_client.hpp"

#include <algorithm>
#include <array>
#include <mutex>

#include <curl/curl.h>

#include "common/build_config.hpp"
#include "common/deployment.hpp"
#include "common/text.hpp"

namespace zw {
namespace {

// The process-wide part of the client: one share handle through which every
// request's easy handle reuses connections, DNS answers and TLS sessions. It is
// created by the first request and lives until the process ends.
class SharedClient {
 public:
  static SharedClient& get() {
    static SharedClient* client = new SharedClient();  // never destroyed: requests may run until exit
    return *client;
  }

  // Null when the share handle could not be built; requests then run unshared.
  CURLSH* share() const { return share_; }

 private:
  SharedClient() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    share_ = curl_share_init();
    if (!share_) return;
    bool ok = curl_share_setopt(share_, CURLSHOPT_LOCKFUNC, &SharedClient::lock) == CURLSHE_OK &&
              curl_share_setopt(share_, CURLSHOPT_UNLOCKFUNC, &SharedClient::unlock) == CURLSHE_OK &&
              curl_share_setopt(share_, CURLSHOPT_USERDATA, this) == CURLSHE_OK &&
              curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT) == CURLSHE_OK &&
              curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS) == CURLSHE_OK &&
              curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION) == CURLSHE_OK;
    if (!ok) {
      curl_share_cleanup(share_);
      share_ = nullptr;
    }
  }

  static void lock(CURL*, curl_lock_data data, curl_lock_access, void* self) {
    static_cast<SharedClient*>(self)->mutex_for(data).lock();
  }
  static void unlock(CURL*, curl_lock_data data, void* self) {
    static_cast<SharedClient*>(self)->mutex_for(data).unlock();
  }
  std::mutex& mutex_for(curl_lock_data data) {
    auto index = static_cast<std::size_t>(data);
    return locks_[index < locks_.size() ? index : 0];
  }

  CURLSH* share_ = nullptr;
  std::array<std::mutex, CURL_LOCK_DATA_LAST> locks_;
};

// Where the body goes, and the size at which reading stops (0: none).
struct BodySink {
  std::string* body;
  std::size_t limit;
  bool over_limit = false;
};

size_t append_body(char* data, size_t size, size_t count, void* target) {
  auto* sink = static_cast<BodySink*>(target);
  sink->body->append(data, size * count);
  if (sink->limit != 0 && sink->body->size() >= sink->limit) {
    sink->over_limit = true;
    return 0;  // ends the transfer
  }
  return size * count;
}

// Owns the easy handle and header list of one request.
struct EasyRequest {
  CURL* easy = curl_easy_init();
  curl_slist* headers = nullptr;
  ~EasyRequest() {
    curl_slist_free_all(headers);
    if (easy) curl_easy_cleanup(easy);
  }
  void add_header(const std::string& line) {
    if (curl_slist* grown = curl_slist_append(headers, line.c_str())) headers = grown;
  }
};

// A header value that could end its line or the header block early: a CR,
// LF or NUL would let text from the service add headers of its own.
bool is_safe_header_value(std::string_view value) {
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

// What every request through the shared client has in common.
void set_common_options(CURL* easy, const std::string& url, char* error_buffer, long connect_timeout_ms) {
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error_buffer);
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, connect_timeout_ms);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, build::kUserAgent);
  if (CURLSH* share = SharedClient::get().share()) curl_easy_setopt(easy, CURLOPT_SHARE, share);
}

Result<ApiResponse> perform(const std::string& url, const ApiRequest& request, const ApiTimeouts& timeouts) {
  EasyRequest req;
  if (!req.easy) return fail("could not create an HTTP request");
  CURL* easy = req.easy;

  char error_buffer[CURL_ERROR_SIZE] = {};
  ApiResponse response;
  BodySink sink{&response.body, request.body_limit};
  set_common_options(easy, url, error_buffer, timeouts.connect.count());
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeouts.total.count()));
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &append_body);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);

  if (request.bearer) {
    if (!is_safe_header_value(*request.bearer)) return fail("the access token holds a line break or NUL character");
    req.add_header("Authorization: Bearer " + *request.bearer);
  }
  // Large bodies are sent at once rather than after a 100-continue round trip.
  req.add_header("Expect:");
  if (request.body) {
    req.add_header("Content-Type: application/json");
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body->size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body->data());
  }
  if (request.method == "POST") {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    if (!request.body) {
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(0));
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, "");
    }
  } else if (request.method != "GET") {
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  }
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, req.headers);

  CURLcode code = curl_easy_perform(easy);
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
  char* redirect = nullptr;
  if (curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &redirect) == CURLE_OK && redirect) {
    response.redirect_url = redirect;
  }
  response.body_over_limit = sink.over_limit;
  if (code == CURLE_OK) return response;

  std::string description = error_buffer[0] ? std::string(error_buffer) : curl_easy_strerror(code);
  if (response.status == 0) return fail(description);
  // The status line arrived but the body did not come in whole.
  response.body_complete = false;
  response.body_error = std::move(description);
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

constexpr long kStallSeconds = 30;  // a download that moves no byte for this long fails

struct DownloadState {
  CURL* easy = nullptr;
  const DownloadHooks* hooks = nullptr;
  std::string body;
  long status = 0;
  bool started = false;
  bool too_large = false;
};

void announce_start(DownloadState& d) {
  if (d.started) return;
  d.started = true;
  curl_off_t length = -1;
  curl_easy_getinfo(d.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  if (d.hooks->started) d.hooks->started(length >= 0 ? std::optional<std::uint64_t>(length) : std::nullopt);
}

size_t take_download_chunk(char* data, size_t size, size_t count, void* target) {
  auto& d = *static_cast<DownloadState*>(target);
  const size_t n = size * count;
  curl_easy_getinfo(d.easy, CURLINFO_RESPONSE_CODE, &d.status);
  if (!is_success(d.status)) {
    if (d.body.size() < 4096) d.body.append(data, std::min<size_t>(n, 4096 - d.body.size()));
    return n;
  }
  if (d.body.size() + n > d.hooks->max_bytes) {
    d.too_large = true;
    return 0;  // ends the transfer
  }
  announce_start(d);
  d.body.append(data, n);
  if (d.hooks->chunk) d.hooks->chunk(n);
  return n;
}

}  // namespace

Result<std::string> download_url(std::string_view url, const DownloadHooks& hooks) {
  EasyRequest req;
  if (!req.easy) return fail("could not create an HTTP request");
  char error_buffer[CURL_ERROR_SIZE] = {};
  DownloadState d;
  d.easy = req.easy;
  d.hooks = &hooks;
  set_common_options(req.easy, std::string(url), error_buffer, static_cast<long>(kApiTimeouts.connect.count()));
  curl_easy_setopt(req.easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(req.easy, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(req.easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(req.easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(req.easy, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
  curl_easy_setopt(req.easy, CURLOPT_WRITEFUNCTION, &take_download_chunk);
  curl_easy_setopt(req.easy, CURLOPT_WRITEDATA, &d);

  CURLcode code = curl_easy_perform(req.easy);
  curl_easy_getinfo(req.easy, CURLINFO_RESPONSE_CODE, &d.status);
  if (d.status != 0 && !is_success(d.status)) return fail(status_text(d.status));
  if (d.too_large) return fail("the download is larger than " + std::to_string(hooks.max_bytes) + " bytes");
  if (code != CURLE_OK) return fail(error_buffer[0] ? std::string(error_buffer) : curl_easy_strerror(code));
  announce_start(d);  // an empty body still starts and ends
  return std::move(d.body);
}

Result<Json> read_json(const ApiResponse& response) {
  if (!response.body_complete) return fail(response.body_error);
  return parse_json(response.body);
}

std::string error_body(const ApiResponse& response) {
  if (!response.body_complete) return "";
  return lossy_utf8(response.body);
}

}  // namespace zw
