/*
 * Shared steps for handlers: two write an answer, the others read a request or escape text. Failed
 * reads come back as an empty optional or string, and of the readers only require_member also
 * fills in the response.
 */
#include "routes.hpp"

namespace devserver {

void reply_json(httplib::Response& res, int status, const Json& body) {
  res.status = status;
  res.set_content(zw::to_json_text(body), "application/json");
}

void reply_text(httplib::Response& res, int status, const std::string& text) {
  res.status = status;
  res.set_content(text, "text/plain; charset=utf-8");
}

// Malformed JSON and valid non-objects such as [1] both give nullopt; the caller picks the error
// answer.
std::optional<Json> json_object_body(const httplib::Request& req) {
  auto parsed = zw::parse_json(req.body);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  return std::move(*parsed);
}

std::string bearer_token(const httplib::Request& req) {
  const std::string header = req.get_header_value("Authorization");
  constexpr std::string_view kPrefix = "Bearer ";
  return header.starts_with(kPrefix) ? header.substr(kPrefix.size()) : std::string();
}

// On an empty result the handler should just return, since a later reply would replace the 401.
std::optional<DemoUser> require_member(const httplib::Request& req, httplib::Response& res, const DevState& state) {
  auto user = state.member_for(bearer_token(req));
  if (!user) reply_text(res, 401, "invalid or expired access token");
  return user;
}

// A single pass, so the & of an added entity is not escaped again: <& becomes &lt;&amp;.
std::string html_escape(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace devserver
