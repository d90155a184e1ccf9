// The guild stand-in itself: the sign-in page, PKCE, one-time codes, token
// rotation, revoke and failure injection, so the other tests can trust it.
#include <gtest/gtest.h>

#include <unistd.h>

#include "common/json.hpp"
#include "support/guild_devserver.hpp"
#include "support/helpers.hpp"
#include "sync/auth/pkce.hpp"

using zw::Json;
using zwtest::http_call;

namespace {

// A matched pair: kChallenge is the S256 challenge of kVerifier, so changing one without the other
// makes the token exchanges below fail.
const std::string kVerifier = "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk";
const std::string kChallenge = "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM";
// The decoded form of the redirect_uri written out in start_path. The token request repeats it as
// plain text and the two must agree, so change both together.
const std::string kRedirect = "http://127.0.0.1:4321/callback";

// The state s%2Ft stands for "s/t", a value that has to be encoded again on the way back. `extra`
// is appended as it is, so it must bring its own leading "&".
std::string start_path(const std::string& extra = "") {
  return "/api/auth/companion/start?redirect_uri=http%3A%2F%2F127.0.0.1%3A4321%2Fcallback&state=s%2Ft"
         "&code_challenge=" +
         kChallenge + "&code_challenge_method=S256" + extra;
}

// The code from a redirect to the callback.
std::string code_of(const std::string& location) {
  // The address must contain "code=", whose five characters are skipped. From
  // "/callback?code=abc&state=s%2Ft" this takes "abc"; with no "&" after the code, substr runs to
  // the end.
  auto start = location.find("code=") + 5;
  return location.substr(start, location.find('&', start) - start);
}

// The defaults fit a code obtained through start_path, so a test that overrides one argument
// breaks just that one binding.
Json token_body(const std::string& code, const std::string& verifier = kVerifier,
                const std::string& redirect = kRedirect) {
  return {{"code", code}, {"code_verifier", verifier}, {"redirect_uri", redirect}};
}

}  // namespace

TEST(GuildDevServer, SignInPageAndRedirect) {
  // The "<" in the name makes the page show whether it escapes text for HTML.
  zwtest::GuildDevServer guild({"--user-name", "Ann <3", "--officer"});
  auto page = http_call("GET", guild.url() + start_path());
  EXPECT_EQ(page.status, 200);
  EXPECT_NE(page.body.find("Ann &lt;3"), std::string::npos);
  EXPECT_NE(page.body.find("href=\"http://127.0.0.1:4321/callback?code="), std::string::npos);

  // auto=1 asks for the redirect in this one request; the server was started without
  // --auto-redirect, which is why the request above got a page.
  auto redirect = http_call("GET", guild.url() + start_path("&auto=1"));
  EXPECT_EQ(redirect.status, 302);
  EXPECT_TRUE(redirect.headers["location"].starts_with(kRedirect + "?code=")) << redirect.headers["location"];
  // The state was decoded to "s/t" by the query parser and must come back encoded, as the last
  // parameter.
  EXPECT_TRUE(redirect.headers["location"].ends_with("&state=s%2Ft")) << redirect.headers["location"];

  for (std::string bad : {"/api/auth/companion/start?redirect_uri=https%3A%2F%2Fevil.example%2Fcallback&state=s"
                          "&code_challenge=" + kChallenge + "&code_challenge_method=S256",
                          "/api/auth/companion/start?redirect_uri=http%3A%2F%2F127.0.0.1%3A4321%2Fcallback&state=s"
                          "&code_challenge=" + kChallenge + "&code_challenge_method=plain"}) {
    EXPECT_EQ(http_call("GET", guild.url() + bad).status, 400) << bad;
  }
}

TEST(GuildDevServer, CodesAreOneTimeAndBoundToVerifierAndRedirect) {
  zwtest::GuildDevServer guild({"--auto-redirect"});
  auto token_url = guild.url() + "/api/auth/companion/token";
  // Each call makes a new start request, so a refused exchange below cannot be blamed on a code
  // that an earlier one used up.
  auto fresh_code = [&] { return code_of(http_call("GET", guild.url() + start_path()).headers["location"]); };

  // A random verifier does not hash to kChallenge, while the code and the redirect are right.
  EXPECT_EQ(http_call("POST", token_url, token_body(fresh_code(), zw::random_token(32)).dump()).status, 400);
  EXPECT_EQ(http_call("POST", token_url, token_body(fresh_code(), kVerifier, "http://127.0.0.1:9/callback").dump()).status,
            400);

  std::string code = fresh_code();
  auto login = http_call("POST", token_url, token_body(code).dump());
  ASSERT_EQ(login.status, 200) << login.body;
  Json answer = Json::parse(login.body);
  // The type is checked first because get<std::string>() throws on a value that is not a string.
  for (const char* key : {"accessToken", "refreshToken", "accessExpiresAt", "refreshExpiresAt"}) {
    EXPECT_TRUE(answer[key].is_string() && !answer[key].get<std::string>().empty()) << key;
  }
  EXPECT_EQ(answer["user"]["member"], true);
  // The body is the one accepted a moment ago, so reuse of the code is what gets it refused.
  auto again = http_call("POST", token_url, token_body(code).dump());
  EXPECT_EQ(again.status, 400);
  EXPECT_EQ(again.body, "invalid or used code");
}

