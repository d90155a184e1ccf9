/*
 * Builds HTTP/1.1 answers as byte strings and does no sending itself. head() writes the status
 * line and the shared headers but leaves the header block open; whole() adds the length, closes
 * the block and appends the body. Refusals, assets and JSON go through whole(), while the event
 * stream uses head() directly, since its length cannot be known in advance, and then grows by
 * event_frame() pieces.
 */
#include "shell/page_host/page_response.hpp"

namespace zw {
namespace {

std::string_view status_text(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 411: return "Length Required";
    case 413: return "Content Too Large";
    case 421: return "Misdirected Request";
    case 431: return "Request Header Fields Too Large";
    case 505: return "HTTP Version Not Supported";
    default: return "Error";
  }
}

// Ends after the last header's line break, without the blank line, so the caller can add headers
// and must close the block.
std::string head(int status, std::string_view content_type, bool keep_alive) {
  std::string out = "HTTP/1.1 " + std::to_string(status) + " " + std::string(status_text(status)) + "\r\n";
  out += "Content-Type: " + std::string(content_type) + "\r\n";
  out += "Content-Security-Policy: " + std::string(kPageContentSecurityPolicy) + "\r\n";
  out += "X-Content-Type-Options: nosniff\r\n";
  out += "X-Frame-Options: DENY\r\n";
  out += "Referrer-Policy: no-referrer\r\n";
  out += "Cross-Origin-Resource-Policy: same-origin\r\n";
  out += "Cache-Control: no-store\r\n";
  out += keep_alive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
  return out;
}

std::string whole(int status, std::string_view content_type, std::string_view body, bool keep_alive,
                  bool head_only = false) {
  std::string out = head(status, content_type, keep_alive);
  // Counts the full body even when head_only leaves it out: a HEAD for a 5-byte file still answers
  // Content-Length: 5.
  out += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  if (!head_only) out += body;
  return out;
}

}  // namespace

std::string refusal_response(int status, std::string_view reason, bool keep_alive) {
  return whole(status, "text/plain; charset=utf-8", std::string(reason) + "\n", keep_alive);
}

std::string asset_response(const PageAsset& asset, bool head_only, bool keep_alive) {
  return whole(200, asset.content_type, asset.bytes, keep_alive, head_only);
}

std::string json_response(std::string_view json_text, bool keep_alive) {
  return whole(200, "application/json", json_text, keep_alive);
}

std::string event_stream_head() {
  // The first line break closes the headers. A line starting with a colon is a comment in an event
  // stream, so the browser receives bytes at once but raises no event.
  return head(200, "text/event-stream", true) + "\r\n: connected\n\n";
}

// No "event:" field is sent, so the browser raises a plain "message" event and the name travels
// inside the JSON. The empty line at the end is what completes the event.
std::string event_frame(std::string_view name, const Json& payload) {
  Json event = Json::object();
  event["name"] = std::string(name);
  event["payload"] = payload;
  // One line: the JSON text holds no raw line breaks.
  return "data: " + to_json_text(event) + "\n\n";
}

}  // namespace zw
