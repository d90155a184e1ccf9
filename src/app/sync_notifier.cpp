#include "app/sync_notifier.hpp"

#include "app/announced_items.hpp"
#include "app/companion_log.hpp"
#include "app/prefs.hpp"
#include "common/build_config.hpp"

namespace zw {

SyncNotifier::SyncNotifier(NoticeSender& sender, std::function<bool()> window_shown)
    : sender_(sender), window_shown_(std::move(window_shown)) {}

void SyncNotifier::after_sync(SyncTrigger trigger, const Result<Json>& run, const std::vector<Json>* delivered) {
  std::lock_guard lock(mutex_);
  FinishedSync finished;
  finished.trigger = trigger;
  finished.window_shown = window_shown_ && window_shown_();
  if (!run) finished.error = run.error();
  if (run && delivered) finished.delivered = item_digests(*delivered);

  // Another program of this folder (the window beside a watch) waits here.
  const std::optional<FileLock> record_lock = lock_announced_items();
  NoticeStep step = decide_notice(finished, read_announced_items(), streak_, build::kSiteHost);
  // With the switch off the items still count as announced: turning it on
  // later does not bring up old news. A notice the desktop could not show
  // leaves them unannounced, for the next sync to try again.
  if (step.notice && pref_bool("notify", true)) {
    if (auto shown = sender_.show(*step.notice); !shown) {
      append_companion_log("notification not shown: " + shown.error());
      return;
    }
    append_companion_log("notified: " + step.notice->body);
  }
  if (step.remember) {
    if (auto saved = write_announced_items(*step.remember); !saved) {
      append_companion_log("notified items not saved: " + saved.error());
    }
  }
}

}  // namespace zw
