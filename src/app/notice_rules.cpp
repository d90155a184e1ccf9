/*
 * Decides from one finished run whether to show a notice and what record of announced items to
 * keep. Success compares item digests; failure works on the caller's streak, which must be the
 * same object from run to run.
 */
#include "app/notice_rules.hpp"

#include "app/failure_advice.hpp"

namespace zw {
namespace {

Notice notice(std::string body) { return Notice{std::string(kNoticeTitle), std::move(body)}; }

std::size_t count_unannounced(const ItemDigests& delivered, const ItemDigests& announced) {
  std::size_t count = 0;
  for (const auto& [id, digest] : delivered) {
    auto seen = announced.find(id);
    // An id with a changed digest counts again, just like a new id.
    if (seen == announced.end() || seen->second != digest) ++count;
  }
  return count;
}

}  // namespace

std::string assignment_updates_text(std::size_t count) {
  if (count == 1) return "1 new assignment update \u2014 /reload in game to see it";
  return std::to_string(count) + " new assignment updates \u2014 /reload in game to see them";
}

NoticeStep decide_notice(const FinishedSync& run, const ItemDigests& announced, FailureStreak& streak,
                         std::string_view site_host) {
  const bool shown_window_run = run.trigger == SyncTrigger::window && run.window_shown;
  NoticeStep step;
  if (!run.error) {
    // Any success clears the whole streak, including the sign-in flag, even when nothing was
    // delivered.
    streak = FailureStreak{};
    if (!run.delivered) return step;
    const std::size_t fresh = count_unannounced(*run.delivered, announced);
    if (fresh > 0 && !shown_window_run) step.notice = notice(assignment_updates_text(fresh));
    // Items that left the inbox are forgotten, so the record stays as small as it.
    if (*run.delivered != announced) step.remember = *run.delivered;
    return step;
  }

  // Comes before the trigger test, so a run of any trigger can report an expired sign-in; the
  // failure count stays untouched.
  if (is_sign_in_expired(*run.error)) {
    if (!shown_window_run && !streak.sign_in_told) {
      streak.sign_in_told = true;
      step.notice = notice(std::string(kSignInAgainText));
    }
    return step;
  }
  if (run.trigger != SyncTrigger::scheduler) return step;
  std::string advice = failure_advice(*run.error, site_host);
  // Advice that names a status differs by code, so a 502 followed by a 503 starts a new streak.
  if (advice != streak.advice) {
    streak.advice = std::move(advice);
    streak.count = 0;
    streak.told = false;
  }
  ++streak.count;
  if (streak.count >= kFailuresBeforeNotice && !streak.told) {
    streak.told = true;
    step.notice = notice(streak.advice);
  }
  return step;
}

}  // namespace zw
