#include "sync/api_client.hpp"

#include <array>
#include <mutex>

#include <curl/curl.h>

#include "common/build_config.hpp"
#include "common/deployment.hpp"
#include "common/text.hpp"

namespace zw {
namespace {

constexpr long kTotalTimeoutMs = 30'000;
constexpr long kConnectTimeoutMs = 10'000;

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

size_t append_body(char* data, size_t size, size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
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

Result<ApiResponse> send(const ApiRequest& request) {
  auto settings = deployment();
  if (!settings) return fail(settings.error());
  const std::string url = settings->base_url + request.path;

  SharedClient& client = SharedClient::get();
  EasyRequest req;
  if (!req.easy) return fail("could not create an HTTP request");
  CURL* easy = req.easy;

  char error_buffer[CURL_ERROR_SIZE] = {};
  ApiResponse response;
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error_buffer);
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, kTotalTimeoutMs);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, build::kUserAgent);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &append_body);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &response.body);
  if (client.share()) curl_easy_setopt(easy, CURLOPT_SHARE, client.share());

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
  if (code == CURLE_OK) return response;

  std::string description = error_buffer[0] ? std::string(error_buffer) : curl_easy_strerror(code);
  if (response.status == 0) return fail(description);
  // The status line arrived but the body did not come in whole.
  response.body_complete = false;
  response.body_error = std::move(description);
  return response;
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
