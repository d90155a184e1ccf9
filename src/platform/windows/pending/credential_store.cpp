// Placeholder until the Credential Manager backend lands: the store is unavailable.
#include "platform/credential_store.hpp"
#include "platform/windows/pending/not_available.hpp"

namespace zw::platform {

namespace {
tl::unexpected<CredentialError> unavailable() {
  return tl::unexpected(CredentialError{CredentialError::Kind::unavailable, kNotAvailableOnWindows});
}
}  // namespace

CredentialResult<std::optional<std::string>> read_credential(CredentialName) { return unavailable(); }

CredentialResult<void> write_credential(CredentialName, std::string_view, std::string_view) { return unavailable(); }

CredentialResult<void> delete_credential(CredentialName) { return unavailable(); }

}  // namespace zw::platform
