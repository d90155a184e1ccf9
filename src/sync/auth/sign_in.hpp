#pragma once
// Signing in through the browser and out again, and who is signed in: the
// commands pair, pair_status and logout.
#include <functional>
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

// Told the sign-in page's address while the sign-in waits: {"url":"<sign-in
// URL>"} once the browser was started, and {"reason":"could not open the
// browser: ...","url":...} when the browser could not show it. May be called
// from another thread, never after pair has returned.
using SignInUrlNotice = std::function<void(const Json& notice)>;

// Signs in: opens the sign-in page in the browser, waits for the loopback
// callback, exchanges the code, saves the record and puts it into `state`.
// Answers {"user":{"id","member","officer"}}. The address goes to
// `on_url` while the wait goes on, so the player can always open it by hand;
// without a receiver a browser that cannot be started ends sign-in with
// "could not open the browser: " + the description. cancel_sign_in ends the
// wait with "sign-in cancelled".
Result<Json> pair(CompanionState& state, SignInUrlNotice on_url = {});

// Ends the wait of a sign-in in progress (none: nothing happens).
void cancel_sign_in(CompanionState& state);

// {"paired":true,"pairedAt":...,"user":{...}} or {"paired":false,"user":null};
// signed out because the store could not be read, the answer also carries
// "credentialStoreError": "credential store unavailable: ...".
Json pair_status(const CompanionState& state);

// Empties the slot and deletes the stored entry, then revokes the record's
// tokens (outcome ignored). A sync refreshing at that moment keeps nothing and
// ends with "not paired". Never fails.
void logout(CompanionState& state);

}  // namespace zw
