#include "dev_state.hpp"

#include <algorithm>
#include <cstdlib>

#include <sodium.h>

namespace devserver {
namespace {

constexpr std::chrono::minutes kCodeLifetime{5};

std::string base64url(const unsigned char* bytes, std::size_t size) {
  constexpr int kVariant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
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

void fill_tokens(Session& s, const Settings& settings) {
  auto now = zw::now_utc();
  s.access_token = random_text(32);
  s.refresh_token = random_text(32);
  s.access_expires = now + settings.access_ttl;
  s.refresh_expires = now + settings.refresh_ttl;
}

}  // namespace

std::string random_text(std::size_t bytes) {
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
  codes_[code] = PendingCode{redirect_uri, challenge, settings_.user, zw::now_utc() + kCodeLifetime};
  return code;
}

std::optional<PendingCode> DevState::take_code(const std::string& code) {
  std::lock_guard lock(mutex_);
  auto it = codes_.find(code);
  if (it == codes_.end()) return std::nullopt;
  PendingCode pending = std::move(it->second);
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
  Json answer = token_members(s);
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
  return token_members(*it);
}

bool DevState::revoke(const std::string& access_token) {
  std::lock_guard lock(mutex_);
  auto it = std::find_if(sessions_.begin(), sessions_.end(),
                         [&](const Session& s) { return s.access_token == access_token; });
  if (it == sessions_.end()) return false;
  sessions_.erase(it);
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
  const unsigned generation = release_generation_;
  ++held_;
  released_.wait_for(lock, std::chrono::minutes(1), [&] { return release_generation_ != generation; });
  --held_;
}

void DevState::release() {
  {
    std::lock_guard lock(mutex_);
    ++release_generation_;
  }
  released_.notify_all();
}

int DevState::held_count() const {
  std::lock_guard lock(mutex_);
  return held_;
}

}  // namespace devserver
