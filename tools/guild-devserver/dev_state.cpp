#include "dev_state.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

#include <sodium.h>

namespace devserver {
namespace {

constexpr std::chrono::minutes kCodeLifetime{5};

std::string base64url(const unsigned char* bytes, std::size_t size) {
  constexpr int kVariant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
  // The encoded length counts a closing NUL: 32 bytes need 43 characters plus one, so 44. The
  // resize below cuts that NUL off again.
  std::string text(sodium_base64_encoded_len(size, kVariant), '\0');
  sodium_bin2base64(text.data(), text.size(), bytes, size, kVariant);
  text.resize(text.find('\0'));
  return text;
}

Json token_members(const Session& s) {
  return Json{{"accessToken", s.access_token},
              {"refreshToken", s.refresh_token},
              {"accessExpiresAt", zw::format_rfc3339(s.access_expires)},
              {"refreshExpiresAt", zw::format_rfc3339(s.refresh_expires)}};
}

// Overwrites both tokens and both expiry times but leaves the user alone, so it serves new
// sessions and rotated ones alike. Callers pass settings_ and must hold mutex_.
void fill_tokens(Session& s, const Settings& settings) {
  auto now = zw::now_utc();
  s.access_token = random_text(32);
  s.refresh_token = random_text(32);
  s.access_expires = now + settings.access_ttl;
  s.refresh_expires = now + settings.refresh_ttl;
}

Json user_json(const DemoUser& u) {
  return Json{{"id", u.id}, {"member", u.member}, {"name", u.name}, {"officer", u.officer}};
}

// The state-file form of a session, read back by session_from. Its member names differ from the
// response form in token_members (accessExpires here, accessExpiresAt there), so a change to one
// must not be copied blindly to the other.
Json session_json(const Session& s) {
  return Json{{"accessExpires", zw::format_rfc3339(s.access_expires)}, {"accessToken", s.access_token},
              {"refreshExpires", zw::format_rfc3339(s.refresh_expires)}, {"refreshToken", s.refresh_token},
              {"user", user_json(s.user)}};
}

std::optional<Session> session_from(const Json& j) {
  if (!j.is_object() || !j.contains("user") || !j["user"].is_object()) return std::nullopt;
  const Json& u = j["user"];
  Session s;
  s.user.id = u.value("id", std::string());
  s.user.name = u.value("name", std::string());
  s.user.member = u.value("member", false);
  s.user.officer = u.value("officer", false);
  s.access_token = j.value("accessToken", std::string());
  s.refresh_token = j.value("refreshToken", std::string());
  auto access = zw::parse_rfc3339(j.value("accessExpires", std::string()));
  auto refresh = zw::parse_rfc3339(j.value("refreshExpires", std::string()));
  // An entry lacking an id, a token or a readable expiry is dropped as a whole. Expired sessions
  // still load, since the expiry is checked when a token is used.
  if (s.user.id.empty() || s.access_token.empty() || s.refresh_token.empty() || !access || !refresh) return std::nullopt;
  s.access_expires = *access;
  s.refresh_expires = *refresh;
  return s;
}

}  // namespace

std::optional<std::string> DevState::keep_sessions_in(const std::string& path) {
  std::lock_guard lock(mutex_);
  std::ifstream in(path, std::ios::binary);
  if (in) {
    std::ostringstream text;
    text << in.rdbuf();
    auto parsed = zw::parse_json(text.str());
    // The object test has to come before the lookup by key. A missing "sessions" reads as null and
    // so fails the array test.
    if (!parsed || !parsed->is_object() || !(*parsed)["sessions"].is_array()) {
      return "state file " + path + " is not a stand-in state file";
    }
    for (const Json& entry : (*parsed)["sessions"]) {
      if (auto s = session_from(entry)) sessions_.push_back(std::move(*s));
    }
  }
  // Set only after the file was accepted, so a file that is refused here is never overwritten by a
  // later save.
  state_file_ = path;
  save_sessions();
  return std::nullopt;
}

void DevState::save_sessions() const {
  if (state_file_.empty()) return;
  Json sessions = Json::array();
  for (const Session& s : sessions_) sessions.push_back(session_json(s));
  const std::string text = zw::to_json_text(Json{{"sessions", sessions}}) + "\n";
  // Written beside and renamed; only the owner may read the tokens.
  const std::string temp = state_file_ + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return;
  bool whole = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  // close comes first in the expression so that the descriptor is released even after a short
  // write. Unless both succeed, the rename is skipped and the previous state file stays in place.
  whole = ::close(fd) == 0 && whole;
  if (whole) std::rename(temp.c_str(), state_file_.c_str());
}

std::string random_text(std::size_t bytes) {
  // sodium_init may be called repeatedly; it answers 1 when already initialised, and only a
  // negative result means failure.
  if (sodium_init() < 0) std::abort();
  std::vector<unsigned char> buffer(bytes);
  randombytes_buf(buffer.data(), buffer.size());
  return base64url(buffer.data(), buffer.size());
}

std::string s256(const std::string& text) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(text.data()), text.size());
  return base64url(digest, sizeof digest);
}

