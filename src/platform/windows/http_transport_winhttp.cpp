// The HTTP client on Windows: WinHTTP in synchronous mode. One session handle
// (with the program's User-Agent) serves the whole process, so WinHTTP pools
// its connections and TLS sessions across requests; each request has its own
// connection and request handles. WinHTTP has no overall time limit, so each
// blocking step gets what is left of the request's deadline (or the stall
// limit) as its own time-out. Redirects are never followed by WinHTTP itself:
// a followed redirect must go to https, which is checked here.
#include "platform/http_transport.hpp"

#include <algorithm>
#include <charconv>

#include <winsock2.h>
#include <windows.h>
#include <winhttp.h>

#include "common/build_config.hpp"
#include "common/text.hpp"
#include "platform/http_body_pieces.hpp"
#include "platform/windows/utf16.hpp"

namespace zw::platform {
namespace {

using Clock = std::chrono::steady_clock;

// The session lives until the process ends: requests may run until exit.
HINTERNET shared_session() {
  // The initializer runs once, even when several threads make their first request at the same
  // moment; they all get the same handle.
  static HINTERNET session = [] {
    const std::wstring agent = to_utf16(build::kUserAgent).value_or(L"ZestwickCompanion");
    HINTERNET handle = WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, WINHTTP_NO_PROXY_NAME,
                                   WINHTTP_NO_PROXY_BYPASS, 0);
    // Older systems know only the configured proxy.
    if (!handle) {
      handle = WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                           WINHTTP_NO_PROXY_BYPASS, 0);
    }
    return handle;
  }();
  return session;
}

// WinHTTP's own description of its error codes, which the system's message
// table does not hold.
std::string winhttp_error_text(DWORD code) {
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address here,
  // which is why the pointer's own address is passed and LocalFree is due afterwards.
  // IGNORE_INSERTS keeps placeholders such as %1 from being filled from arguments that are not
  // given.
  wchar_t* buffer = nullptr;
  DWORD length = 0;
  if (HMODULE module = GetModuleHandleW(L"winhttp.dll")) {
    length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_IGNORE_INSERTS,
                            module, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                            reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  }
  std::string text;
  if (length > 0 && buffer) text = to_utf8(std::wstring_view(buffer, length));
  if (buffer) LocalFree(buffer);
  // System messages end in a full stop and a line break; without them the text can be followed by
  // more, such as the host and port that attempt() adds.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.')) {
    text.pop_back();
  }
  if (!text.empty()) return text;
  switch (code) {
    case ERROR_WINHTTP_TIMEOUT: return "the operation timed out";
    case ERROR_WINHTTP_NAME_NOT_RESOLVED: return "the server name could not be resolved";
    case ERROR_WINHTTP_CANNOT_CONNECT: return "a connection with the server could not be established";
    case ERROR_WINHTTP_CONNECTION_ERROR: return "the connection with the server was reset or ended";
    case ERROR_WINHTTP_INVALID_SERVER_RESPONSE: return "the server answered with something that is not HTTP";
    case ERROR_WINHTTP_SECURE_FAILURE: return "the server's TLS certificate or connection could not be trusted";
    case ERROR_WINHTTP_UNRECOGNIZED_SCHEME: return "the URL's scheme is neither http nor https";
    case ERROR_WINHTTP_INVALID_URL: return "the URL is not valid";
    default: return system_error_text(code);
  }
}

// The parts of a URL that WinHTTP needs to connect and ask.
struct CrackedUrl {
  bool secure = false;
  std::wstring scheme;
  std::wstring host;
  INTERNET_PORT port = 0;
  std::wstring object;  // path and query, without the fragment
  bool has_credentials = false;
};

std::optional<CrackedUrl> crack(const std::wstring& url) {
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof parts;
  // A length of -1 with a null pointer asks WinHttpCrackUrl to point into `url` instead of
  // copying. The parts are therefore not null-terminated and are copied below by pointer and
  // length.
  parts.dwSchemeLength = parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength =
      parts.dwUserNameLength = parts.dwPasswordLength = static_cast<DWORD>(-1);
  if (!WinHttpCrackUrl(url.c_str(), static_cast<DWORD>(url.size()), 0, &parts)) return std::nullopt;
  if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS) return std::nullopt;
  CrackedUrl out;
  out.secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
  out.scheme.assign(parts.lpszScheme, parts.dwSchemeLength);
  out.host.assign(parts.lpszHostName, parts.dwHostNameLength);
  if (out.host.empty()) return std::nullopt;
  out.port = parts.nPort;
  out.object.assign(parts.lpszUrlPath ? parts.lpszUrlPath : L"", parts.dwUrlPathLength);
  std::wstring extra(parts.lpszExtraInfo ? parts.lpszExtraInfo : L"", parts.dwExtraInfoLength);
  // The extra part holds query and fragment together: "?a=1#top" becomes "?a=1". Without a '#'
  // find gives npos and the whole text stays.
  extra = extra.substr(0, extra.find(L'#'));
  if (out.object.empty()) out.object = L"/";
  out.object += extra;
  out.has_credentials = parts.dwUserNameLength > 0 || parts.dwPasswordLength > 0;
  return out;
}

