#include "sync/auth/credentials.hpp"

#include "platform/credential_store.hpp"
#include "sync/auth/stored_tokens.hpp"

namespace zw {
namespace {

constexpr platform::CredentialName kEntry{"ZestwickCompanion", "tokens"};
constexpr std::string_view kLabel = "Zestwick Companion sign-in";

}  // namespace

std::optional<Tokens> load_tokens() {
  auto secret = platform::read_credential(kEntry);
  if (!secret || !*secret) return std::nullopt;
  return parse_stored_form(**secret);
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
