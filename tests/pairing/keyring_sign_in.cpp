// Signing in through a real browser process, the stand-in and the session's
// keyring; signing out; and the whole round through zestwick-cli.
#include <gtest/gtest.h>

#include "common/json.hpp"
#include "keyring_fixture.hpp"
#include "pairing_support.hpp"
#include "support/guild_devserver.hpp"
#include "support/helpers.hpp"
#include "sync/auth/credentials.hpp"
#include "sync/auth/sign_in.hpp"
#include "sync/state.hpp"

using zw::Json;
using namespace std::chrono_literals;

namespace {

// Returns the value still percent-encoded, or an empty string when the parameter is absent.
// Matching the separator and the equals sign keeps code_challenge from matching
// code_challenge_method. For "?state=ab&x=1" and the name "state", the value starts 5 + 2
// characters after the question mark and ends before the next ampersand. For the last parameter
// find gives npos, and the oversized length makes substr run to the end.
std::string query_value(const std::string& url, const std::string& name) {
  auto at = url.find("&" + name + "=");
  if (at == std::string::npos) at = url.find("?" + name + "=");
  if (at == std::string::npos) return "";
  auto start = at + name.size() + 2;
  return url.substr(start, url.find('&', start) - start);
}

}  // namespace

using SignIn = zwtest::KeyringTest;

TEST_F(SignIn, PairThroughTheBrowserSavesAndReplacesTheRecord) {
  zwtest::GuildDevServer guild({"--auto-redirect", "--user-id", "555", "--officer"});
  zwtest::TempDir dir;
  zwtest::EnvScope base("ZESTWICK_BASE_URL", guild.url());
  zwtest::EnvScope browser("BROWSER", zwtest::test_browser_path());
  zwtest::EnvScope log("ZW_TEST_BROWSER_LOG", (dir / "opened").string());
  // Starts out signed in with the sample record, so the checks below show that pairing replaces a
  // held sign-in, with user 555 in place of 42.
  zw::CompanionState state(zwtest::sample_tokens());

  auto paired = zw::pair(state);
  ASSERT_TRUE(paired) << paired.error();
  EXPECT_EQ(zw::to_json_text(*paired), R"({"user":{"id":"555","member":true,"officer":true}})");
  auto tokens = state.tokens();
  ASSERT_TRUE(tokens);
  EXPECT_EQ(tokens->user_id, "555");
  EXPECT_EQ(zw::load_tokens(), tokens);
  EXPECT_EQ(guild.control("GET", "state")["sessions"], 1);

  std::string url = zwtest::read_file(dir / "opened");
  ASSERT_FALSE(url.empty());
  url.pop_back();  // the log's line feed
  // The callback port differs from run to run, so the check stops at the colon before it and the
  // next line checks the path after it.
  EXPECT_TRUE(url.starts_with(guild.url() + "/api/auth/companion/start?redirect_uri=http%3A%2F%2F127.0.0.1%3A")) << url;
  EXPECT_TRUE(query_value(url, "redirect_uri").ends_with("%2Fcallback")) << url;
  EXPECT_EQ(query_value(url, "state").size(), 22u) << url;
  // An S256 challenge is a SHA-256 digest in base64url without padding: 256 bits at 6 bits per
  // character round up to 43 characters.
  EXPECT_EQ(query_value(url, "code_challenge").size(), 43u) << url;
  EXPECT_EQ(query_value(url, "code_challenge_method"), "S256");
}

