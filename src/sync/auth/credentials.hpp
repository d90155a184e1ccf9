#pragma once
// The credential record in the system's credential store: service
// "ZestwickCompanion", account "tokens", the secret being the stored form.
// The record is never written anywhere else, printed or logged.
#include <optional>

#include "common/result.hpp"
#include "sync/tokens.hpp"

namespace zw {

class CompanionState;

// The stored record; none when the entry is missing or the secret is not a
// complete stored form. Fails with "credential store unavailable: " + the
// store's description when the store cannot be reached or read.
Result<std::optional<Tokens>> read_stored_tokens();

// The same, with an unreachable store read as no record. Never fails.
std::optional<Tokens> load_tokens();

// Asks the store to unlock when its collection is locked (its own prompt);
// fails with "credential store locked: " + the store's description when it
// stays locked. An unreachable store is left to the read or write that follows.
Status unlock_credentials();

// Fills `state` from the store at start, after unlock_credentials: the record,
// or signed out with the reason kept when the store stayed locked or could
// not be read (see CompanionState).
void load_stored_sign_in(CompanionState& state);

// Fails with "credential store unavailable: " or "could not save credentials: "
// followed by the store's description.
Status save_tokens(const Tokens& tokens);

// Removes the entry; every failure (a missing entry too) is ignored.
void delete_tokens();

}  // namespace zw
