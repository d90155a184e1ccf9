// The Credential Manager: one generic credential, read back through the
// store's own functions as the user's credential manager would show it.
#include <gtest/gtest.h>

#include <string>

#include <windows.h>
#include <wincred.h>

#include "platform/credential_store.hpp"
#include "platform/windows/utf16.hpp"
#include "windows_test_support.hpp"

namespace {

using zw::platform::CredentialError;
using zw::platform::CredentialName;

// Each test gets its own service name, so a leftover or parallel entry cannot satisfy or disturb
// it. TearDown also runs after a failed ASSERT has left the test body early.
class CredentialManager : public testing::Test {
 protected:
  // The result is dropped because a test may already have deleted the entry or never have written
  // it.
  void TearDown() override { (void)zw::platform::delete_credential(name()); }
  CredentialName name() const { return {service_, "tokens"}; }
  std::string service_ = zwwin::unique_name("ZestwickCompanionTest");
};

TEST_F(CredentialManager, SecretRoundTripsAndIsStoredAsTheSystemExpects) {
  // A missing entry is a successful read that holds nullopt; `value()` would throw if the read
  // itself had failed.
  EXPECT_EQ(zw::platform::read_credential(name()).value(), std::nullopt);
  const std::string secret = R"({"access_token":"a\u00e9","user":"R\u00e4id"})" "\xC3\xA9\xF0\x9F\x90\x89";
  ASSERT_TRUE(zw::platform::write_credential(name(), "Zestwick Companion", "first"));
  ASSERT_TRUE(zw::platform::write_credential(name(), "Zestwick Companion", secret));  // replaces
  EXPECT_EQ(zw::platform::read_credential(name()).value(), secret);

  PCREDENTIALW stored = nullptr;
  // The target joins the two parts of the name in reverse: the entry "tokens" first, then a dot
  // and the service.
  const std::wstring target = L"tokens." + zw::platform::to_utf16(service_).value();
  ASSERT_TRUE(CredReadW(target.c_str(), CRED_TYPE_GENERIC, 0, &stored));
  EXPECT_EQ(std::wstring(stored->UserName), L"tokens");
  EXPECT_EQ(stored->Persist, static_cast<DWORD>(CRED_PERSIST_ENTERPRISE));
  // The blob size counts bytes and the blob has no terminator, so the string is built from an
  // explicit length of half that size.
  const std::wstring blob(reinterpret_cast<const wchar_t*>(stored->CredentialBlob),
                          stored->CredentialBlobSize / sizeof(wchar_t));
  EXPECT_EQ(blob, zw::platform::to_utf16(secret).value());  // UTF-16LE, no terminator
  // CredReadW allocated the buffer, so it is released here, after the last use of `stored`.
  CredFree(stored);

  ASSERT_TRUE(zw::platform::delete_credential(name()));
  EXPECT_EQ(zw::platform::read_credential(name()).value(), std::nullopt);
}

TEST_F(CredentialManager, DeletingAMissingEntryIsNotAFailure) {
  EXPECT_TRUE(zw::platform::delete_credential(name()));
  EXPECT_TRUE(zw::platform::delete_credential(name()));
}

// Windows refuses blobs over 2 560 bytes (1 280 UTF-16 units); Wine does not,
// so the limit must hold in our code. A refused write keeps the old secret.
TEST_F(CredentialManager, SecretsOverTheSystemLimitAreRefusedBeforeWriting) {
  // 1280 ASCII characters become 1280 UTF-16 units, or 2560 bytes: exactly the limit, which must
  // still be accepted.
  const std::string largest(1280, 'x');
  auto written = zw::platform::write_credential(name(), "Zestwick Companion", largest);
  ASSERT_TRUE(written) << written.error().description;
  EXPECT_EQ(zw::platform::read_credential(name()).value(), largest);

  auto refused = zw::platform::write_credential(name(), "Zestwick Companion", largest + "y");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().kind, CredentialError::Kind::failed);
  EXPECT_EQ(refused.error().description,
            "the secret takes 2562 bytes, more than the credential manager's limit of 2560");
  // A character outside the basic plane takes two units: 1 279 + 2 is over.
  EXPECT_FALSE(zw::platform::write_credential(name(), "Zestwick Companion", std::string(1279, 'x') + "\xF0\x9F\x90\x89"));
  EXPECT_EQ(zw::platform::read_credential(name()).value(), largest);
}

TEST_F(CredentialManager, ASecretThatIsNotUtf8IsRefused) {
  // The byte 0xFF occurs nowhere in valid UTF-8, so converting the secret fails before anything is
  // stored.
  auto refused = zw::platform::write_credential(name(), "Zestwick Companion", "\xFF\xFE");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().description, "the secret: the text is not valid UTF-8");
  EXPECT_EQ(zw::platform::read_credential(name()).value(), std::nullopt);
}

}  // namespace
