// The credential record: stored form, token responses, and the expiry rule.
#include <gtest/gtest.h>

#include "common/time.hpp"
#include "pairing_support.hpp"
#include "support/helpers.hpp"
#include "sync/auth/refresh.hpp"
#include "sync/auth/stored_tokens.hpp"
#include "sync/auth/token_response.hpp"

using zw::Json;
using zw::TokenResponseKind;
using namespace std::chrono_literals;

namespace {

// A complete answer that the tests cut down or alter. Its values differ from those of
// sample_tokens (user 777 against 42, "a1" against "acc"), so a result shows which of the two a
// field came from.
Json login_response() {
  return Json::parse(R"({"accessToken":"a1","refreshToken":"r1","accessExpiresAt":"2026-03-01T19:00:00Z",
                         "refreshExpiresAt":"2026-04-01T19:00:00Z","user":{"id":"777","member":true,"officer":true}})");
}

}  // namespace

TEST(StoredTokens, WrittenInTheRecordsOwnOrder) {
  // Compared as text, so the order of the names is fixed as well. It is not alphabetical: sorting
  // would put access_expires_at before access_token.
  EXPECT_EQ(zw::stored_form(zwtest::sample_tokens()),
            R"({"access_token":"acc","refresh_token":"ref","access_expires_at":"2026-03-01T18:04:05+00:00",)"
            R"("refresh_expires_at":"2026-04-01T18:04:05+00:00","user_id":"42","member":true,"officer":false,)"
            R"("paired_at":"2026-03-01T17:00:00.120+00:00"})");
  EXPECT_EQ(zw::parse_stored_form(zw::stored_form(zwtest::sample_tokens())), zwtest::sample_tokens());
}

TEST(StoredTokens, IncompleteOrMistypedSecretsAreNotARecord) {
  Json full = Json::parse(zw::stored_form(zwtest::sample_tokens()));
  // Not just the secrets: every one of the eight fields is required, down to the flags and the
  // pairing time.
  for (const char* key : {"access_token", "refresh_token", "access_expires_at", "refresh_expires_at", "user_id",
                          "member", "officer", "paired_at"}) {
    // A fresh copy each time, so that one field alone is wrong.
    Json missing = full;
    missing.erase(key);
    EXPECT_FALSE(zw::parse_stored_form(missing.dump())) << "without " << key;
    Json mistyped = full;
    // Near misses on purpose: the text "true" for a flag and the number 1 for a string must not be
    // converted.
    mistyped[key] = full[key].is_boolean() ? Json("true") : Json(1);
    EXPECT_FALSE(zw::parse_stored_form(mistyped.dump())) << "mistyped " << key;
  }
  // Empty, unreadable and cut-off text, and JSON that is not an object, all give an empty result
  // and not an exception.
  for (const char* text : {"", "not json", "[]", "null", "{\"access_token\":"}) {
    EXPECT_FALSE(zw::parse_stored_form(text)) << text;
  }
  Json extra = full;
  // An unknown field is skipped, so it does not cost the user the stored sign-in.
  extra["comment"] = "ignored";
  EXPECT_EQ(zw::parse_stored_form(extra.dump()), zwtest::sample_tokens());
}

TEST(TokenResponse, LoginTakesTheTokensAndTheUser) {
  // The response has no pairing time, so it comes from the local clock. Taking the time before and
  // after the call gives the bounds for it.
  auto before = zw::now_utc();
  auto tokens = zw::tokens_from_response(login_response(), TokenResponseKind::login);
  ASSERT_TRUE(tokens) << tokens.error();
  EXPECT_EQ(tokens->access_token, "a1");
  EXPECT_EQ(tokens->refresh_token, "r1");
  EXPECT_EQ(tokens->access_expires_at, "2026-03-01T19:00:00Z");
  EXPECT_EQ(tokens->refresh_expires_at, "2026-04-01T19:00:00Z");
  EXPECT_EQ(tokens->user_id, "777");
  EXPECT_TRUE(tokens->member);
  EXPECT_TRUE(tokens->officer);
  // The pairing time is written with a numeric offset, while the expiry times above keep the "Z"
  // they were sent with.
  EXPECT_TRUE(tokens->paired_at.ends_with("+00:00")) << tokens->paired_at;
  auto paired = zw::parse_rfc3339(tokens->paired_at);
  ASSERT_TRUE(paired);
  EXPECT_GE(*paired, before);
  EXPECT_LE(*paired, zw::now_utc());
}

TEST(TokenResponse, UserWithOnlyAnIdIsNeitherMemberNorOfficer) {
  // The second user has both flags, but as a text and a number; only a real JSON true would count.
  for (const char* user : {R"({"id":"123"})", R"({"id":"123","member":"yes","officer":1})"}) {
    Json response = login_response();
    response["user"] = Json::parse(user);
    auto tokens = zw::tokens_from_response(response, TokenResponseKind::login);
    ASSERT_TRUE(tokens) << tokens.error();
    EXPECT_EQ(tokens->user_id, "123");
    EXPECT_FALSE(tokens->member);
    EXPECT_FALSE(tokens->officer);
  }
}

