// The HTTP client on Linux: libcurl, every easy handle joined to one share
// handle for connections, DNS answers and TLS sessions.
#include "platform/http_transport.hpp"

#include <array>
#include <cstdio>
#include <memory>
#include <mutex>

#include <curl/curl.h>

#include "common/build_config.hpp"
#include "common/text.hpp"
#include "platform/http_body_pieces.hpp"

namespace zw::platform {
namespace {

// The process-wide part of the client. It is created by the first request and
// lives until the process ends.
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
    // The lock callbacks are set before any data is shared. The chain stops at the first failure,
    // and a partly configured share is then discarded, so requests run unshared.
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

  // The access kind is ignored: readers take the mutex exclusively too.
  static void lock(CURL*, curl_lock_data data, curl_lock_access, void* self) {
    static_cast<SharedClient*>(self)->mutex_for(data).lock();
  }
  static void unlock(CURL*, curl_lock_data data, void* self) {
    static_cast<SharedClient*>(self)->mutex_for(data).unlock();
  }
  // One mutex per kind of data. An index beyond the array falls back to mutex 0, for lock and
  // unlock alike, so the pairs still match.
  std::mutex& mutex_for(curl_lock_data data) {
    auto index = static_cast<std::size_t>(data);
    return locks_[index < locks_.size() ? index : 0];
  }

  CURLSH* share_ = nullptr;
  std::array<std::mutex, CURL_LOCK_DATA_LAST> locks_;
};

// Owns the easy handle and header list of one request.
struct EasyRequest {
  // Null when curl could not create a handle; http_exchange() checks this before using it.
  CURL* easy = curl_easy_init();
  curl_slist* headers = nullptr;
  ~EasyRequest() {
    curl_slist_free_all(headers);
    if (easy) curl_easy_cleanup(easy);
  }
  void add_header(const std::string& line) {
    // curl copies the line, so a temporary string will do. On failure the append returns null and
    // leaves the old list intact, so the pointer is replaced only on success and that header is
    // left out.
    if (curl_slist* grown = curl_slist_append(headers, line.c_str())) headers = grown;
  }
};

// What the header and body callbacks share; it lives on http_exchange()'s stack for the length of
// the transfer.
struct Exchange {
  CURL* easy = nullptr;
  const HttpRequest* request = nullptr;
  HttpResult result;
};

void read_head_info(Exchange& x) {
  curl_easy_getinfo(x.easy, CURLINFO_RESPONSE_CODE, &x.result.head.status);
  // curl reports -1 for an unknown length, which becomes nullopt; a known length of 0 stays 0.
  curl_off_t length = -1;
  curl_easy_getinfo(x.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  x.result.head.content_length = length >= 0 ? std::optional<std::uint64_t>(length) : std::nullopt;
}

// curl calls this once per header line, without a terminating NUL. "Content-Length: 5" is split at
// the first colon; the blank line that ends the headers has none and is ignored. Returning
// anything but `n` would abort the transfer.
size_t take_header(char* data, size_t size, size_t count, void* target) {
  auto& x = *static_cast<Exchange*>(target);
  const size_t n = size * count;
  std::string_view line(data, n);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (line.starts_with("HTTP/")) {
    x.result.head.headers.clear();  // a new answer: after a redirect or an interim one
  } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
    x.result.head.headers.push_back({std::string(line.substr(0, colon)), std::string(trim(line.substr(colon + 1)))});
  }
  return n;
}

size_t take_body(char* data, size_t size, size_t count, void* target) {
  auto& x = *static_cast<Exchange*>(target);
  const size_t n = size * count;
  // The status and length are read before each piece is passed on, because on_body runs while the
  // transfer is still going.
  read_head_info(x);
  if (!x.request->on_body(x.result.head, std::string_view(data, n))) {
    x.result.stopped = true;
    // curl treats the short count as a write error, so a stopped request also comes back with
    // `error` set; `stopped` tells the two apart.
    return 0;  // ends the transfer
  }
  return n;
}

size_t give_body(char* buffer, size_t size, size_t count, void* source) {
  return static_cast<BodyPieceReader*>(source)->read(buffer, size * count);
}

int rewind_body(void* source, curl_off_t offset, int origin) {
  // Only a return to the very start is supported; curl is told that other seeks cannot be done.
  if (offset != 0 || origin != SEEK_SET) return CURL_SEEKFUNC_CANTSEEK;
  static_cast<BodyPieceReader*>(source)->rewind();
  return CURL_SEEKFUNC_OK;
}

}  // namespace