// The port as written in the URL's authority, or empty when it names none.
std::string written_port(std::string_view url) {
  auto start = url.find("://");
  if (start == std::string_view::npos) return "";
  std::string_view authority = url.substr(start + 3);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  if (auto at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
  auto close = authority.rfind(']');
  auto colon = authority.rfind(':');
  if (colon == std::string_view::npos || (close != std::string_view::npos && colon < close)) return "";
  return std::string(authority.substr(colon + 1));
}

// `location` made absolute against `base` (a URL WinHTTP accepted).
std::string resolve_location(const std::string& base, const std::string& location) {
  auto scheme_end = location.find(':');
  auto first_special = location.find_first_of("/?#");
  if (scheme_end != std::string::npos && scheme_end > 0 && scheme_end < first_special) return location;  // absolute
  const auto authority_start = base.find("://") + 3;
  // Stepping back two characters from the authority keeps the scheme and its colon, "https:", and
  // the location brings its own slashes.
  if (location.starts_with("//")) return base.substr(0, authority_start - 2) + location;
  const auto path_start = base.find_first_of("/?#", authority_start);
  const std::string origin = base.substr(0, path_start);
  if (location.starts_with("/")) return origin + location;
  std::string path = path_start == std::string::npos ? "/" : base.substr(path_start);
  path = path.substr(0, path.find_first_of("?#"));
  if (location.starts_with("?")) return origin + path + location;
  return origin + path.substr(0, path.rfind('/') + 1) + location;
}

// Owns the two handles of one request, so that each early return in attempt() closes them, the
// request before the connection it was opened on. The shared session is not closed here.
struct Handles {
  HINTERNET connection = nullptr;
  HINTERNET request = nullptr;
  ~Handles() {
    if (request) WinHttpCloseHandle(request);
    if (connection) WinHttpCloseHandle(connection);
  }
};

// The time a blocking step may take: what is left of the deadline, at most
// the stall limit; none left is a time-out.
struct Budget {
  // The deadline is fixed once per exchange and shared by its redirects; `total` is kept for the
  // error text. A stall limit of zero means there is none.
  std::optional<Clock::time_point> deadline;
  std::chrono::milliseconds total{0};
  std::chrono::milliseconds stall{0};

  // With a stall limit of 30000 ms and 12000 ms left, the step gets 12000. Zero means no limit to
  // WinHTTP, so a used-up deadline has to be nullopt instead; less than one millisecond left
  // rounds down to zero and counts as used up too.
  std::optional<int> step() const {
    std::chrono::milliseconds limit = stall.count() > 0 ? stall : std::chrono::milliseconds(0);
    if (deadline) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now());
      if (left.count() <= 0) return std::nullopt;
      limit = limit.count() > 0 ? (std::min)(limit, left) : left;
    }
    return static_cast<int>(limit.count());  // 0: no limit
  }
  bool expired() const { return deadline && Clock::now() >= *deadline; }
  std::string timed_out() const {
    if (deadline) return "the operation timed out after " + std::to_string(total.count()) + " ms";
    return "no data arrived for " + std::to_string(stall.count() / 1000) + " s";
  }
};

// WinHTTP keeps separate limits for waiting for the answer's headers and for each read of the
// body, so both are set. The read loop calls this again as the remaining time shrinks.
bool set_receive_timeout(HINTERNET request, int ms) {
  DWORD value = static_cast<DWORD>(ms);
  return WinHttpSetOption(request, WINHTTP_OPTION_RECEIVE_TIMEOUT, &value, sizeof value) &&
         WinHttpSetOption(request, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &value, sizeof value);
}