TEST(TokenResponse, MissingMembersNameTheFirstOne) {
  struct Case {
    const char* change;  // JSON merge patch applied to the login response
    // Also chooses the first word of the message, "login" or "refresh".
    TokenResponseKind kind;
    const char* error;
  } cases[] = {
      {R"({"accessToken":null})", TokenResponseKind::login, "login response is missing accessToken"},
      {R"({"accessToken":5,"refreshToken":null})", TokenResponseKind::login, "login response is missing accessToken"},
      {R"({"refreshToken":""})", TokenResponseKind::refresh, "refresh response is missing refreshToken"},
      {R"({"accessExpiresAt":false})", TokenResponseKind::refresh, "refresh response is missing accessExpiresAt"},
      {R"({"refreshExpiresAt":""})", TokenResponseKind::login, "login response is missing refreshExpiresAt"},
      {R"({"user":null})", TokenResponseKind::login, "login response is missing the user"},
      {R"({"user":"777"})", TokenResponseKind::login, "login response is missing the user"},
      {R"({"user":{"id":""}})", TokenResponseKind::login, "login response is missing the user"},
      {R"({"user":{"id":777}})", TokenResponseKind::login, "login response is missing the user"},
  };
  for (const Case& c : cases) {
    Json response = login_response();
    // In a merge patch null removes a member, and an inner object is merged rather than replaced:
    // {"user":{"id":""}} changes the id and leaves the two flags.
    response.merge_patch(Json::parse(c.change));
    // A previous record is passed for the login cases too, and they must still fail: it does not
    // fill gaps in a login answer.
    auto tokens = zw::tokens_from_response(response, c.kind, zwtest::sample_tokens());
    ASSERT_FALSE(tokens) << c.change;
    EXPECT_EQ(tokens.error(), c.error) << c.change;
  }
  // Valid JSON that is not an object is treated as one with nothing in it, so the first field
  // looked for is the one named.
  for (const char* text : {"[]", "\"text\"", "null", "42"}) {
    auto tokens = zw::tokens_from_response(Json::parse(text), TokenResponseKind::refresh, zwtest::sample_tokens());
    ASSERT_FALSE(tokens);
    EXPECT_EQ(tokens.error(), "refresh response is missing accessToken");
  }
}

TEST(TokenResponse, RefreshKeepsWhoAndWhenFromThePreviousRecord) {
  Json response = login_response();
  response.erase("user");
  auto tokens = zw::tokens_from_response(response, TokenResponseKind::refresh, zwtest::sample_tokens());
  ASSERT_TRUE(tokens) << tokens.error();
  // The four token fields come from the answer; user id, flags and pairing time stay as they were
  // in the record.
  zw::Tokens expected = zwtest::sample_tokens();
  expected.access_token = "a1";
  expected.refresh_token = "r1";
  expected.access_expires_at = "2026-03-01T19:00:00Z";
  expected.refresh_expires_at = "2026-04-01T19:00:00Z";
  EXPECT_EQ(*tokens, expected);

  // A user in a refresh answer changes nothing.
  auto with_user = zw::tokens_from_response(login_response(), TokenResponseKind::refresh, zwtest::sample_tokens());
  ASSERT_TRUE(with_user);
  EXPECT_EQ(*with_user, expected);
}

TEST(ExpiryRule, RefreshesAtOrWithinThreeHundredSecondsToTheNanosecond) {
  // The half second makes the fraction count: the limit lies at 18:05:00.5, and dropping the
  // fraction would move it.
  const auto now = zw::parse_rfc3339("2026-03-01T18:00:00.5+00:00").value();
  auto with_expiry = [](std::string text) {
    zw::Tokens t = zwtest::sample_tokens();
    t.access_expires_at = std::move(text);
    return t;
  };
  struct Case {
    // A refresh is due when the expiry is at most 300 s after `now`, once offsets are taken into
    // account. Text that cannot be read gives false, even "2026-03-01 18:01:00", which has no
    // offset and would otherwise be near. Signed 64-bit nanoseconds from 1970 reach from about
    // 1677 to 2262, so 1600, 2263 and 9999 would wrap round in such a count.
    const char* expiry;
    bool refresh;
  } cases[] = {
      {"2026-03-01T18:05:00.5+00:00", true},             // exactly 300 s
      {"2026-03-01T18:05:00.500000001+00:00", false},    // 300 s and 1 ns
      {"2026-03-01T18:05:00.499999999Z", true},          // 1 ns inside
      {"2026-03-01T18:05:01.5+00:00", false},            // 301 s
      {"2026-03-01T17:00:00Z", true},                    // already expired
      {"2026-03-01T20:04:59.5+02:00", true},             // 18:04:59.5 UTC: 299 s
      {"2026-03-01T20:05:01.5+02:00", false},            // 18:05:01.5 UTC: 301 s
      {"2026-03-01T13:05:00.5-05:00", true},             // 18:05:00.5 UTC: 300 s
      {"soon", false},
      {"", false},
      {"2026-03-01 18:01:00", false},
      // Far from now, but not wrapped round.
      {"9999-12-31T23:59:59.999999999Z", false},
      {"2263-01-01T00:00:00Z", false},
      {"1600-01-01T00:00:00Z", true},
      {"0001-01-01T00:00:00+00:00", true},
  };
  for (const Case& c : cases) EXPECT_EQ(zw::needs_refresh(with_expiry(c.expiry), now), c.refresh) << c.expiry;
}

TEST(ExpiryRule, UnreadableExpiryIsReturnedUnchangedWithoutARequest) {
  zw::Tokens t = zwtest::sample_tokens();
  t.access_expires_at = "tomorrow";
  // A request would be refused here.
  zwtest::EnvScope base("ZESTWICK_BASE_URL", zwtest::closed_base_url());
  // Success is the proof that no request was made: with nothing listening at the base address, an
  // attempt would return an error, as the expired record in the refresh tests does.
  auto fresh = zwtest::ensure_fresh_held(t);
  ASSERT_TRUE(fresh) << fresh.error();
  EXPECT_EQ(*fresh, t);
}
