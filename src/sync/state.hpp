#pragma once
// The one shared state of the running program.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "sync/tokens.hpp"

namespace zw {

class CompanionState {
 public:
  explicit CompanionState(std::optional<Tokens> tokens = std::nullopt) : tokens_(std::move(tokens)) {}

  // A copy of the credential record (state lock held only for the copy).
  std::optional<Tokens> tokens() const {
    std::lock_guard lock(state_lock_);
    return tokens_;
  }

  // Replaces the credential record (state lock held only for the swap).
  void set_tokens(std::optional<Tokens> tokens) {
    std::lock_guard lock(state_lock_);
    tokens_ = std::move(tokens);
  }

  // Why the stored sign-in could not be read at start ("credential store
  // unavailable: ..." or "credential store locked: ..."), until a sign-in
  // saves a record; none when it was read.
  std::optional<std::string> credential_store_failure() const {
    std::lock_guard lock(state_lock_);
    return store_failure_;
  }

  void set_credential_store_failure(std::optional<std::string> failure) {
    std::lock_guard lock(state_lock_);
    store_failure_ = std::move(failure);
  }

  // Takes the credential record out, leaving the slot empty (one lock hold).
  std::optional<Tokens> take_tokens() {
    std::lock_guard lock(state_lock_);
    return std::exchange(tokens_, std::nullopt);
  }

  // Asks the sign-in waiting now to stop: a sign-in ends its wait when the
  // count differs from the one it began with.
  void cancel_sign_in() { ++sign_in_cancels_; }
  std::uint64_t sign_in_cancels() const { return sign_in_cancels_.load(); }

  // Held while the stored record and the slot change together (sign-in,
  // sign-out, keeping a refreshed record), so that a refresh can never store
  // or restore a record after a sign-out or sign-in has replaced the one it
  // started from. Taken before the state lock, never inside it.
  std::mutex& credential_lock() { return credential_lock_; }

  // Admits one sync run at a time; only ever taken with try_lock.
  std::mutex& sync_lock() { return sync_lock_; }

 private:
  mutable std::mutex state_lock_;
  std::optional<Tokens> tokens_;
  std::optional<std::string> store_failure_;
  std::mutex sync_lock_;
  std::atomic<std::uint64_t> sign_in_cancels_{0};
  std::mutex credential_lock_;
};

}  // namespace zw
