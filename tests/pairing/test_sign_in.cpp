// Sign-in pieces that do not touch the credential store: PKCE values, the
// browser URL, the code exchange, failing sign-ins, pair_status and logout's
// revoke, against the guild stand-in and small fakes.
#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <optional>

#include <sys/stat.h>

#include "app/commands.hpp"
#include "common/percent_encoding.hpp"
#include "pairing_support.hpp"
#include "support/guild_devserver.hpp"
#include "support/helpers.hpp"
#include "sync/auth/pkce.hpp"
#include "sync/auth/refresh.hpp"
#include "sync/auth/sign_in.hpp"
#include "sync/state.hpp"

using zw::Json;

namespace {

// Drops what it is given; AppContext needs a sink, and the commands run here are judged by their
// answers.
struct NoEvents final : zw::EventSink {
  void emit(std::string_view, const Json&) override {}
};

// The sign-in addresses pair hands on, as they come, from any thread.
class Notices {
 public:
  // The returned function holds `this`, so the Notices must outlive the sign-in. The tests declare
  // it before the future from std::async, whose destructor waits for the thread, so the thread is
  // finished before the Notices goes.
  zw::SignInUrlNotice receiver() {
    return [this](const Json& notice) {
      std::lock_guard lock(mutex_);
      told_.push_back(notice);
      changed_.notify_all();
    };
  }
  // Waits (at most a minute) for a notice that `wanted` accepts.
  std::optional<Json> wait_for(const std::function<bool(const Json&)>& wanted) {
    std::unique_lock lock(mutex_);
    std::optional<Json> found;
    // The predicate runs under the lock and looks through the whole list each time, so a notice
    // that came before the wait began counts too.
    changed_.wait_for(lock, std::chrono::minutes(1), [&] {
      // There is no break, so of several matches the latest is returned.
      for (const Json& n : told_) {
        if (wanted(n)) found = n;
      }
      return found.has_value();
    });
    // Still empty when the minute passed without a match.
    return found;
  }
  // Returns a copy, since the receiver may append from another thread. The list is final only once
  // pair has returned.
  std::vector<Json> all() {
    std::lock_guard lock(mutex_);
    return told_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Json> told_;
};

}  // namespace

TEST(SignIn, PercentEncode) {
  EXPECT_EQ(zw::percent_encode("http://127.0.0.1:4321/callback"), "http%3A%2F%2F127.0.0.1%3A4321%2Fcallback");
  // The unreserved characters of RFC 3986 stay as they are; the letters and digits here are the
  // ends of their ranges.
  EXPECT_EQ(zw::percent_encode("AZaz09-._~"), "AZaz09-._~");
  // A space becomes %20, not "+", and "%" is encoded as well, so encoding a text twice changes it
  // twice.
  EXPECT_EQ(zw::percent_encode("a b+&=?%"), "a%20b%2B%26%3D%3F%25");
  // Works byte by byte with upper-case hex digits: the two UTF-8 bytes of an accented letter give
  // two escapes, and 0xFF, which is not valid UTF-8, is encoded like the others.
  EXPECT_EQ(zw::percent_encode("\xC3\xA9\xFF"), "%C3%A9%FF");
}

TEST(SignIn, PkceValues) {
  // The example of RFC 7636, appendix B.
  EXPECT_EQ(zw::pkce_challenge("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
            "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
  // "=" is missing from the alphabet on purpose: padding would make the check fail.
  auto base64url = [](const std::string& s) {
    return s.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_") == std::string::npos;
  };
  std::string verifier = zw::random_token(32), state = zw::random_token(16);
  // The argument counts random bytes, not characters. Base64 carries 6 bits a character, so 32
  // bytes (256 bits) need 43 characters and 16 bytes (128 bits) need 22.
  EXPECT_EQ(verifier.size(), 43u);
  EXPECT_EQ(state.size(), 22u);
  EXPECT_TRUE(base64url(verifier) && base64url(state)) << verifier << ' ' << state;
  EXPECT_NE(verifier, zw::random_token(32));
  // A SHA-256 digest has 32 bytes, so a challenge is 43 characters long whatever the verifier's
  // length.
  EXPECT_EQ(zw::pkce_challenge(verifier).size(), 43u);
}

TEST(SignIn, BrowserUrl) {
  // The redirect address must be encoded, or its own ":" and "/" would stand bare in the query.
  EXPECT_EQ(zw::sign_in_url("https://guild.example", "http://127.0.0.1:4321/callback", "STATE", "CHALLENGE"),
            "https://guild.example/api/auth/companion/start?redirect_uri=http%3A%2F%2F127.0.0.1%3A4321%2Fcallback"
            "&state=STATE&code_challenge=CHALLENGE&code_challenge_method=S256");
}

TEST(CodeExchange, SendsCodeVerifierAndRedirectAndReadsTheLogin) {
  zwtest::FakeServer fake;
  std::string body;
  // Starts as true so that the check below also fails if the handler never ran.
  bool authorization = true;
  fake.server().Post("/api/auth/companion/token", [&](const httplib::Request& req, httplib::Response& res) {
    body = req.body;
    authorization = req.has_header("Authorization");
    // The user has no "member" here, which must be read as false and not as an error.
    res.set_content(R"({"accessToken":"a","refreshToken":"r","accessExpiresAt":"2026-03-01T19:00:00Z",
                        "refreshExpiresAt":"2026-04-01T19:00:00Z","user":{"id":"9","officer":true}})",
                    "application/json");
  });
  zwtest::EnvScope base("ZESTWICK_BASE_URL", fake.url());
  auto tokens = zw::exchange_code("c0de", "v3rifier", "http://127.0.0.1:4321/callback");
  ASSERT_TRUE(tokens) << tokens.error();
  // Compared as text, so the names and their order are fixed too. In the JSON body the redirect
  // stands plain, not percent-encoded as in the browser address.
  EXPECT_EQ(body, R"({"code":"c0de","code_verifier":"v3rifier","redirect_uri":"http://127.0.0.1:4321/callback"})");
  EXPECT_FALSE(authorization);
  EXPECT_EQ(tokens->user_id, "9");
  EXPECT_FALSE(tokens->member);
  EXPECT_TRUE(tokens->officer);
}

TEST(CodeExchange, Failures) {
  zwtest::FakeServer fake;
  // The code sent in chooses the answer, so one handler serves all the cases.
  fake.server().Post("/api/auth/companion/token", [&](const httplib::Request& req, httplib::Response& res) {
    std::string code = Json::parse(req.body)["code"];
    if (code == "bad") {
      res.status = 400;
      res.set_content("invalid_grant", "text/plain");
    } else if (code == "html") {
      // Sent with status 200, so the failure has to come from parsing the body.
      res.set_content("<html>maintenance</html>", "text/html");
    } else {
      // All four token fields are there; the user is what this answer lacks.
      res.set_content(R"({"accessToken":"a","refreshToken":"r","accessExpiresAt":"x","refreshExpiresAt":"y"})",
                      "application/json");
    }
  });
  zwtest::EnvScope base("ZESTWICK_BASE_URL", fake.url());
  auto bad = zw::exchange_code("bad", "v", "http://127.0.0.1:1/callback");
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error(), "token exchange failed (400 Bad Request): invalid_grant");

  auto html = zw::exchange_code("html", "v", "http://127.0.0.1:1/callback");
  ASSERT_FALSE(html);
  // The JSON library's own message is passed on; only its start is compared, because the rest is
  // that library's wording.
  EXPECT_TRUE(html.error().starts_with("[json.exception.parse_error.101] parse error at line 1")) << html.error();

  auto no_user = zw::exchange_code("no-user", "v", "http://127.0.0.1:1/callback");
  ASSERT_FALSE(no_user);
  EXPECT_EQ(no_user.error(), "login response is missing the user");

  // Overrides the address of the fake, which is still running, with one where nothing listens.
  zwtest::EnvScope down("ZESTWICK_BASE_URL", zwtest::closed_base_url());
  auto refused = zw::exchange_code("c", "v", "http://127.0.0.1:1/callback");
  ASSERT_FALSE(refused);
  EXPECT_TRUE(refused.error().starts_with("token request failed: ")) << refused.error();
  // The text after the prefix differs between systems, so the test asks only that there is some.
  EXPECT_GT(refused.error().size(), std::string("token request failed: ").size());
}

TEST(Pair, FailuresLeaveTheStateAsItWas) {
  // With --auto-redirect the start address leads straight to the callback, so the test browser has
  // no link to follow.
  zwtest::GuildDevServer guild({"--auto-redirect"});
  zwtest::EnvScope base("ZESTWICK_BASE_URL", guild.url());
  // Starts with tokens, so the check at the end would notice a failed sign-in that cleared or
  // replaced them.
  zw::CompanionState state(zwtest::sample_tokens());

  {
    // pair gets no receiver for notices here, so nobody could be told the address and a browser
    // that cannot be started ends the sign-in at once. With a receiver it goes on waiting, as the
    // next test shows.
    zwtest::EnvScope browser("BROWSER", "/nonexistent/browser");
    auto paired = zw::pair(state);
    ASSERT_FALSE(paired);
    EXPECT_TRUE(paired.error().starts_with("could not open the browser: /nonexistent/browser: ")) << paired.error();
  }
  {
    // Without $BROWSER the system's handler for http is asked; here there is none.
    zwtest::TempDir empty;
    zwtest::EnvScope browser("BROWSER", std::nullopt);
    // All four search paths lead to an empty directory, so the handler lookup cannot find a real
    // browser on the machine running the test.
    zwtest::EnvScope data_dirs("XDG_DATA_DIRS", empty.path().string());
    zwtest::EnvScope data_home("XDG_DATA_HOME", empty.path().string());
    zwtest::EnvScope config_dirs("XDG_CONFIG_DIRS", empty.path().string());
    zwtest::EnvScope config_home("XDG_CONFIG_HOME", empty.path().string());
    auto paired = zw::pair(state);
    ASSERT_FALSE(paired);
    EXPECT_TRUE(paired.error().starts_with("could not open the browser: ")) << paired.error();
    EXPECT_GT(paired.error().size(), std::string("could not open the browser: ").size());
  }
  {
    zwtest::EnvScope browser("BROWSER", zwtest::test_browser_path());
    // Limited to the token path so that the start page still works: the sign-in gets through the
    // browser and the callback and fails at the exchange.
    guild.control("POST", "failure", {{"status", 400}, {"body", "code expired"}, {"path", "/api/auth/companion/token"}});
    auto paired = zw::pair(state);
    ASSERT_FALSE(paired);
    EXPECT_EQ(paired.error(), "token exchange failed (400 Bad Request): code expired");
  }
  EXPECT_EQ(state.tokens(), zwtest::sample_tokens());
  EXPECT_EQ(guild.control("GET", "state")["sessions"], 0);
}

// The address goes to the receiver as soon as the browser was started, and
// again with the reason when the browser cannot show the page; the wait for the
// callback goes on, and the address still works. A browser that exits at once
// without ever showing the page looks like one that works: its address is
// there all the same. The exchange is made to fail so the keyring is never
// written here.
TEST(Pair, TheAddressIsHandedOnAndTheWaitGoesOn) {
  zwtest::GuildDevServer guild({"--auto-redirect"});
  zwtest::EnvScope base("ZESTWICK_BASE_URL", guild.url());
  // Set without "times", so it stays in force for all the cases below.
  guild.control("POST", "failure", {{"status", 400}, {"body", "stop here"}, {"path", "/api/auth/companion/token"}});
  zwtest::TempDir dir;
  // Makes an executable script and returns its path for $BROWSER; without the execute bit it could
  // not be started, which would be a different failure.
  auto script = [&](const std::string& name, const std::string& body) {
    zwtest::write_file(dir / name, "#!/bin/sh\n" + body + "\n");
    ::chmod((dir / name).c_str(), 0755);
    return (dir / name).string();
  };
  // The message on stderr is not expected in the reason, which names the program and its exit
  // status.
  const std::string no_handler = script("no-handler", "echo 'xdg-open: no method available' >&2; exit 3");
  // $$ is the shell's own process id, so the script dies by a signal instead of exiting with a
  // status.
  const std::string crashing = script("crashing", "kill -9 $$");
  const std::string silent = script("silent", "exit 0");
  zwtest::TempDir empty;
  const std::string none = empty.path().string();
  struct Case {
    // Empty means that $BROWSER is not set at all.
    std::optional<std::string> browser;
    std::string reason;  // the whole reason, its start when it ends with ": ", none for a browser that started
  } cases[] = {
      {"/nonexistent/browser", "could not open the browser: /nonexistent/browser: "},
      {no_handler, "could not open the browser: " + no_handler + " exited with status 3"},
      {crashing, "could not open the browser: " + crashing + " was ended by signal 9"},
      {silent, ""},
      // Without $BROWSER the desktop's handler is asked; here there is none.
      {std::nullopt, "could not open the browser: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.browser.value_or("(the desktop's handler)"));
    zwtest::EnvScope browser("BROWSER", c.browser);
    // Set for every case, though they matter only to the one without $BROWSER.
    zwtest::EnvScope data_dirs("XDG_DATA_DIRS", none), data_home("XDG_DATA_HOME", none),
        config_dirs("XDG_CONFIG_DIRS", none), config_home("XDG_CONFIG_HOME", none);
    zw::CompanionState state(zwtest::sample_tokens());
    Notices notices;
    // pair blocks until the callback arrives, so it runs in a thread of its own while this one
    // plays the player. std::launch::async is needed: a deferred call would not start before
    // get(), and no notice would come.
    auto paired = std::async(std::launch::async, [&] { return zw::pair(state, notices.receiver()); });
    const bool fails = !c.reason.empty();
    // A browser that starts and then fails can bring two notices, the first without a reason.
    // Asking for the expected kind skips that one instead of judging the case by it.
    auto told = notices.wait_for([&](const Json& n) { return n.contains("reason") == fails; });
    ASSERT_TRUE(told) << "no notice came";
    if (fails) {
      const std::string reason = (*told)["reason"];
      // A reason that ends in ": " goes on with text from the system, so it is compared as a start
      // that must have something after it.
      if (c.reason.ends_with(": ")) {
        EXPECT_TRUE(reason.starts_with(c.reason) && reason.size() > c.reason.size()) << reason;
      } else {
        EXPECT_EQ(reason, c.reason);
      }
    }
    const std::string url = (*told)["url"];
    EXPECT_TRUE(url.starts_with(guild.url() + "/api/auth/companion/start?redirect_uri=")) << url;

    // Opens the address by hand, as a player would. This brings the callback that pair is still
    // waiting for, even though its own browser failed or showed nothing.
    auto opened = zwtest::run_process({zwtest::test_browser_path(), url});
    EXPECT_EQ(opened.exit_code, 0) << opened.err;
    // Waits for pair to return, so no notice can be added after this and the list read below is
    // complete.
    auto result = paired.get();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "token exchange failed (400 Bad Request): stop here");
    EXPECT_EQ(state.tokens(), zwtest::sample_tokens());
    // Every notice names the same address; none without a reason follows a failure.
    const std::vector<Json> all = notices.all();
    for (std::size_t i = 0; i < all.size(); ++i) {
      EXPECT_EQ(all[i]["url"], url);
      // A notice without a reason followed by one with a reason is fine: started, then failed. The
      // reverse would take back a failure already reported.
      if (i > 0 && all[i - 1].contains("reason")) {
        EXPECT_TRUE(all[i].contains("reason")) << all[i];
      }
    }
    if (!fails) {
      // A browser that exits with 0 counts as started, so nothing follows the first notice.
      EXPECT_EQ(all.size(), 1u);
    }
  }
}

// Cancel ends the wait at once; a cancel from before the sign-in began is not
// this sign-in's.
TEST(Pair, CancelEndsTheWait) {
  // Neither the silent browser nor the test opens the address, so no callback comes and the cancel
  // has to end the wait.
  zwtest::GuildDevServer guild;
  zwtest::EnvScope base("ZESTWICK_BASE_URL", guild.url());
  zwtest::TempDir dir;
  zwtest::write_file(dir / "silent", "#!/bin/sh\nexit 0\n");
  ::chmod((dir / "silent").c_str(), 0755);
  zwtest::EnvScope browser("BROWSER", (dir / "silent").string());
  zw::CompanionState state;
  zw::cancel_sign_in(state);  // before: no effect on the next sign-in
  Notices notices;
  auto paired = std::async(std::launch::async, [&] { return zw::pair(state, notices.receiver()); });
  // The notice proves that the sign-in has begun. A cancel sent before that could be ignored like
  // the one above, and get() would then go on waiting.
  ASSERT_TRUE(notices.wait_for([](const Json& n) { return n.contains("url"); }));
  // Had the earlier cancel been kept, pair would have returned by now.
  EXPECT_EQ(paired.wait_for(std::chrono::milliseconds(500)), std::future_status::timeout) << "still waiting";
  zw::cancel_sign_in(state);
  auto result = paired.get();
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "sign-in cancelled");
  EXPECT_FALSE(state.tokens());
}

// zestwick-cli pair always prints the address for the player: with the reason
// when the browser fails, and when it started, in case it shows nothing.
TEST(Pair, CommandLinePrintsTheAddress) {
  zwtest::GuildDevServer guild({"--auto-redirect"});
  guild.control("POST", "failure", {{"status", 400}, {"body", "stop here"}, {"path", "/api/auth/companion/token"}});
  zwtest::TempDir dir;
  zwtest::write_file(dir / "silent", "#!/bin/sh\nexit 0\n");
  ::chmod((dir / "silent").c_str(), 0755);
  struct Case {
    std::string browser;
    // "reason" is written before "url", so the first name in the event already tells a failed
    // browser from a started one.
    std::string event_start;
    std::vector<std::string> said;  // the lines between the event and the address; one ending in ": " is a start
  } cases[] = {
      {"/nonexistent/browser", "event sign-in-url {\"reason\":\"could not open the browser: /nonexistent/browser: ",
       {"could not open the browser: /nonexistent/browser: ", "Open this address in a browser to sign in:"}},
      {(dir / "silent").string(), "event sign-in-url {\"url\":\"",
       {"Waiting for the sign-in in your browser. If it did not open, open this address:"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.browser);
    // The real program in a process of its own, with APPDATA pointing into the temporary directory
    // and not at the user's data.
    zwtest::RunningProcess pair({zwtest::cli_path(), "pair"}, {{"APPDATA", dir.path().string()},
                                                               {"ZESTWICK_BASE_URL", guild.url()},
                                                               {"BROWSER", c.browser}});
    std::vector<std::string> lines;
    // Reads while the program is still running. The loop has to stop at the address: after it the
    // program waits for the sign-in, and another read would wait with it. The event line holds the
    // address too, but does not start with it.
    while (auto line = pair.next_error_line()) {
      lines.push_back(*line);
      if (line->starts_with(guild.url())) break;
    }
    // The event and the address make the two extra lines: 4 in all for the missing browser, 3 for
    // the silent one. This must be an ASSERT, as the indexes below rely on it.
    ASSERT_EQ(lines.size(), c.said.size() + 2) << testing::PrintToString(lines);
    EXPECT_TRUE(lines[0].starts_with(c.event_start)) << lines[0];
    for (std::size_t i = 0; i < c.said.size(); ++i) {
      const std::string& want = c.said[i];
      EXPECT_TRUE(want.ends_with(": ") ? lines[i + 1].starts_with(want) : lines[i + 1] == want) << lines[i + 1];
    }
    const std::string& url = lines.back();
    // The address for programs, in the event, and the one for people, on the last line, must be
    // the same.
    EXPECT_NE(lines[0].find("\"url\":\"" + url + "\""), std::string::npos);

    // Completes the sign-in from outside, which lets the program go on to the failing exchange and
    // exit.
    EXPECT_EQ(zwtest::run_process({zwtest::test_browser_path(), url}).exit_code, 0);
    auto done = pair.wait();
    EXPECT_EQ(done.exit_code, 1);
    // Holds what was written after the lines already read, so the error must be the one thing
    // left.
    EXPECT_EQ(done.err, "token exchange failed (400 Bad Request): stop here\n");
    // Event, hints and error all go to stderr; stdout stays empty.
    EXPECT_EQ(done.out, "");
  }
}

TEST(Commands, PairingCommandsAndTheirKinds) {
  // pair blocks until a callback or a cancel comes, so it belongs in the background, while
  // cancel_pair has to get through during that wait and is immediate.
  EXPECT_EQ(zw::command_kind("pair"), zw::CommandKind::background);
  EXPECT_EQ(zw::command_kind("logout"), zw::CommandKind::background);
  EXPECT_EQ(zw::command_kind("pair_status"), zw::CommandKind::immediate);
  EXPECT_EQ(zw::command_kind("cancel_pair"), zw::CommandKind::immediate);

  NoEvents events;
  zw::CompanionState state;
  zw::AppContext ctx{state, events, nullptr};
  auto out = zw::run_command(ctx, "pair_status", Json::object());
  ASSERT_TRUE(out);
  // Without a record "user" is null, but "pairedAt" is left out altogether.
  EXPECT_EQ(zw::to_json_text(*out), R"({"paired":false,"user":null})");

  state.set_tokens(zwtest::sample_tokens());
  out = zw::run_command(ctx, "pair_status", Json::object());
  ASSERT_TRUE(out);
  // The whole answer is compared, which also shows that neither token is part of it.
  EXPECT_EQ(zw::to_json_text(*out),
            R"({"paired":true,"pairedAt":"2026-03-01T17:00:00.120+00:00","user":{"id":"42","member":true,"officer":false}})");
}

TEST(Refresh, FailuresKeepTheRecord) {
  zwtest::FakeServer fake;
  // The refresh token in the request chooses the answer; one the handler does not list gets the
  // last branch, with an empty refreshToken.
  fake.server().Post("/api/auth/companion/refresh", [&](const httplib::Request& req, httplib::Response& res) {
    std::string token = Json::parse(req.body)["refresh_token"];
    if (token == "expired") {
      res.status = 401;
      res.set_content("expired", "text/plain");
    } else if (token == "busy") {
      res.status = 503;
    } else if (token == "html") {
      res.set_content("<html>", "text/html");
    } else {
      res.set_content(R"({"accessToken":"a","refreshToken":"","accessExpiresAt":"x","refreshExpiresAt":"y"})",
                      "application/json");
    }
  });
  zwtest::EnvScope base("ZESTWICK_BASE_URL", fake.url());
  auto with_refresh = [](const char* token) {
    zw::Tokens t = zwtest::sample_tokens();
    t.refresh_token = token;
    return t;
  };
  // A 401 with a body and a 503 without one lead to the same message, and the body is not quoted
  // in it.
  for (const char* token : {"expired", "busy"}) {
    auto r = zwtest::refresh_held(with_refresh(token));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "refresh token rejected \u2014 pair again");
  }
  // The status is 200, so this is a parse error and carries none of the messages that begin with
  // "refresh".
  auto html = zwtest::refresh_held(with_refresh("html"));
  ASSERT_FALSE(html);
  EXPECT_FALSE(html.error().starts_with("refresh")) << html.error();
  auto empty = zwtest::refresh_held(with_refresh("empty-refresh-token"));
  ASSERT_FALSE(empty);
  // An empty string counts as missing, so a good refresh token is not replaced by an empty one.
  EXPECT_EQ(empty.error(), "refresh response is missing refreshToken");

  zwtest::EnvScope down("ZESTWICK_BASE_URL", zwtest::closed_base_url());
  zw::Tokens expired = with_refresh("r");
  // Long past, so ensure_fresh_held has to attempt a refresh; an expiry far ahead would not lead
  // to a request.
  expired.access_expires_at = "2020-01-01T00:00:00Z";
  auto refused = zwtest::ensure_fresh_held(expired);
  ASSERT_FALSE(refused);
  // A request that gets no answer has its own prefix, apart from the message that asks for a new
  // pairing.
  EXPECT_TRUE(refused.error().starts_with("refresh failed: ")) << refused.error();
}
