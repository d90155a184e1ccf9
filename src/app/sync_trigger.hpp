#pragma once
// Who started a sync run.
namespace zw {

enum class SyncTrigger {
  window,     // the page's Sync now (and the first sync after signing in), or zestwick-cli sync
  tray,       // the tray menu's sync item
  scheduler,  // the auto-sync scheduler
};

}  // namespace zw
