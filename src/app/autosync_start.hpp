#pragma once
// The auto-sync scheduler wired to the real clock, client detection, process
// list and sync entry.
#include <string_view>
#include <thread>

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

// The same once this process holds the config folder's scheduler claim
// (named `program` to the others): while another process holds it, nothing
// is scheduled here and the claim is tried again every 5 seconds.
void run_scheduler_when_free(AppContext ctx, TickClock& clock, std::string_view program);

// The desktop program's scheduler (run_scheduler_when_free) on a thread of its
// own, started once after the tray exists.
// It runs until stop_and_join() or the end of the process.
class SchedulerThread {
 public:
  explicit SchedulerThread(AppContext ctx);
  // Stops and joins the thread if it still runs.
  ~SchedulerThread();
  SchedulerThread(const SchedulerThread&) = delete;
  SchedulerThread& operator=(const SchedulerThread&) = delete;

  // Asks the scheduler to stop and waits for its thread to end; a sync it is
  // running is finished first. Any thread but the scheduler's own.
  void stop_and_join();

 private:
  SteadyTickClock clock_;
  std::thread thread_;
};

}  // namespace zw
