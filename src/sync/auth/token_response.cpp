/*
 * Builds a credential record from the service's answer in two steps: the four token members,
 * required of both kinds, then the user's details, taken from the answer for a login and from the
 * previous record for a refresh.
 */
#include "sync/auth/token_response.hpp"

#include "common/time.hpp"

namespace zw {
namespace {

// The member `key` when it is a non-empty text.
const std::string* non_empty_text(const Json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return nullptr;
  const auto& text = it->get_ref<const std::string&>();
  // The pointer leads into the caller's JSON, so it holds only while that object lives unchanged.
  return text.empty() ? nullptr : &text;
}

// Missing or not a boolean counts as false: {"member": 1} gives false and does not fail the login.
bool flag(const Json& user, const char* key) {
  auto it = user.find(key);
  return it != user.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace

Result<Tokens> tokens_from_response(const Json& response, TokenResponseKind kind, const Tokens& previous) {
  const bool login = kind == TokenResponseKind::login;
  Tokens t;
  struct Member {
    const char* key;
    std::string* target;
  } members[] = {{"accessToken", &t.access_token},
                 {"refreshToken", &t.refresh_token},
                 {"accessExpiresAt", &t.access_expires_at},
                 {"refreshExpiresAt", &t.refresh_expires_at}};
  // Checked in table order, so when several members are missing the error names the first.
  for (const Member& m : members) {
    const std::string* value = non_empty_text(response, m.key);
    if (!value) return fail(std::string(login ? "login" : "refresh") + " response is missing " + m.key);
    *m.target = *value;
  }

  if (!login) {
    t.user_id = previous.user_id;
    t.member = previous.member;
    t.officer = previous.officer;
    t.paired_at = previous.paired_at;
    return t;
  }
  auto user = response.find("user");
  // The object check comes first, so a user that is null or a text ends in the failure below.
  const std::string* id = user != response.end() && user->is_object() ? non_empty_text(*user, "id") : nullptr;
  if (!id) return fail("login response is missing the user");
  t.user_id = *id;
  t.member = flag(*user, "member");
  t.officer = flag(*user, "officer");
  t.paired_at = format_rfc3339(now_utc());
  return t;
}

}  // namespace zw
