#pragma once
// The credential record in the system's credential store: service
// "ZestwickCompanion", account "tokens", the secret being the stored form.
// The record is never written anywhere else, printed or logged.
#include <optional>

#include "common/result.hpp"
#include "sync/tokens.hpp"

namespace zw {

// The stored record; none when the entry is missing, the store cannot be
// reached, or the secret is not a complete stored form. Never fails.
std::optional<Tokens> load_tokens();

// Fails with "credential store unavailable: " or "could not save credentials: "
// followed by the store's description.
Status save_tokens(const Tokens& tokens);

// Removes the entry; every failure (a missing entry too) is ignored.
void delete_tokens();

}  // namespace zw
