// The credential record in a real Secret Service (the session's GNOME Keyring).
#include <gtest/gtest.h>

#include "common/json.hpp"
#include "keyring_fixture.hpp"
#include "pairing_support.hpp"
#include "platform/credential_store.hpp"
#include "support/guild_devserver.hpp"
#include "support/helpers.hpp"
#include "sync/auth/credentials.hpp"
#include "sync/auth/refresh.hpp"
#include "sync/auth/stored_tokens.hpp"

using zw::Json;
using namespace std::chrono_literals;

namespace {

// Names the same service and account that secret_tool looks up below, so a raw write_credential
// through it lands on the very record load_tokens reads.
constexpr zw::platform::CredentialName kEntry{"ZestwickCompanion", "tokens"};

// A record for a session the stand-in opened, expiring at `expiry`.
zw::Tokens session_tokens(const zwtest::GuildDevServer& guild, std::string expiry) {
  Json login = guild.control("POST", "session");
  return {login["accessToken"], login["refreshToken"], std::move(expiry), login["refreshExpiresAt"], "77", true, true,
          "2025-12-24T08:00:00+00:00"};
}

// The entry as another program sees it (secret-tool prints attributes on
// standard error, the rest on standard output).
std::string secret_tool(const std::vector<std::string>& args) {
  std::vector<std::string> argv{"secret-tool"};
  argv.insert(argv.end(), args.begin(), args.end());
  auto r = zwtest::run_process(argv);
  // A search needs both streams because the attributes arrive on standard error. A lookup keeps
  // standard output alone, so its result can be compared exactly with the secret. The first
  // argument must be present, since it selects between the two.
  return args[0] == "search" ? r.out + "\n" + r.err : r.out;
}

// Shifts the clock reading by `hours` and then swaps the offset, so both changes cancel out. With
// 10:00:00 UTC and 2 hours, the text first reads 12:00:00+00:00, loses its last six characters and
// ends as 12:00:00+02:00. This relies on format_rfc3339 ending in a six-character offset, and on
// `hours` being a single digit from 0 to 9.
std::string in_offset(zw::Timestamp t, int hours) {
  // The same instant written with a +hh:00 offset.
  std::string utc = zw::format_rfc3339(t + std::chrono::hours(hours));
  return utc.substr(0, utc.size() - 6) + "+0" + std::to_string(hours) + ":00";
}

std::size_t refresh_requests(const zwtest::GuildDevServer& guild) {
  std::size_t n = 0;
  for (const Json& r : guild.control("GET", "requests")) n += r["path"] == "/api/auth/companion/refresh";
  return n;
}

}  // namespace

using Credentials = zwtest::KeyringTest;

TEST_F(Credentials, SavedRecordIsTheStoredFormUnderServiceAndAccount) {
  ASSERT_TRUE(zw::save_tokens(zwtest::sample_tokens()));
  EXPECT_EQ(zw::load_tokens(), zwtest::sample_tokens());
  EXPECT_EQ(secret_tool({"lookup", "service", "ZestwickCompanion", "account", "tokens"}), zw::stored_form(zwtest::sample_tokens()));
  std::string listing = secret_tool({"search", "--all", "service", "ZestwickCompanion"});
  EXPECT_NE(listing.find("label = Zestwick Companion sign-in"), std::string::npos) << listing;
  EXPECT_NE(listing.find("schema = com.zestwick.companion"), std::string::npos) << listing;
  EXPECT_NE(listing.find("attribute.account = tokens"), std::string::npos) << listing;

  // Saving again replaces the one entry.
  ASSERT_TRUE(zw::save_tokens(zwtest::sample_tokens("second")));
  EXPECT_EQ(zw::load_tokens(), zwtest::sample_tokens("second"));
  listing = secret_tool({"search", "--all", "service", "ZestwickCompanion"});
  // Each item in the listing is headed by its object path in brackets, so equal first and last
  // positions mean there is no second item. Two failed searches would compare equal as well, but
  // the load above has already shown that an entry exists.
  EXPECT_EQ(listing.find("[/"), listing.rfind("[/")) << listing;
}

TEST_F(Credentials, UnreadableSecretsStartSignedOutAndStay) {
  Json without_paired_at = Json::parse(zw::stored_form(zwtest::sample_tokens()));
  without_paired_at.erase("paired_at");
  // Three ways to be unreadable: a JSON object lacking one required field, text that is not JSON,
  // and valid JSON of the wrong type.
  for (std::string secret : {without_paired_at.dump(), std::string("not json at all"), std::string("[]")}) {
    ASSERT_TRUE(zw::platform::write_credential(kEntry, "test", secret));
    EXPECT_FALSE(zw::load_tokens()) << secret;
    // A new process starts signed out, silently.
    zwtest::TempDir dir;
    auto status = zwtest::run_process({zwtest::cli_path(), "pair_status"}, {{"APPDATA", dir.path().string()}});
    EXPECT_EQ(status.exit_code, 0);
    EXPECT_EQ(status.out, "{\"paired\":false,\"user\":null}\n");
    EXPECT_EQ(status.err, "");
    EXPECT_EQ(zw::platform::read_credential(kEntry).value(), secret);  // left for the next sign-in or sign-out
  }
}