std::vector<HttpHeader> read_headers(HINTERNET request) {
  // The first call has no buffer and only reports the size needed, in bytes; zero means there is
  // nothing to read.
  DWORD bytes = 0;
  WinHttpQueryHeaders(request, WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX, nullptr, &bytes,
                      WINHTTP_NO_HEADER_INDEX);
  std::vector<HttpHeader> headers;
  if (bytes == 0) return headers;
  std::wstring raw(bytes / sizeof(wchar_t) + 1, L'\0');
  if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX, raw.data(), &bytes,
                           WINHTTP_NO_HEADER_INDEX)) {
    return headers;
  }
  // After a successful call the size no longer counts the terminator, so this drops the spare
  // units at the end.
  raw.resize(bytes / sizeof(wchar_t));
  const std::string text = to_utf8(raw);
  std::string_view rest = text;
  // The block starts with the status line, which is no header even if its text holds a colon. The
  // empty line at the end has no colon and drops out by itself.
  bool status_line = true;
  while (!rest.empty()) {
    auto end = rest.find("\r\n");
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
    if (status_line) {
      status_line = false;
      continue;
    }
    if (auto colon = line.find(':'); colon != std::string_view::npos) {
      headers.push_back({std::string(line.substr(0, colon)), std::string(trim(line.substr(colon + 1)))});
    }
  }
  return headers;
}

std::optional<std::uint64_t> content_length_of(const std::vector<HttpHeader>& headers) {
  // With a Transfer-Encoding the body's end is marked by the encoding, so a Content-Length beside
  // it is not used, wherever it stands in the list.
  for (const HttpHeader& h : headers) {
    if (iequals_ascii(h.name, "Transfer-Encoding")) return std::nullopt;
  }
  for (const HttpHeader& h : headers) {
    if (!iequals_ascii(h.name, "Content-Length")) continue;
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(h.value.data(), h.value.data() + h.value.size(), value);
    // The whole value must be a number that fits 64 bits. Something like "12, 12" stops at the
    // comma and is passed over; without a length the check for a cut-off body in attempt() does
    // not run.
    if (ec == std::errc() && end == h.value.data() + h.value.size()) return value;
  }
  return std::nullopt;
}

// Wine reports a receive time-out as the socket's WSAETIMEDOUT.
bool is_timeout(DWORD code) { return code == ERROR_WINHTTP_TIMEOUT || code == WSAETIMEDOUT; }

// Other 3xx answers, such as 304, are handed to the caller like any normal answer.
bool is_redirect(long status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }

// One request and answer, without following redirects. The body goes to the
// sink unless `skip_body` (a redirect about to be followed).
struct Attempt {
  HttpResult result;
  std::string location;  // the Location header of a redirect
};