Settings DevState::settings() const {
  std::lock_guard lock(mutex_);
  return settings_;
}

void DevState::set_settings(Settings settings) {
  std::lock_guard lock(mutex_);
  settings_ = std::move(settings);
}

std::string DevState::issue_code(const std::string& redirect_uri, const std::string& challenge) {
  std::string code = random_text(24);
  std::lock_guard lock(mutex_);
  // The user is copied now, so a later change of settings does not alter who this code signs in.
  codes_[code] = PendingCode{redirect_uri, challenge, settings_.user, zw::now_utc() + kCodeLifetime};
  return code;
}

std::optional<PendingCode> DevState::take_code(const std::string& code) {
  std::lock_guard lock(mutex_);
  auto it = codes_.find(code);
  if (it == codes_.end()) return std::nullopt;
  PendingCode pending = std::move(it->second);
  // Erased before the expiry check, so an expired code is used up as well. The move above must
  // precede this, because erasing invalidates the iterator.
  codes_.erase(it);
  if (pending.expires < zw::now_utc()) return std::nullopt;
  return pending;
}

Json DevState::open_session(const DemoUser& user) {
  std::lock_guard lock(mutex_);
  Session s;
  s.user = user;
  fill_tokens(s, settings_);
  sessions_.push_back(s);
  save_sessions();
  Json answer = token_members(s);
  // Unlike user_json, the response leaves out the user's name.
  answer["user"] = Json{{"id", user.id}, {"member", user.member}, {"officer", user.officer}};
  return answer;
}

std::optional<Json> DevState::rotate(const std::string& refresh_token) {
  std::lock_guard lock(mutex_);
  auto it = std::find_if(sessions_.begin(), sessions_.end(),
                         [&](const Session& s) { return s.refresh_token == refresh_token; });
  if (it == sessions_.end() || it->refresh_expires < zw::now_utc()) return std::nullopt;
  // The old pair stops working: a refresh token is good for one refresh.
  fill_tokens(*it, settings_);
  save_sessions();
  return token_members(*it);
}

// Expiry is not looked at: an expired access token still ends its session, and the refresh token
// goes with it.
bool DevState::revoke(const std::string& access_token) {
  std::lock_guard lock(mutex_);
  auto it = std::find_if(sessions_.begin(), sessions_.end(),
                         [&](const Session& s) { return s.access_token == access_token; });
  if (it == sessions_.end()) return false;
  sessions_.erase(it);
  save_sessions();
  return true;
}

std::optional<DemoUser> DevState::member_for(const std::string& access_token) const {
  std::lock_guard lock(mutex_);
  for (const Session& s : sessions_) {
    if (s.access_token == access_token && s.access_expires > zw::now_utc()) return s.user;
  }
  return std::nullopt;
}

std::size_t DevState::session_count() const {
  std::lock_guard lock(mutex_);
  return sessions_.size();
}

std::size_t DevState::pending_code_count() const {
  std::lock_guard lock(mutex_);
  return codes_.size();
}

void DevState::set_failure(std::optional<Failure> failure) {
  std::lock_guard lock(mutex_);
  failure_ = std::move(failure);
}

std::optional<Failure> DevState::take_failure(const std::string& path) {
  std::lock_guard lock(mutex_);
  if (!failure_ || !path.starts_with(failure_->path_prefix)) return std::nullopt;
  Failure f = *failure_;
  // The copy above is taken before counting down. With times = 2 the first match leaves 1, the
  // second reaches 0 and clears the failure, and the third finds none; -1 is never counted down.
  if (failure_->times > 0 && --failure_->times == 0) failure_.reset();
  return f;
}

void DevState::log_request(LoggedRequest entry) {
  std::lock_guard lock(mutex_);
  log_.push_back(std::move(entry));
}

std::vector<LoggedRequest> DevState::requests() const {
  std::lock_guard lock(mutex_);
  return log_;
}

void DevState::hold_request() {
  std::unique_lock lock(mutex_);
  // Waiting for the number to change, rather than for a flag, means nothing has to be reset: a
  // request that arrives after a release waits for the next one.
  const unsigned generation = release_generation_;
  ++held_;
  released_.wait_for(lock, std::chrono::minutes(1), [&] { return release_generation_ != generation; });
  --held_;
}

void DevState::release() {
  {
    std::lock_guard lock(mutex_);
    // Changed under the mutex so that a waiter cannot check the old number and then miss the
    // notification.
    ++release_generation_;
  }
  released_.notify_all();
}

int DevState::held_count() const {
  std::lock_guard lock(mutex_);
  return held_;
}

}  // namespace devserver
