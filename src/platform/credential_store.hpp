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

// Removes the entry; a missing entry is not a failure.
CredentialResult<void> delete_credential(CredentialName name);

}  // namespace zw::platform
