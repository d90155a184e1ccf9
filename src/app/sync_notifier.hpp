#pragma once
// Desktop notifications after sync runs: the rules of notice_rules applied to
// each finished run, the announced items kept in notified.json, the `notify`
// preference (on when absent) deciding whether anything is shown.
#include <functional>
#include <mutex>
#include <vector>

#include "app/notice_rules.hpp"
#include "app/notice_sender.hpp"
#include "common/json.hpp"
#include "common/result.hpp"

namespace zw {

class SyncNotifier {
 public:
  // `window_shown` answers whether the window is on screen (any thread);
  // without one there is no window.
  explicit SyncNotifier(NoticeSender& sender, std::function<bool()> window_shown = {});

  // After a run that was not refused: `run` is its summary or failure text;
  // `delivered` the assignment items written into data.lua and read back, or
  // null when the data file was not verified. A notice the desktop could not
  // show goes to companion.log as one line and its items stay unannounced;
  // the run's outcome never depends on it.
  void after_sync(SyncTrigger trigger, const Result<Json>& run, const std::vector<Json>* delivered);

 private:
  NoticeSender& sender_;
  std::function<bool()> window_shown_;
  std::mutex mutex_;  // one run's notice at a time; guards streak_
  FailureStreak streak_;
};

}  // namespace zw
