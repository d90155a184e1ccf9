/*
 * Turns a credential record into JSON text and back. Writing and reading name the same eight keys,
 * so a key changed on one side only would make records written by the other unreadable.
 */
#include "sync/auth/stored_tokens.hpp"

#include <nlohmann/json.hpp>

#include "common/json.hpp"
#include "common/json_text_scan.hpp"

namespace zw {

std::string stored_form(const Tokens& tokens) {
  // The one JSON object the program writes in its own key order.
  nlohmann::ordered_json object = {
      {"access_token", tokens.access_token},
      {"refresh_token", tokens.refresh_token},
      {"access_expires_at", tokens.access_expires_at},
      {"refresh_expires_at", tokens.refresh_expires_at},
      {"user_id", tokens.user_id},
      {"member", tokens.member},
      {"officer", tokens.officer},
      {"paired_at", tokens.paired_at},
  };
  // Indent -1 gives one line and false leaves non-ASCII text unescaped. The replace handler writes
  // U+FFFD for invalid UTF-8, where the default would throw.
  return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<Tokens> parse_stored_form(std::string_view text) {
  auto parsed = parse_json_within(text);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  const Json& object = *parsed;
  // Only the type is checked, so an empty text passes; a missing key or a null does not.
  auto text_member = [&](const char* key, std::string& out) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return true;
  };
  auto bool_member = [&](const char* key, bool& out) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_boolean()) return false;
    out = it->get<bool>();
    return true;
  };
  Tokens t;
  // The first member that fails stops the chain, and the partly filled record is dropped.
  if (text_member("access_token", t.access_token) && text_member("refresh_token", t.refresh_token) &&
      text_member("access_expires_at", t.access_expires_at) &&
      text_member("refresh_expires_at", t.refresh_expires_at) && text_member("user_id", t.user_id) &&
      bool_member("member", t.member) && bool_member("officer", t.officer) &&
      text_member("paired_at", t.paired_at)) {
    return t;
  }
  return std::nullopt;
}

}  // namespace zw
