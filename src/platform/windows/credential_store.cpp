// The credential store on Windows: one generic credential per (service,
// account) in the Credential Manager, target "<account>.<service>", user name
// the account, the secret as UTF-16LE, persisted for the enterprise (it
// survives sign-out and restart and roams with the profile).
#include "platform/credential_store.hpp"

#include <string>

#include <windows.h>
#include <wincred.h>

#include "platform/windows/utf16.hpp"

namespace zw::platform {
namespace {

// Windows refuses larger blobs (5 * 512 bytes; MinGW's header still has the
// older 512); Wine accepts them, so the limit is kept here.
constexpr std::size_t kMaxBlobBytes = 5 * 512;

CredentialError error_of(DWORD code) {
  // Without a logon session (a service account, a broken profile) there is no
  // store to reach at all.
  auto kind = code == ERROR_NO_SUCH_LOGON_SESSION ? CredentialError::Kind::unavailable : CredentialError::Kind::failed;
  return CredentialError{kind, system_error_text(code)};
}

CredentialResult<std::wstring> wide(std::string_view text, const char* what) {
  auto converted = to_utf16(text);
  if (!converted) return tl::unexpected(CredentialError{CredentialError::Kind::failed, std::string(what) + " " + converted.error()});
  return std::move(*converted);
}

CredentialResult<std::wstring> target_name(CredentialName name) {
  std::string target(name.account);
  target += '.';
  target += name.service;
  return wide(target, "the credential name:");
}

}  // namespace

CredentialResult<std::optional<std::string>> read_credential(CredentialName name) {
  auto target = target_name(name);
  if (!target) return tl::unexpected(target.error());
  PCREDENTIALW credential = nullptr;
  if (!CredReadW(target->c_str(), CRED_TYPE_GENERIC, 0, &credential)) {
    const DWORD code = GetLastError();
    if (code == ERROR_NOT_FOUND) return std::optional<std::string>();
    return tl::unexpected(error_of(code));
  }
  const auto* units = reinterpret_cast<const wchar_t*>(credential->CredentialBlob);
  std::string secret = to_utf8(std::wstring_view(units, credential->CredentialBlobSize / sizeof(wchar_t)));
  SecureZeroMemory(credential->CredentialBlob, credential->CredentialBlobSize);
  CredFree(credential);
  return std::optional<std::string>(std::move(secret));
}

CredentialResult<void> write_credential(CredentialName name, std::string_view label, std::string_view secret) {
  auto target = target_name(name);
  if (!target) return tl::unexpected(target.error());
  auto user = wide(name.account, "the account name:");
  if (!user) return tl::unexpected(user.error());
  auto comment = wide(label, "the label:");
  if (!comment) return tl::unexpected(comment.error());
  auto blob = wide(secret, "the secret:");
  if (!blob) return tl::unexpected(blob.error());
  const std::size_t blob_bytes = blob->size() * sizeof(wchar_t);
  if (blob_bytes > kMaxBlobBytes) {
    SecureZeroMemory(blob->data(), blob_bytes);
    return tl::unexpected(CredentialError{CredentialError::Kind::failed,
                                          "the secret takes " + std::to_string(blob_bytes) +
                                              " bytes, more than the credential manager's limit of " +
                                              std::to_string(kMaxBlobBytes)});
  }
  CREDENTIALW credential{};
  credential.Type = CRED_TYPE_GENERIC;
  credential.TargetName = target->data();
  credential.UserName = user->data();
  credential.Comment = comment->data();
  credential.CredentialBlob = reinterpret_cast<LPBYTE>(blob->data());
  credential.CredentialBlobSize = static_cast<DWORD>(blob_bytes);
  credential.Persist = CRED_PERSIST_ENTERPRISE;
  const BOOL written = CredWriteW(&credential, 0);
  const DWORD code = GetLastError();
  SecureZeroMemory(blob->data(), blob_bytes);
  if (!written) return tl::unexpected(error_of(code));
  return {};
}

CredentialResult<void> delete_credential(CredentialName name) {
  auto target = target_name(name);
  if (!target) return tl::unexpected(target.error());
  if (!CredDeleteW(target->c_str(), CRED_TYPE_GENERIC, 0)) {
    const DWORD code = GetLastError();
    if (code != ERROR_NOT_FOUND) return tl::unexpected(error_of(code));
  }
  return {};
}

// The credential manager is open whenever the user is signed in.
CredentialResult<void> unlock_credential_store() { return {}; }

}  // namespace zw::platform
