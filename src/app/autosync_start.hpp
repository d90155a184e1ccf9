#pragma once
// The auto-sync scheduler wired to the real clock, client detection, process
// list and sync entry.
#include "app/autosync.hpp"
#include "app/commands.hpp"

namespace zw {

// The machine's clients and processes as the scheduler sees them: detection
// and the process list, each taken afresh.
class SystemClientWatch final : public ClientWatch {
 public:
  std::vector<ClientInstall> detect_installs() override;
  Result<std::vector<ProcessEntry>> process_snapshot() override;
};

// Runs the scheduler on this thread until `clock` is stopped. The sync runs
// get `ctx` (copied) with force_upload off.
void run_scheduler(AppContext ctx, TickClock& clock);

// Starts the scheduler on a detached thread of its own, which runs until the
// process ends. Called once, after the tray exists.
void start_scheduler_thread(AppContext& ctx);

}  // namespace zw