TEST_F(Credentials, DeleteRemovesTheEntryAndIgnoresAMissingOne) {
  ASSERT_TRUE(zw::save_tokens(zwtest::sample_tokens()));
  zw::delete_tokens();
  EXPECT_FALSE(zw::load_tokens());
  EXPECT_EQ(secret_tool({"lookup", "service", "ZestwickCompanion", "account", "tokens"}), "");
  // The entry is already gone here, so this call covers the missing case, which must neither throw
  // nor bring a record back.
  zw::delete_tokens();
  EXPECT_FALSE(zw::load_tokens());
}

// Uses plain TEST instead of the keyring fixture: the bus address leads nowhere, so no keyring is
// reached and the test can also run outside the private session. The address must be set before
// the first credential call and stay set to the end.
TEST(CredentialsUnavailable, LoadIsSignedOutAndSaveFailsWithTheStoresWords) {
  zwtest::EnvScope bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zestwick-test-bus");
  EXPECT_FALSE(zw::load_tokens());
  auto saved = zw::save_tokens(zwtest::sample_tokens());
  ASSERT_FALSE(saved);
  EXPECT_TRUE(saved.error().starts_with("credential store unavailable: ")) << saved.error();
  EXPECT_GT(saved.error().size(), std::string("credential store unavailable: ").size());
  zw::delete_tokens();

  // A refresh the service granted still fails when the new record cannot be kept.
  zwtest::GuildDevServer guild;
  zwtest::EnvScope base("ZESTWICK_BASE_URL", guild.url());
  auto refreshed = zwtest::refresh_held(session_tokens(guild, "2020-01-01T00:00:00Z"));
  ASSERT_FALSE(refreshed);
  // The bus is still unreachable, so the error matches that of the direct save above: the refresh
  // passes the store's message on unchanged.
  EXPECT_EQ(refreshed.error(), saved.error());
}

TEST_F(Credentials, RefreshRotatesSavesAndKeepsWhoAndWhen) {
  zwtest::GuildDevServer guild;
  zwtest::EnvScope base("ZESTWICK_BASE_URL", guild.url());
  zw::Tokens previous = session_tokens(guild, "2020-01-01T00:00:00Z");

  auto refreshed = zwtest::refresh_held(previous);
  ASSERT_TRUE(refreshed) << refreshed.error();
  EXPECT_NE(refreshed->access_token, previous.access_token);
  EXPECT_NE(refreshed->refresh_token, previous.refresh_token);
  // session_tokens chose the id, flags and pairing time locally, so finding them here shows that
  // they survive the rotation along with the new tokens.
  EXPECT_EQ(refreshed->user_id, "77");
  EXPECT_TRUE(refreshed->member && refreshed->officer);
  EXPECT_EQ(refreshed->paired_at, "2025-12-24T08:00:00+00:00");
  EXPECT_EQ(zw::load_tokens(), *refreshed);

  // The old refresh token was used up; the stored record stays the new one.
  auto again = zwtest::refresh_held(previous);
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error(), "refresh token rejected \u2014 pair again");
  EXPECT_EQ(zw::load_tokens(), *refreshed);
}

TEST_F(Credentials, EnsureFreshRefreshesWithinThreeHundredSeconds) {
  zwtest::GuildDevServer guild;
  zwtest::EnvScope base("ZESTWICK_BASE_URL", guild.url());
  const auto now = zw::now_utc();
  // The first two cases sit on either side of the limit: 300 s left still refreshes, 301 s does
  // not. The other two check that the offset is honoured. An expiry 200 s away written at +02:00
  // would look 7400 s away if its offset were ignored, and the refresh would be missed.
  struct Case {
    std::string expiry;
    bool refreshed;
  } cases[] = {
      {zw::format_rfc3339(now + 300s), true},
      {zw::format_rfc3339(now + 301s), false},
      {in_offset(now + 200s, 2), true},
      {in_offset(now + 3600s, 2), false},
  };
  for (const Case& c : cases) {
    zw::Tokens tokens = session_tokens(guild, c.expiry);
    std::size_t before = refresh_requests(guild);
    auto fresh = zwtest::ensure_fresh_held(tokens);
    ASSERT_TRUE(fresh) << c.expiry << ": " << fresh.error();
    EXPECT_EQ(fresh->access_token != tokens.access_token, c.refreshed) << c.expiry;
    EXPECT_EQ(refresh_requests(guild) - before, c.refreshed ? 1u : 0u) << c.expiry;
  }
}
