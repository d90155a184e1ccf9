#include "sync/auth/refresh.hpp"

#include "sync/api_client.hpp"
#include "sync/auth/credentials.hpp"
#include "sync/auth/token_response.hpp"

namespace zw {
namespace {

constexpr std::chrono::seconds kRefreshSkew{300};

}  // namespace

Result<Tokens> refresh_tokens(const Tokens& previous) {
  auto response = send(api_request("POST", "/api/auth/companion/refresh", std::nullopt,
                                   Json{{"refresh_token", previous.refresh_token}}));
  if (!response) return fail("refresh failed: " + response.error());
  if (!is_success(response->status)) return fail("refresh token rejected \u2014 pair again");
  auto body = read_json(*response);
  if (!body) return fail(body.error());
  auto tokens = tokens_from_response(*body, TokenResponseKind::refresh, previous);
  if (!tokens) return tokens;
  if (auto saved = save_tokens(*tokens); !saved) return fail(saved.error());
  return tokens;
}

bool needs_refresh(const Tokens& tokens, Timestamp now) {
  auto expires = parse_rfc3339(tokens.access_expires_at);
  return expires && *expires <= now + kRefreshSkew;
}

Result<Tokens> ensure_fresh_tokens(const Tokens& tokens) {
  if (needs_refresh(tokens, now_utc())) return refresh_tokens(tokens);
  return tokens;
}

}  // namespace zw
