#pragma once
// When a finished sync is worth a desktop notification, and which one. Pure
// rules: what was announced before comes in, what to remember goes out.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "app/sync_trigger.hpp"

namespace zw {

inline constexpr std::string_view kNoticeTitle = "Zestwick Companion";
inline constexpr std::string_view kSignInAgainText = "Sign in again to keep syncing";
// Equal auto-sync failures in a row before the player is told.
inline constexpr int kFailuresBeforeNotice = 3;

struct Notice {
  std::string title;
  std::string body;
  bool operator==(const Notice&) const = default;
};

// Assignment items by id, each with the digest of its content.
using ItemDigests = std::map<std::string, std::string>;

// What a finished sync run tells the rules.
struct FinishedSync {
  SyncTrigger trigger = SyncTrigger::scheduler;
  bool window_shown = false;            // the window was on screen when the run ended
  std::optional<std::string> error;     // the failure text; none for a successful run
  // The assignment items written into data.lua and read back; none when the
  // run did not get its data file verified (nothing reached the game).
  std::optional<ItemDigests> delivered;
};

// The failures of auto-sync in a row, kept in memory between runs.
struct FailureStreak {
  std::string advice;  // the advice of the failure repeating; empty after a success
  int count = 0;
  bool told = false;          // this streak was announced
  bool sign_in_told = false;  // the expired sign-in was announced
};

struct NoticeStep {
  std::optional<Notice> notice;
  std::optional<ItemDigests> remember;  // the new announced record; none: keep the old one
};

// "1 new assignment update — /reload in game to see it", or with a count
// above one "N new assignment updates — /reload in game to see them".
std::string assignment_updates_text(std::size_t count);

// At most one notice per run:
// * success: the delivered items that are new or whose digest changed since
//   they were announced; none when the player started the run from the window
//   while it was shown (the window shows the outcome; the items count as seen);
// * a failure saying the sign-in expired: "Sign in again to keep syncing", once
//   until a run succeeds, unless the shown window started the run;
// * the same auto-sync failure (by its advice) three times in a row: its
//   advice, once per streak. Failures of other runs neither count nor break it.
NoticeStep decide_notice(const FinishedSync& run, const ItemDigests& announced, FailureStreak& streak,
                         std::string_view site_host);

}  // namespace zw
