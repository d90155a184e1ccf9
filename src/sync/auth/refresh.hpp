#pragma once
// Keeping the access token fresh: the refresh exchange and the expiry rule.
#include "common/result.hpp"
#include "common/time.hpp"
#include "sync/tokens.hpp"

namespace zw {

// POST /api/auth/companion/refresh with the refresh token; the new record is
// saved to the credential store before it is returned. Fails with
// "refresh failed: " + the client's description, "refresh token rejected — pair
// again" for any non-2xx answer, the decode failure, a missing member, or the
// saving error.
Result<Tokens> refresh_tokens(const Tokens& previous);

// True when access_expires_at parses and lies at or before now + 300 seconds.
bool needs_refresh(const Tokens& tokens, Timestamp now);

// `tokens` unchanged, or the refreshed record when the access token expires
// within 300 seconds.
Result<Tokens> ensure_fresh_tokens(const Tokens& tokens);

}  // namespace zw
