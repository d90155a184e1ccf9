/*
 * Parses one request from the front of a byte buffer, without keeping state between calls. While
 * bytes are missing it answers RequestIncomplete, and the caller tries again from the start with a
 * longer buffer. The head is checked first, then the body's length, and a finished request reports
 * how many bytes it took.
 */
#include "shell/page_host/http_request.hpp"

#include <charconv>

#include "common/text.hpp"

namespace zw {
namespace {

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool is_token(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    // Bytes from 128 up are refused whether char is signed or not: as negative values they fall
    // under the first test, otherwise under the second.
    if (c <= ' ' || c >= 127 || c == ':' || c == '(' || c == ')' || c == ',' || c == '"') return false;
  }
  return true;
}

}  // namespace

const std::string* HttpRequest::header(const std::string& lower_name) const {
  auto it = headers.find(lower_name);
  return it == headers.end() ? nullptr : &it->second;
}

std::string_view HttpRequest::path() const {
  std::string_view view(target);
  // Without a '?' find gives npos and substr keeps the whole target. The view points into target,
  // so it must not outlive the request.
  return view.substr(0, view.find('?'));
}

RequestParse parse_http_request(std::string_view buffer) {
  const std::size_t head_end = buffer.find("\r\n\r\n");
  if (head_end == std::string_view::npos) {
    if (buffer.size() > kMaxRequestHead) return RequestRefused{431};
    return RequestIncomplete{};
  }
  // The blank line counts towards the limit: a head_end of 16380 just fits in 16384, 16381 does
  // not.
  if (head_end + 4 > kMaxRequestHead) return RequestRefused{431};
  std::string_view head = buffer.substr(0, head_end);

  HttpRequest request;
  std::size_t line_end = head.find("\r\n");
  std::string_view line = head.substr(0, line_end);
  const std::size_t first_space = line.find(' ');
  const std::size_t last_space = line.rfind(' ');
  // Equal positions mean a single space, so the target or the version is missing.
  if (first_space == std::string_view::npos || last_space == first_space) return RequestRefused{400};
  request.method = std::string(line.substr(0, first_space));
  request.target = std::string(line.substr(first_space + 1, last_space - first_space - 1));
  const std::string_view version = line.substr(last_space + 1);
  // Splitting at the first and last space turns "GET /a b HTTP/1.1" into the target "/a b", which
  // the search for a space refuses.
  if (!is_token(request.method) || request.target.empty() || request.target.front() != '/' ||
      request.target.find(' ') != std::string::npos) {
    return RequestRefused{400};
  }
  if (version != "HTTP/1.1" && version != "HTTP/1.0") return RequestRefused{505};
  request.keep_alive = version == "HTTP/1.1";

  while (line_end != std::string_view::npos) {
    const std::size_t start = line_end + 2;
    line_end = head.find("\r\n", start);
    line = head.substr(start, line_end == std::string_view::npos ? std::string_view::npos : line_end - start);
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || !is_token(line.substr(0, colon))) return RequestRefused{400};
    // emplace leaves an existing entry alone, which is how the first of repeated names wins.
    request.headers.emplace(ascii_lower(line.substr(0, colon)), std::string(trimmed(line.substr(colon + 1))));
  }

  if (const std::string* connection = request.header("connection")) {
    const std::string value = ascii_lower(*connection);
    if (value == "close") request.keep_alive = false;
    if (value == "keep-alive") request.keep_alive = true;
  }
  if (request.header("transfer-encoding")) return RequestRefused{411};
  std::size_t length = 0;
  if (const std::string* text = request.header("content-length")) {
    auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), length);
    // The number must fill the whole value: "12x" stops early, "-1" does not parse as unsigned,
    // and an overflow sets error.
    if (error != std::errc{} || end != text->data() + text->size() || text->empty()) return RequestRefused{400};
    if (length > kMaxRequestBody) return RequestRefused{413};
  }
  const std::size_t body_start = head_end + 4;
  // Cannot wrap below zero, because the buffer holds at least the head and its blank line.
  if (buffer.size() - body_start < length) return RequestIncomplete{};
  request.body = std::string(buffer.substr(body_start, length));
  // With head_end 60 and a length of 5 this reports 69 bytes used; what follows belongs to the
  // next request.
  return RequestRead{std::move(request), body_start + length};
}

}  // namespace zw
