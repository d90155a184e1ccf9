#pragma once
// The auto-sync scheduler wired to the real clock, client detection, process
// list and sync entry.
#include "app/autosync.hpp"
#include "app/commands.hpp"

namespace zw {

// Runs the scheduler on this thread until `clock` is stopped. The sync runs
// get `ctx` (copied) with force_upload off.
void run_scheduler(AppContext ctx, TickClock& clock);

// Starts the scheduler on a detached thread of its own, which runs until the
// process ends. Called once, after the tray exists.
void start_scheduler_thread(AppContext& ctx);

}  // namespace zw
