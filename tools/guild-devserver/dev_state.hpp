#pragma once
// Everything the stand-in remembers: its settings, the one-time sign-in codes,
// the signed-in sessions with their tokens, the failure to inject and the log
// of requests. Shared by every route group; safe to use from the server's
// threads.
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "common/json.hpp"
#include "common/time.hpp"

namespace devserver {

using zw::Json;
using zw::Timestamp;

struct DemoUser {
  std::string id = "104729000000000001";
  std::string name = "Demo Member";
  bool member = true;
  bool officer = false;
};

// A canned answer for matching requests instead of the real one.
struct Failure {
  int status = 0;           // 0: answer normally (after the delay)
  std::string body;         // sent as text/plain with the status
  int delay_ms = 0;         // wait before answering
  std::string path_prefix;  // only paths starting with this; empty: every path
  int times = -1;           // how many requests it applies to; -1: until cleared
  bool hold = false;        // also wait, before the delay, until the requests are released
  bool hold_answer = false; // handle the request, then hold its answer until released (an answer in transit)
};

struct Settings {
  std::chrono::seconds access_ttl{3600};
  std::chrono::seconds refresh_ttl{30 * 24 * 3600};
  DemoUser user;
  bool auto_redirect = false;  // the sign-in page redirects at once
};

struct PendingCode {
  std::string redirect_uri;
  std::string challenge;
  DemoUser user;
  Timestamp expires;
};

struct Session {
  DemoUser user;
  std::string access_token;
  Timestamp access_expires;
  std::string refresh_token;
  Timestamp refresh_expires;
};

struct LoggedRequest {
  std::string method;
  std::string path;
  std::string user_agent;
  std::string content_type;
  bool bearer = false;  // an Authorization: Bearer header came with it (its value is not kept)
  int status = 0;
};

class DevState {
 public:
  explicit DevState(Settings settings) : settings_(std::move(settings)) {}

  // Keeps the signed-in sessions in the file at `path` from now on, so a
  // restarted stand-in still knows the tokens it issued: reads the sessions
  // the file holds (a missing file holds none) and rewrites it after every
  // change. Answers the failure text, or none.
  std::optional<std::string> keep_sessions_in(const std::string& path);

  Settings settings() const;
  void set_settings(Settings settings);

  // A one-time code for the sign-in of the current demo user.
  std::string issue_code(const std::string& redirect_uri, const std::string& challenge);
  // The code's binding, removed so it cannot be used twice; none when unknown or expired.
  std::optional<PendingCode> take_code(const std::string& code);

  // A new session for `user`; answers the login response (with `user`).
  Json open_session(const DemoUser& user);
  // Replaces the session's tokens; none when the refresh token is unknown or
  // expired. Answers the refresh response (without `user`).
  std::optional<Json> rotate(const std::string& refresh_token);
  // Forgets the session of this access token; false when none has it.
  bool revoke(const std::string& access_token);
  // The member behind a current (known, unexpired) access token.
  std::optional<DemoUser> member_for(const std::string& access_token) const;
  std::size_t session_count() const;
  std::size_t pending_code_count() const;

  void set_failure(std::optional<Failure> failure);
  // The failure for a request to `path`, counting it against `times`.
  std::optional<Failure> take_failure(const std::string& path);

  void log_request(LoggedRequest entry);
  std::vector<LoggedRequest> requests() const;

  // Holds a request until release() (or, so nothing hangs for good, a minute).
  void hold_request();
  // Lets every held request go on.
  void release();
  int held_count() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable released_;
  int held_ = 0;
  unsigned release_generation_ = 0;
  Settings settings_;
  std::map<std::string, PendingCode> codes_;
  std::vector<Session> sessions_;
  std::optional<Failure> failure_;
  std::vector<LoggedRequest> log_;
  std::string state_file_;  // empty: sessions live in memory only

  void save_sessions() const;  // with mutex_ held
};

// base64url without padding of `bytes` random bytes.
std::string random_text(std::size_t bytes);
// base64url without padding of SHA-256(text): the S256 code challenge.
std::string s256(const std::string& text);

}  // namespace devserver
