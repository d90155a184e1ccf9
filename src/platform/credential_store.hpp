#pragma once
// The system's credential store: one secret text per (service, account) name.
// Windows keeps it in the credential manager; Linux in the Secret Service
// (GNOME Keyring, KWallet) through libsecret. Never a plain file.
#include <optional>
#include <string>
#include <string_view>

#include <tl/expected.hpp>

namespace zw::platform {

struct CredentialName {
  std::string_view service;
  std::string_view account;
};

struct CredentialError {
  enum class Kind {
    unavailable,  // the store could not be reached or opened
    failed,       // the store was reached but refused the operation
    locked,       // the store's collection is locked and stayed so
  };
  Kind kind;
  std::string description;  // the store's own words
};

template <class T>
using CredentialResult = tl::expected<T, CredentialError>;

// The stored secret, or none when there is no such entry.
CredentialResult<std::optional<std::string>> read_credential(CredentialName name);

// Stores `secret` under `name`, replacing any earlier one. `label` is what the
// store's own manager shows for the entry.
CredentialResult<void> write_credential(CredentialName name, std::string_view label, std::string_view secret);

// Asks the store to unlock the collection that keeps the entry, when it is
// locked (the store shows its own prompt and this waits for the answer).
// Fails with kind `locked` when it stays locked; a store that cannot be
// reached is `unavailable`. Stores without locking always succeed.
CredentialResult<void> unlock_credential_store();

// Removes the entry; a missing entry is not a failure.
CredentialResult<void> delete_credential(CredentialName name);

}  // namespace zw::platform
