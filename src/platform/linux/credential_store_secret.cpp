// The credential store on the Secret Service (libsecret): one item per
// (service, account) in the default collection, found by a schema of its own.
#include <mutex>

#include <libsecret/secret.h>

#include "platform/credential_store.hpp"

namespace zw::platform {
namespace {

// The schema is static because libsecret is handed a pointer to it on each call. The entry with a
// null name ends the attribute list. With SECRET_SCHEMA_NONE the schema's name is matched too, so
// changing the name or an attribute would leave items already stored unfound.
const SecretSchema* credential_schema() {
  static const SecretSchema schema = {
      "com.zestwick.companion",
      SECRET_SCHEMA_NONE,
      {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
       {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
       {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
  };
  return &schema;
}

// One store access at a time from this process.
std::mutex& store_mutex() {
  static std::mutex m;
  return m;
}

// Takes over `error`: the message is copied before the GError is freed, so the caller must not use
// the pointer afterwards. A null error gives "unknown error".
CredentialError error_of(CredentialError::Kind kind, GError* error) {
  CredentialError e{kind, error && error->message ? error->message : "unknown error"};
  if (error) g_error_free(error);
  return e;
}

// Reaches the Secret Service and opens a session with it.
CredentialResult<void> open_service() {
  GError* error = nullptr;
  // The call returns a reference, dropped again below; the point is to learn whether the service
  // answers, so that its absence is reported as `unavailable` and not as `failed`.
  SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
  if (!service) return tl::unexpected(error_of(CredentialError::Kind::unavailable, error));
  g_object_unref(service);
  return {};
}

}  // namespace

// Three outcomes: an error, an empty optional when no item matches, or the stored text.
CredentialResult<std::optional<std::string>> read_credential(CredentialName name) {
  std::lock_guard lock(store_mutex());
  if (auto opened = open_service(); !opened) return tl::unexpected(opened.error());
  // Owned copies, because a string_view need not end in a NUL and the C calls need one.
  const std::string service(name.service), account(name.account);
  GError* error = nullptr;
  gchar* secret = secret_password_lookup_sync(credential_schema(), nullptr, &error, "service", service.c_str(),
                                              "account", account.c_str(), nullptr);
  // A null secret can mean an error or no match, so the error has to be checked first.
  if (error) return tl::unexpected(error_of(CredentialError::Kind::failed, error));
  if (!secret) return std::optional<std::string>();
  std::optional<std::string> text(secret);
  secret_password_free(secret);  // wipes the store's copy
  return text;
}

// Storing under a (service, account) pair that already has an item updates that item, so writing
// twice leaves one.
CredentialResult<void> write_credential(CredentialName name, std::string_view label, std::string_view secret) {
  std::lock_guard lock(store_mutex());
  if (auto opened = open_service(); !opened) return opened;
  const std::string service(name.service), account(name.account), label_text(label), secret_text(secret);
  GError* error = nullptr;
  gboolean stored = secret_password_store_sync(credential_schema(), SECRET_COLLECTION_DEFAULT, label_text.c_str(),
                                               secret_text.c_str(), nullptr, &error, "service", service.c_str(),
                                               "account", account.c_str(), nullptr);
  if (!stored) return tl::unexpected(error_of(CredentialError::Kind::failed, error));
  return {};
}

// Unlocking may show the user a prompt and wait for it. The mutex is held meanwhile, so other
// store accesses from this process wait as well.
CredentialResult<void> unlock_credential_store() {
  std::lock_guard lock(store_mutex());
  GError* error = nullptr;
  SecretService* service =
      secret_service_get_sync(static_cast<SecretServiceFlags>(SECRET_SERVICE_OPEN_SESSION | SECRET_SERVICE_LOAD_COLLECTIONS),
                              nullptr, &error);
  if (!service) return tl::unexpected(error_of(CredentialError::Kind::unavailable, error));
  SecretCollection* collection =
      secret_collection_for_alias_sync(service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error);
  // Starts as success; only a collection that stays locked changes it.
  CredentialResult<void> result;
  if (!collection) {
    // No default collection yet: the first write makes one, nothing is locked.
    if (error) g_error_free(error);
  } else {
    if (secret_collection_get_locked(collection)) {
      // The list borrows `collection`, so g_list_free below drops just the list nodes. The
      // `unlocked` list carries references of its own and needs g_list_free_full.
      GList* objects = g_list_append(nullptr, collection);
      GList* unlocked = nullptr;
      const gint count = secret_service_unlock_sync(service, objects, nullptr, &unlocked, &error);
      g_list_free(objects);
      g_list_free_full(unlocked, g_object_unref);
      // One object was asked for, so a count of 1 is success and 0 is reported as locked, with or
      // without an error.
      if (count < 1) {
        result = tl::unexpected(error ? error_of(CredentialError::Kind::locked, error)
                                      : CredentialError{CredentialError::Kind::locked, "the keyring was not unlocked"});
      } else if (error) {
        g_error_free(error);
      }
    }
    g_object_unref(collection);
  }
  g_object_unref(service);
  return result;
}

CredentialResult<void> delete_credential(CredentialName name) {
  std::lock_guard lock(store_mutex());
  if (auto opened = open_service(); !opened) return opened;
  const std::string service(name.service), account(name.account);
  GError* error = nullptr;
  secret_password_clear_sync(credential_schema(), nullptr, &error, "service", service.c_str(), "account",
                             account.c_str(), nullptr);
  // Only an error counts as failure: deleting a credential that is not there succeeds.
  if (error) return tl::unexpected(error_of(CredentialError::Kind::failed, error));
  return {};
}

}  // namespace zw::platform
