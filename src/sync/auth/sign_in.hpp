#pragma once
// Signing in through the browser and out again, and who is signed in: the
// commands pair, pair_status and logout.
#include <string>
#include <string_view>

#include "common/json.hpp"
#include "common/result.hpp"
#include "sync/tokens.hpp"

namespace zw {

class CompanionState;

// base URL + "/api/auth/companion/start?redirect_uri=...&state=...&code_challenge=...&code_challenge_method=S256".
std::string sign_in_url(std::string_view base_url, std::string_view redirect, std::string_view state,
                        std::string_view challenge);

// POST /api/auth/companion/token. Fails with "token request failed: " + the
// client's description, "token exchange failed (<status>): <body>", the decode
// failure, or the login response's missing member.
Result<Tokens> exchange_code(const std::string& code, const std::string& verifier, const std::string& redirect);

// Signs in: opens the sign-in page in the browser, waits for the loopback
// callback, exchanges the code, saves the record and puts it into `state`.
// Answers {"user":{"id","member","officer"}}.
Result<Json> pair(CompanionState& state);

// {"paired":true,"pairedAt":...,"user":{...}} or {"paired":false,"user":null}.
Json pair_status(const CompanionState& state);

// Empties the slot, revokes the record's tokens (outcome ignored) and deletes
// the stored entry. Never fails.
void logout(CompanionState& state);

}  // namespace zw