// Runs one request to its end on the calling thread, and on_body is called on that thread too.
// `request` must stay unchanged meanwhile, since curl reads the body straight from it.
HttpResult http_exchange(const HttpRequest& request) {
  EasyRequest req;
  if (!req.easy) return HttpResult{.error = "could not create an HTTP request"};
  CURL* easy = req.easy;
  Exchange x{easy, &request, {}};
  // Starts zeroed, so an empty first byte after the transfer means curl left no detailed message.
  char error_buffer[CURL_ERROR_SIZE] = {};

  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error_buffer);
  curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // Keeps curl from using signals for timeouts, which do not work well in a program with several
  // threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connect_timeout.count()));
  curl_easy_setopt(easy, CURLOPT_USERAGENT, build::kUserAgent);
  if (CURLSH* share = SharedClient::get().share()) curl_easy_setopt(easy, CURLOPT_SHARE, share);
  // Zero sets no limit on the whole transfer.
  if (request.total_timeout.count() > 0) {
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.total_timeout.count()));
  }
  if (request.stall_timeout.count() > 0) {
    // Aborts when the speed stays below 1 byte per second for the stall time. curl takes this
    // period in seconds, while the other two timeouts are in milliseconds.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(request.stall_timeout.count()));
  }
  // With 0 redirects curl does not follow any, and the target is reported in `redirect_url`
  // instead.
  if (request.max_redirects > 0) {
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(request.max_redirects));
    // Redirects may lead only to https, even when the first URL was plain http.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  }
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &take_header);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &x);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &take_body);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &x);

  for (const HttpHeader& header : request.headers) req.add_header(header.name + ": " + header.value);
  // Large bodies are sent at once rather than after a 100-continue round trip.
  req.add_header("Expect:");
  BodyPieceReader pieces(request.body_pieces);
  // `body` takes precedence: pieces are used only when it is not set.
  const bool streamed = !request.body && !request.body_pieces.empty();
  if (request.body) {
    // The explicit size lets the body contain zero bytes; without it curl would measure the data
    // as a C string. POSTFIELDS does not copy the data.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body->size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body->data());
  } else if (streamed) {
    // curl asks for the body as it sends it; a redirect rewinds it.
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    // Giving the total in advance lets curl announce the length of the streamed body.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(BodyPieceReader::total_size(request.body_pieces)));
    curl_easy_setopt(easy, CURLOPT_READFUNCTION, &give_body);
    curl_easy_setopt(easy, CURLOPT_READDATA, &pieces);
    curl_easy_setopt(easy, CURLOPT_SEEKFUNCTION, &rewind_body);
    curl_easy_setopt(easy, CURLOPT_SEEKDATA, &pieces);
    // A server may answer before it read the whole body (a refusal, say):
    // the connection then carries unread bytes and is not used again.
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
  }
  if (request.method == "POST") {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    // A POST without a body needs an explicit empty one; otherwise curl would ask its default read
    // function, which reads standard input.
    if (!request.body && !streamed) {
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(0));
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, "");
    }
  } else if (request.method != "GET") {
    // Replaces only the method word. A PUT with a body is still sent the way the POST options
    // above set it up.
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  }
  // Set once the list is complete; curl keeps the pointer without copying, and `req` frees the
  // list after the transfer.
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, req.headers);

  CURLcode code = curl_easy_perform(easy);
  // Read again here because an answer without a body never reaches take_body().
  read_head_info(x);
  char* redirect = nullptr;
  // Set by curl only when it did not follow a redirect. The text belongs to the handle, so it is
  // copied before `req` is destroyed.
  if (curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &redirect) == CURLE_OK && redirect) {
    x.result.redirect_url = redirect;
  }
  if (code != CURLE_OK) x.result.error = error_buffer[0] ? std::string(error_buffer) : curl_easy_strerror(code);
  return std::move(x.result);
}

// Uses curl's own URL parser, the library that also makes the requests. With flags 0, text without
// a scheme is refused. The scheme is returned for the caller to judge.
std::optional<HttpUrl> parse_http_url(std::string_view text) {
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), &curl_url_cleanup);
  if (!url) return std::nullopt;
  const std::string owned(text);
  if (curl_url_set(url.get(), CURLUPART_URL, owned.c_str(), 0) != CURLUE_OK) return std::nullopt;
  // curl allocates each part, so it is copied and freed here; a part the URL lacks gives nullopt.
  auto part = [&](CURLUPart which) -> std::optional<std::string> {
    char* value = nullptr;
    if (curl_url_get(url.get(), which, &value, 0) != CURLUE_OK || !value) return std::nullopt;
    std::string out(value);
    curl_free(value);
    return out;
  };
  auto whole = part(CURLUPART_URL);
  auto scheme = part(CURLUPART_SCHEME);
  auto host = part(CURLUPART_HOST);
  if (!whole || !scheme || !host) return std::nullopt;
  // The default port is not filled in: a host followed by :8443 gives "8443", one without a port
  // gives "". The last value is true when the URL carries a user name or a password.
  return HttpUrl{*whole, *scheme, *host, part(CURLUPART_PORT).value_or(""),
                 part(CURLUPART_USER) || part(CURLUPART_PASSWORD)};
}

}  // namespace zw::platform