TEST_F(SignIn, LogoutRevokesForgetsAndDeletes) {
  zwtest::GuildDevServer guild;
  zwtest::EnvScope base("ZESTWICK_BASE_URL", guild.url());
  Json login = guild.control("POST", "session");
  zw::Tokens tokens = zwtest::sample_tokens();
  // Only the access token belongs to the real session; the sample refresh token stays. That is
  // enough, because the revoke request identifies the session by its bearer token.
  tokens.access_token = login["accessToken"];
  ASSERT_TRUE(zw::save_tokens(tokens));
  zw::CompanionState state(tokens);

  zw::logout(state);
  EXPECT_FALSE(state.tokens());
  EXPECT_FALSE(zw::load_tokens());
  EXPECT_EQ(guild.control("GET", "state")["sessions"], 0);
  Json requests = guild.control("GET", "requests");
  // A size of one shows that logout sent a single request and that the control calls made here are
  // not logged themselves.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0]["path"], "/api/auth/companion/revoke");
  EXPECT_EQ(requests[0]["bearer"], true);
  EXPECT_EQ(requests[0]["status"], 200);
}

TEST_F(SignIn, LogoutWhileSignedOutStillDeletesTheEntryWithoutARequest) {
  zwtest::GuildDevServer guild;
  zwtest::EnvScope base("ZESTWICK_BASE_URL", guild.url());
  ASSERT_TRUE(zw::save_tokens(zwtest::sample_tokens()));
  // The state holds no tokens although the keyring has an entry. Without a token there is nothing
  // to revoke, yet the entry must still go.
  zw::CompanionState state;
  zw::logout(state);
  EXPECT_FALSE(zw::load_tokens());
  EXPECT_EQ(guild.control("GET", "requests").size(), 0u);
}

TEST_F(SignIn, LogoutWithTheServiceDownSignsOutAtOnce) {
  // Connections to this address are refused, so the revoke cannot succeed. Forgetting the tokens
  // and deleting the entry must not depend on it.
  zwtest::EnvScope base("ZESTWICK_BASE_URL", zwtest::closed_base_url());
  ASSERT_TRUE(zw::save_tokens(zwtest::sample_tokens()));
  zw::CompanionState state(zwtest::sample_tokens());
  auto start = std::chrono::steady_clock::now();
  zw::logout(state);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  EXPECT_FALSE(state.tokens());
  EXPECT_FALSE(zw::load_tokens());
}

TEST_F(SignIn, CliPairStatusAndLogoutAcrossProcesses) {
  zwtest::GuildDevServer guild({"--auto-redirect", "--user-id", "31337"});
  zwtest::TempDir dir;
  const std::map<std::string, std::optional<std::string>> env = {
      {"APPDATA", dir.path().string()}, {"ZESTWICK_BASE_URL", guild.url()}, {"BROWSER", zwtest::test_browser_path()}};
  // Each command runs as a new process, so the sign-in can pass from one to the next only through
  // what is stored outside the program.
  auto cli = [&](const std::string& command) { return zwtest::run_process({zwtest::cli_path(), command}, env); };

  auto paired = cli("pair");
  ASSERT_EQ(paired.exit_code, 0) << paired.err;
  EXPECT_EQ(paired.out, "{\"user\":{\"id\":\"31337\",\"member\":true,\"officer\":false}}\n");
  auto stored = zw::load_tokens();
  ASSERT_TRUE(stored);
  // The test reads the real tokens from the shared keyring after the command has ended, then makes
  // sure that neither was printed on either stream.
  for (const std::string& secret : {stored->access_token, stored->refresh_token}) {
    EXPECT_EQ(paired.out.find(secret), std::string::npos);
    EXPECT_EQ(paired.err.find(secret), std::string::npos);
  }

  auto status = cli("pair_status");
  ASSERT_EQ(status.exit_code, 0) << status.err;
  // The pairing time is set during the run, so the expected text takes it from the stored record.
  EXPECT_EQ(status.out, "{\"paired\":true,\"pairedAt\":\"" + stored->paired_at +
                            "\",\"user\":{\"id\":\"31337\",\"member\":true,\"officer\":false}}\n");

  auto out = cli("logout");
  ASSERT_EQ(out.exit_code, 0) << out.err;
  EXPECT_EQ(out.out, "null\n");
  EXPECT_EQ(guild.control("GET", "state")["sessions"], 0);

  status = cli("pair_status");
  EXPECT_EQ(status.out, "{\"paired\":false,\"user\":null}\n");
}