Attempt attempt(const HttpRequest& request, const std::string& method, const std::string& url, bool send_body,
                const Budget& budget, bool following) {
  Attempt a;
  // Moves the attempt out with its error set, so `a` must not be used after it and each call is a
  // return. A head that was already read goes along with the error.
  auto fail_with = [&](std::string text) {
    a.result.error = std::move(text);
    return std::move(a);
  };
  HINTERNET session = shared_session();
  if (!session) return fail_with("could not start the HTTP client: " + winhttp_error_text(GetLastError()));
  auto wide_url = to_utf16(url);
  if (!wide_url) return fail_with("the URL is not valid UTF-8");
  auto cracked = crack(*wide_url);
  if (!cracked) return fail_with("the URL is not an http or https URL: " + url);
  auto wide_method = to_utf16(method);
  if (!wide_method) return fail_with("the method is not valid UTF-8");
  const std::string where = to_utf8(cracked->host) + " port " + std::to_string(cracked->port);

  Handles h;
  h.connection = WinHttpConnect(session, cracked->host.c_str(), cracked->port, 0);
  if (!h.connection) return fail_with(winhttp_error_text(GetLastError()));
  h.request = WinHttpOpenRequest(h.connection, wide_method->c_str(), cracked->object.c_str(), nullptr,
                                 WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                 cracked->secure ? WINHTTP_FLAG_SECURE : 0);
  if (!h.request) return fail_with(winhttp_error_text(GetLastError()));
  DWORD never = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
  WinHttpSetOption(h.request, WINHTTP_OPTION_REDIRECT_POLICY, &never, sizeof never);

  // Asked for just before use, so time already spent on earlier hops is taken off.
  auto step = budget.step();
  if (!step) return fail_with(budget.timed_out());
  const int connect_ms = static_cast<int>(request.connect_timeout.count());
  // Name lookup and connecting each get the smaller limit: a connect limit of 10000 ms with 4000
  // left gives 4000. A step of 0 means unlimited and must not win the comparison, so the connect
  // limit then stands alone.
  const int reach = *step > 0 ? (std::min)(connect_ms, *step) : connect_ms;
  if (!WinHttpSetTimeouts(h.request, reach, reach, *step, *step) || !set_receive_timeout(h.request, *step)) {
    return fail_with(winhttp_error_text(GetLastError()));
  }

  std::wstring header_block;
  for (const HttpHeader& header : request.headers) {
    auto line = to_utf16(header.name + ": " + header.value + "\r\n");
    if (!line) return fail_with("a request header is not valid UTF-8");
    header_block += *line;
  }
  // ADD together with REPLACE puts in headers that are not there yet and overwrites those of the
  // same name.
  if (!header_block.empty() &&
      !WinHttpAddRequestHeaders(h.request, header_block.c_str(), static_cast<DWORD>(header_block.size()),
                                WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE)) {
    return fail_with(winhttp_error_text(GetLastError()));
  }
  // A whole body takes precedence over pieces. After a redirect has turned the request into a GET,
  // `send_body` is false and neither is sent.
  const std::string* body = send_body && request.body ? &*request.body : nullptr;
  // A body in pieces is announced with its total length and written piece by piece.
  const bool streamed = send_body && !request.body && !request.body_pieces.empty();
  const std::uint64_t pieces_size = streamed ? BodyPieceReader::total_size(request.body_pieces) : 0;
  // WinHTTP takes these lengths as 32-bit numbers, so the check has to come before the casts:
  // 4294967296 bytes would otherwise be announced as 0.
  if ((body && body->size() > MAXDWORD) || pieces_size > MAXDWORD) return fail_with("the request body is too large");
  const auto body_size = static_cast<DWORD>(body ? body->size() : 0);
  const auto total_size = static_cast<DWORD>(body ? body->size() : pieces_size);
  // WinHttpWriteData may take less than it is offered, so each piece is shortened by what was
  // really written, at most 1 MiB per call. A call that writes nothing counts as a failure, since
  // the loop would never end. Empty pieces are skipped.
  auto write_pieces = [&] {
    if (!streamed) return true;
    for (std::string_view piece : request.body_pieces) {
      while (!piece.empty()) {
        DWORD written = 0;
        const auto n = static_cast<DWORD>((std::min<std::size_t>)(piece.size(), 1u << 20));
        if (!WinHttpWriteData(h.request, piece.data(), n, &written) || written == 0) return false;
        piece.remove_prefix(written);
      }
    }
    return true;
  };
  // The order is fixed: headers and whole body, then the pieces, then the answer. The first
  // failing step ends the chain, so GetLastError speaks of that step. For a body in pieces
  // `body_size` is 0 while `total_size` is the full length, which tells WinHTTP that more data
  // follows.
  if (!WinHttpSendRequest(h.request, WINHTTP_NO_ADDITIONAL_HEADERS, 0,
                          body ? const_cast<char*>(body->data()) : WINHTTP_NO_REQUEST_DATA, body_size, total_size, 0) ||
      !write_pieces() || !WinHttpReceiveResponse(h.request, nullptr)) {
    const DWORD code = GetLastError();
    // A time-out with the deadline passed is the exchange's own limit. Otherwise the connect or
    // stall limit ran out, and the server's name and port help to tell where.
    if (is_timeout(code) && budget.expired()) return fail_with(budget.timed_out());
    if (code == ERROR_WINHTTP_CANNOT_CONNECT || is_timeout(code) || code == ERROR_WINHTTP_NAME_NOT_RESOLVED) {
      return fail_with(winhttp_error_text(code) + " (" + where + ")");
    }
    return fail_with(winhttp_error_text(code));
  }

  DWORD status = 0, size = sizeof status;
  WinHttpQueryHeaders(h.request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER, WINHTTP_HEADER_NAME_BY_INDEX,
                      &status, &size, WINHTTP_NO_HEADER_INDEX);
  HttpHead& head = a.result.head;
  head.status = static_cast<long>(status);
  head.headers = read_headers(h.request);
  head.content_length = content_length_of(head.headers);
  if (is_redirect(head.status)) {
    // The location is made absolute here, against the URL just asked. If the header comes more
    // than once, the last one wins.
    for (const HttpHeader& header : head.headers) {
      if (iequals_ascii(header.name, "Location")) a.location = resolve_location(url, header.value);
    }
    // Leaving here closes the handles with the body unread, so the sink never sees the body of a
    // redirect that is followed. When redirects are not followed, the body is read like any other.
    if (following && !a.location.empty()) return a;  // its body is not wanted
  }

  // These answers have no body but may still carry a Content-Length, as the answer to a HEAD does;
  // without this they would be reported as cut off.
  const bool bodiless = method == "HEAD" || head.status == 204 || head.status == 304 || head.status < 200;
  std::uint64_t received = 0;
  std::string buffer(64 * 1024, '\0');
  for (;;) {
    // Worked out anew before each read, so a server that keeps sending small amounts cannot
    // stretch the exchange past its deadline.
    auto read_step = budget.step();
    if (!read_step) return fail_with(budget.timed_out());
    set_receive_timeout(h.request, *read_step);
    DWORD got = 0;
    if (!WinHttpReadData(h.request, buffer.data(), static_cast<DWORD>(buffer.size()), &got)) {
      const DWORD code = GetLastError();
      if (is_timeout(code)) return fail_with(budget.timed_out());
      return fail_with(winhttp_error_text(code));
    }
    // A successful read of zero bytes is the end of the body.
    if (got == 0) break;
    received += got;
    // The sink ends the transfer by returning false. The result then carries an error text as
    // well, and `stopped` tells this case from a real failure.
    if (!request.on_body(head, std::string_view(buffer.data(), got))) {
      a.result.stopped = true;
      return fail_with("stopped reading the body after " + std::to_string(received) + " bytes");
    }
  }
  // The end of the data alone does not prove the body complete: with a length of 1000 and 600
  // bytes received, 400 are reported missing.
  if (!bodiless && head.content_length && received < *head.content_length) {
    return fail_with("the connection closed with " + std::to_string(*head.content_length - received) +
                     " bytes of the body not received");
  }
  return a;
}

}  // namespace

