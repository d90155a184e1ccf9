#pragma once
// Keeping the access token fresh: the refresh exchange and the expiry rule.
#include "common/result.hpp"
#include "common/time.hpp"
#include "sync/tokens.hpp"

namespace zw {

class CompanionState;

// POST /api/auth/companion/refresh with the refresh token of `previous`, the
// record `state` held when the caller copied it. The new record is saved to
// the credential store and put into `state` before it is returned, but only
// while `state` still holds `previous`: after a sign-out (or another sign-in)
// nothing is stored or restored and the refresh fails with "not paired".
// Other failures: "refresh failed: " + the client's description, "refresh
// token rejected — pair again" for any non-2xx answer, the decode failure, a
// missing member, or the saving error.
Result<Tokens> refresh_tokens(CompanionState& state, const Tokens& previous);

// True when access_expires_at parses and lies at or before now + 300 seconds.
bool needs_refresh(const Tokens& tokens, Timestamp now);

// `tokens` unchanged, or the refreshed record (refresh_tokens) when the access
// token expires within 300 seconds.
Result<Tokens> ensure_fresh_tokens(CompanionState& state, const Tokens& tokens);

}  // namespace zw