TEST(GuildDevServer, RefreshRotatesAndRevokeForgets) {
  zwtest::GuildDevServer guild({"--access-ttl", "60"});
  // The control call creates a session directly, without the start page and code exchange, and
  // answers with its tokens.
  Json login = guild.control("POST", "session");
  auto refresh_url = guild.url() + "/api/auth/companion/refresh";

  auto first = http_call("POST", refresh_url, Json{{"refresh_token", login["refreshToken"]}}.dump());
  ASSERT_EQ(first.status, 200) << first.body;
  Json rotated = Json::parse(first.body);
  EXPECT_NE(rotated["refreshToken"], login["refreshToken"]);
  EXPECT_NE(rotated["accessToken"], login["accessToken"]);
  // The user comes with the login alone; on a refresh, tokens_from_response keeps the one from the
  // previous record.
  EXPECT_FALSE(rotated.contains("user"));
  EXPECT_EQ(http_call("POST", refresh_url, Json{{"refresh_token", login["refreshToken"]}}.dump()).status, 401);

  auto revoke_url = guild.url() + "/api/auth/companion/revoke";
  // Rotation replaces the access token too: the old one can no longer revoke the session, the new
  // one can.
  std::string old_access = login["accessToken"], new_access = rotated["accessToken"];
  EXPECT_EQ(http_call("POST", revoke_url, "{}", {"Authorization: Bearer " + old_access}).status, 401);
  EXPECT_EQ(http_call("POST", revoke_url, "{}", {"Authorization: Bearer " + new_access}).status, 200);
  EXPECT_EQ(guild.control("GET", "state")["sessions"], 0);
}

// With --state-file a restarted stand-in still knows the sessions it issued
// (rotated and revoked ones as they were left); a file it cannot read stops it.
TEST(GuildDevServer, StateFileKeepsSessionsAcrossRestarts) {
  zwtest::TempDir dir;
  const std::string state_file = (dir / "state.json").string();
  Json kept, revoked;
  {
    zwtest::GuildDevServer guild({"--state-file", state_file, "--user-id", "77"});
    Json login = guild.control("POST", "session");
    // Rotated once before the restart, so the file has to hold the new refresh token and not the
    // one first issued.
    auto first = http_call("POST", guild.url() + "/api/auth/companion/refresh",
                           Json{{"refresh_token", login["refreshToken"]}}.dump());
    ASSERT_EQ(first.status, 200) << first.body;
    kept = Json::parse(first.body);
    revoked = guild.control("POST", "session");
    std::string access = revoked["accessToken"];
    ASSERT_EQ(http_call("POST", guild.url() + "/api/auth/companion/revoke", "{}", {"Authorization: Bearer " + access})
                  .status,
              200);
  }
  EXPECT_EQ(::access(state_file.c_str(), F_OK), 0);
  zwtest::GuildDevServer restarted({"--state-file", state_file});
  // Two sessions were created and one revoked, which leaves one.
  EXPECT_EQ(restarted.control("GET", "state")["sessions"], 1);
  auto refresh_url = restarted.url() + "/api/auth/companion/refresh";
  // The revoke was sent with the access token, yet the refresh token of that session must be dead
  // as well, also after the restart.
  EXPECT_EQ(http_call("POST", refresh_url, Json{{"refresh_token", revoked["refreshToken"]}}.dump()).status, 401);
  auto again = http_call("POST", refresh_url, Json{{"refresh_token", kept["refreshToken"]}}.dump());
  EXPECT_EQ(again.status, 200) << again.body;

  zwtest::write_file(dir / "junk.json", "not json");
  auto refused = zwtest::run_process({std::string(ZW_BUILD_DIR) + "/tools/guild-devserver/guild-devserver",
                                      "--state-file", (dir / "junk.json").string()});
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_EQ(refused.err, "guild-devserver: state file " + (dir / "junk.json").string() +
                             " is not a stand-in state file\n");
}

TEST(GuildDevServer, FailureInjection) {
  zwtest::GuildDevServer guild({"--fail-status", "503", "--fail-body", "busy"});
  auto refresh_url = guild.url() + "/api/auth/companion/refresh";
  auto answer = http_call("POST", refresh_url, "{}");
  EXPECT_EQ(answer.status, 503);
  EXPECT_EQ(answer.body, "busy");

  // Replaces the failure given at start-up: once its single use is spent, the next answer is 401
  // and not 503 again.
  guild.control("POST", "failure", {{"status", 599}, {"times", 1}, {"path", "/api/auth/"}});
  EXPECT_EQ(http_call("POST", refresh_url, "{}").status, 599);
  EXPECT_EQ(http_call("POST", refresh_url, "{}").status, 401);  // used up: the real answer again

  // Without a status the request is only delayed and then gets its real answer.
  guild.control("POST", "failure", {{"delayMs", 300}});
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(http_call("POST", refresh_url, "{}").status, 401);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));

  // The four refresh requests, oldest first: 503, 599, 401, 401. The control calls in between are
  // not logged.
  Json log = guild.control("GET", "requests");
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0]["status"], 503);
  EXPECT_EQ(log[3]["path"], "/api/auth/companion/refresh");
}
