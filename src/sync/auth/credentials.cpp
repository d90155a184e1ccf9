/*
 * Keeps the sign-in tokens as one entry of the platform's credential store and passes what it
 * finds there to CompanionState. At start the store is unlocked before it is read, and each
 * outcome sets both the tokens and the failure reason, so neither is left over from an earlier
 * state.
 */
#include "sync/auth/credentials.hpp"

#include "platform/credential_store.hpp"
#include "sync/auth/stored_tokens.hpp"
#include "sync/state.hpp"

namespace zw {
namespace {

constexpr platform::CredentialName kEntry{"ZestwickCompanion", "tokens"};
constexpr std::string_view kLabel = "Zestwick Companion sign-in";

}  // namespace

Result<std::optional<Tokens>> read_stored_tokens() {
  auto secret = platform::read_credential(kEntry);
  if (!secret) return fail("credential store unavailable: " + secret.error().description);
  // Reaching the store but finding no entry is a success holding none, which callers can tell from
  // a failure.
  if (!*secret) return std::optional<Tokens>();
  return parse_stored_form(**secret);
}

std::optional<Tokens> load_tokens() { return read_stored_tokens().value_or(std::nullopt); }

Status unlock_credentials() {
  auto unlocked = platform::unlock_credential_store();
  // Only a store that stays locked fails here; other errors pass as success and surface in the
  // next read or write.
  if (unlocked || unlocked.error().kind != platform::CredentialError::Kind::locked) return {};
  return fail("credential store locked: " + unlocked.error().description);
}

void load_stored_sign_in(CompanionState& state) {
  // A locked keyring is asked to unlock once; still locked, the program starts
  // signed out and says why (read without unlocking it asks a second time).
  if (auto unlocked = unlock_credentials(); !unlocked) {
    state.set_tokens(std::nullopt);
    state.set_credential_store_failure(unlocked.error());
    return;
  }
  auto stored = read_stored_tokens();
  if (stored) {
    // May itself be none: signed out, with no failure to report.
    state.set_tokens(std::move(*stored));
    state.set_credential_store_failure(std::nullopt);
  } else {
    state.set_tokens(std::nullopt);
    state.set_credential_store_failure(stored.error());
  }
}

Status save_tokens(const Tokens& tokens) {
  auto written = platform::write_credential(kEntry, kLabel, stored_form(tokens));
  if (written) return {};
  const auto& e = written.error();
  if (e.kind == platform::CredentialError::Kind::unavailable) {
    return fail("credential store unavailable: " + e.description);
  }
  return fail("could not save credentials: " + e.description);
}

void delete_tokens() { (void)platform::delete_credential(kEntry); }

}  // namespace zw
