#include "sync/auth/sign_in.hpp"

#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>

#include "common/deployment.hpp"
#include "common/percent_encoding.hpp"
#include "platform/browser.hpp"
#include "sync/auth/credentials.hpp"
#include "sync/auth/loopback_listener.hpp"
#include "sync/auth/pkce.hpp"
#include "sync/state.hpp"

namespace zw {
namespace {

Json user_json(const Tokens& tokens) {
  return Json{{"id", tokens.user_id}, {"member", tokens.member}, {"officer", tokens.officer}};
}

// The browser's half of sign-in: the code the callback brought.
Result<std::string> wait_in_task(LoopbackListener listener, const std::string& state,
                                 const std::function<bool()>& cancelled) {
  try {
    return wait_for_callback(std::move(listener), state, kBrowserLoginWait, kCallbackReadWait, cancelled);
  } catch (const std::exception& e) {
    return fail(std::string("callback task failed: ") + e.what());
  }
}

// Hands the sign-in address on while the sign-in still waits, and never after:
// the browser may end long after sign-in is over. The address is told as soon
// as the browser was started ({"url"}), since a browser that starts and then
// shows nothing cannot be told from one that works, and again with the reason
// when the browser program fails ({"reason","url"}).
class UrlNotice {
 public:
  UrlNotice(SignInUrlNotice receiver, std::string url) : receiver_(std::move(receiver)), url_(std::move(url)) {}

  void waiting() {
    std::lock_guard lock(mutex_);
    if (!receiver_ || failed_) return;
    receiver_(Json{{"url", url_}});
  }

  void browser_failed(const std::string& description) {
    std::lock_guard lock(mutex_);
    if (!receiver_) return;
    failed_ = true;
    receiver_(Json{{"reason", "could not open the browser: " + description}, {"url", url_}});
  }

  void close() {
    std::lock_guard lock(mutex_);
    receiver_ = nullptr;
  }

 private:
  std::mutex mutex_;
  SignInUrlNotice receiver_;
  const std::string url_;
  bool failed_ = false;
};

}  // namespace

std::string sign_in_url(std::string_view base_url, std::string_view redirect, std::string_view state,
                        std::string_view challenge) {
  // The state and the challenge are base64url, which needs no encoding.
  return std::string(base_url) + "/api/auth/companion/start?redirect_uri=" + percent_encode(redirect) +
         "&state=" + std::string(state) + "&code_challenge=" + std::string(challenge) +
         "&code_challenge_method=S256";
}

Result<Json> pair(CompanionState& state, SignInUrlNotice on_url) {
  // A cancel asked for before this sign-in began is not this sign-in's.
  const std::uint64_t cancels_at_start = state.sign_in_cancels();
  const std::string verifier = random_token(32);
  const std::string challenge = pkce_challenge(verifier);
  const std::string expected_state = random_token(16);

  auto settings = deployment();
  if (!settings) return fail(settings.error());
  // Unlocked before the browser opens: a sign-in that cannot be kept is not started.
  if (auto unlocked = unlock_credentials(); !unlocked) return fail(unlocked.error());
  auto listener = LoopbackListener::open();
  if (!listener) return fail(listener.error());
  auto port = listener->port();
  if (!port) return fail(port.error());
  const std::string redirect = "http://127.0.0.1:" + std::to_string(*port) + "/callback";

  const std::string url = sign_in_url(settings->base_url, redirect, expected_state, challenge);
  const bool can_tell = static_cast<bool>(on_url);
  auto notice = std::make_shared<UrlNotice>(std::move(on_url), url);
  platform::BrowserFailed browser_failed;
  if (can_tell) browser_failed = [notice](const std::string& description) { notice->browser_failed(description); };
  if (auto opened = platform::open_in_browser(url, browser_failed); !opened) {
    if (!can_tell) return fail("could not open the browser: " + opened.error());
    notice->browser_failed(opened.error());
  } else {
    notice->waiting();
  }
  auto cancelled = [&state, cancels_at_start] { return state.sign_in_cancels() != cancels_at_start; };
  auto code = wait_in_task(std::move(*listener), expected_state, cancelled);
  notice->close();
  if (!code) return fail(code.error());

  auto tokens = exchange_code(*code, verifier, redirect);
  if (!tokens) return fail(tokens.error());
  {
    std::lock_guard keeping(state.credential_lock());
    if (auto saved = save_tokens(*tokens); !saved) return fail(saved.error());
    state.set_tokens(*tokens);
  }
  state.set_credential_store_failure(std::nullopt);
  return Json{{"user", user_json(*tokens)}};
}

Json pair_status(const CompanionState& state) {
  auto tokens = state.tokens();
  if (!tokens) {
    Json answer{{"paired", false}, {"user", nullptr}};
    if (auto failure = state.credential_store_failure()) answer["credentialStoreError"] = *failure;
    return answer;
  }
  return Json{{"paired", true}, {"user", user_json(*tokens)}, {"pairedAt", tokens->paired_at}};
}

void cancel_sign_in(CompanionState& state) { state.cancel_sign_in(); }

}  // namespace zw
