#include "sync/auth/refresh.hpp"

#include <mutex>

#include "sync/api_client.hpp"
#include "sync/auth/credentials.hpp"
#include "sync/auth/token_response.hpp"
#include "sync/state.hpp"

namespace zw {
namespace {

constexpr std::chrono::seconds kRefreshSkew{300};
constexpr std::string_view kNotPaired = "not paired";

// Stores `fresh` and puts it into the slot, unless the slot no longer holds
// `previous`: a sign-out or sign-in since then wins over this refresh.
Status keep_refreshed_tokens(CompanionState& state, const Tokens& previous, const Tokens& fresh) {
  std::lock_guard keeping(state.credential_lock());
  if (state.tokens() != previous) return fail(std::string(kNotPaired));
  if (auto saved = save_tokens(fresh); !saved) return fail(saved.error());
  state.set_tokens(fresh);
  return {};
}

}  // namespace

Result<Tokens> refresh_tokens(CompanionState& state, const Tokens& previous) {
  auto response = send(api_request("POST", "/api/auth/companion/refresh", std::nullopt,
                                   Json{{"refresh_token", previous.refresh_token}}));
  if (!response) return fail("refresh failed: " + response.error());
  if (!is_success(response->status)) return fail("refresh token rejected \u2014 pair again");
  auto body = read_json(*response);
  if (!body) return fail(body.error());
  auto tokens = tokens_from_response(*body, TokenResponseKind::refresh, previous);
  if (!tokens) return tokens;
  if (auto kept = keep_refreshed_tokens(state, previous, *tokens); !kept) {
    // Signed out meanwhile: the tokens just issued are revoked as well, so no
    // live sign-in is left behind on the service (outcome ignored).
    if (kept.error() == kNotPaired) {
      (void)send(api_request("POST", "/api/auth/companion/revoke", tokens->access_token, Json::object()));
    }
    return fail(kept.error());
  }
  return tokens;
}

bool needs_refresh(const Tokens& tokens, Timestamp now) {
  auto expires = parse_rfc3339(tokens.access_expires_at);
  return expires && *expires <= now + kRefreshSkew;
}

Result<Tokens> ensure_fresh_tokens(CompanionState& state, const Tokens& tokens) {
  if (needs_refresh(tokens, now_utc())) return refresh_tokens(state, tokens);
  return tokens;
}

}  // namespace zw
