/*
 * Supplies the scheduler's real collaborators and settles which process does the scheduling.
 * SchedulerThread enters the claim loop, which leads into run_scheduler(); the watch and sync
 * objects live on that thread's stack until the scheduler returns. Both stages sleep on the same
 * clock, so one stop() ends either of them.
 */
#include "app/autosync_start.hpp"

#include "app/companion_log.hpp"
#include "app/folder_locks.hpp"
#include "platform/executable.hpp"
#include "sync/run.hpp"
#include "wow/detect.hpp"
#include "wow/process_watch.hpp"

namespace zw {
namespace {

using namespace std::chrono_literals;

class SyncEntry final : public SyncRunner {
 public:
  explicit SyncEntry(AppContext ctx) : ctx_(ctx) {}
  // The outcome reaches the window through the run's own events.
  void run_sync() override { (void)zw::run_sync(ctx_, SyncTrigger::scheduler); }

 private:
  AppContext ctx_;
};

}  // namespace

std::vector<ClientInstall> SystemClientWatch::detect_installs() { return zw::detect_installs(); }

Result<std::vector<ProcessEntry>> SystemClientWatch::process_snapshot() { return zw::process_snapshot(); }

void run_scheduler(AppContext ctx, TickClock& clock) {
  SystemClientWatch clients;
  SyncEntry sync(ctx);
  AutoSyncScheduler(ctx.state, clock, clients, sync).run();
}

void run_scheduler_when_free(AppContext ctx, TickClock& clock, std::string_view program) {
  // There are three outcomes: a failure, an empty claim (held elsewhere) and a held one. Only the
  // empty one waits; a failure is logged and scheduling goes on without the claim. The local
  // outlives run_scheduler().
  auto claim = claim_scheduler(program);
  // While another program (zestwick-cli watch) syncs this folder, the syncing
  // is left to it; its claim is tried again on every tick.
  bool told = false;
  while (claim && !*claim) {
    if (!told) {
      const auto owner = scheduler_elsewhere();
      append_companion_log("auto-sync runs in " + describe_owner(owner.value_or(SchedulerOwner{"another program", 0})) +
                           "; leaving the syncing to it");
      told = true;
    }
    if (!clock.sleep_for(5s)) return;
    claim = claim_scheduler(program);
  }
  if (!claim) append_companion_log("scheduler lock failed: " + claim.error());
  run_scheduler(ctx, clock);
}

// clock_ is declared before thread_, so it exists before the new thread uses it.
SchedulerThread::SchedulerThread(AppContext ctx)
    : thread_([this, ctx] { run_scheduler_when_free(ctx, clock_, platform::desktop_program_name().string()); }) {}

SchedulerThread::~SchedulerThread() { stop_and_join(); }

void SchedulerThread::stop_and_join() {
  clock_.stop();
  // The test lets the destructor follow an explicit stop_and_join() without joining twice.
  if (thread_.joinable()) thread_.join();
}

}  // namespace zw