// Runs attempt() once per hop until an answer is final. Method, URL and `send_body` are the state
// that a redirect changes; the deadline is set before the first hop, so all hops together share
// one total time-out. A total time-out of zero sets no deadline.
HttpResult http_exchange(const HttpRequest& request) {
  Budget budget;
  if (request.total_timeout.count() > 0) {
    budget.deadline = Clock::now() + request.total_timeout;
    budget.total = request.total_timeout;
  }
  budget.stall = request.stall_timeout;
  std::string method = request.method;
  std::string url = request.url;
  bool send_body = true;
  for (int hops = 0;; ++hops) {
    const bool following = request.max_redirects > 0;
    Attempt a = attempt(request, method, url, send_body, budget, following);
    // A redirect status without a usable Location ends here as a normal answer; its body has
    // already gone to the sink.
    if (!a.result.error.empty() || a.location.empty() || !is_redirect(a.result.head.status)) return std::move(a.result);
    // With `max_redirects` at zero the caller gets the redirect's answer and its target, and
    // decides for itself.
    if (!following) {
      a.result.redirect_url = std::move(a.location);
      return std::move(a.result);
    }
    // `hops` counts the redirects already followed: with a limit of 3 the first three are followed
    // and a fourth is an error.
    if (hops >= request.max_redirects) {
      a.result.error = "more than " + std::to_string(request.max_redirects) + " redirects";
      return std::move(a.result);
    }
    // The target must be https even when the first URL was http.
    auto target = parse_http_url(a.location);
    if (!target || ascii_lower(target->scheme) != "https") {
      a.result.error = "a redirect to a URL that is not https: " + a.location;
      return std::move(a.result);
    }
    // As browsers do: after 301, 302 and 303 a POST becomes a GET without body.
    if (a.result.head.status != 307 && a.result.head.status != 308 && method != "GET" && method != "HEAD") {
      // This covers other methods too, such as PUT; 307 and 308 keep method and body. `send_body`
      // stays false for all later hops.
      method = "GET";
      send_body = false;
    }
    // The rebuilt URL has at least "/" as its path, which the next relative Location is resolved
    // against.
    url = target->url;
  }
}

std::optional<HttpUrl> parse_http_url(std::string_view text) {
  auto wide = to_utf16(text);
  if (!wide) return std::nullopt;
  auto cracked = crack(*wide);
  if (!cracked) return std::nullopt;
  HttpUrl url;
  url.scheme = ascii_lower(to_utf8(cracked->scheme));
  url.host = to_utf8(cracked->host);
  url.port = written_port(text);
  url.has_credentials = cracked->has_credentials;
  // An IPv6 address needs brackets in a URL, or its colons would read as the start of a port:
  // "::1" becomes "[::1]". A host that already has them is left alone.
  std::string host = url.host.find(':') != std::string::npos && !url.host.starts_with("[") ? "[" + url.host + "]" : url.host;
  url.url = url.scheme + "://" + ascii_lower(host) + (url.port.empty() ? "" : ":" + url.port) + to_utf8(cracked->object);
  return url;
}

}  // namespace zw::platform
