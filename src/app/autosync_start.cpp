#include "app/autosync_start.hpp"

#include "sync/run.hpp"
#include "wow/detect.hpp"
#include "wow/process_watch.hpp"

namespace zw {
namespace {

class SyncEntry final : public SyncRunner {
 public:
  explicit SyncEntry(AppContext ctx) : ctx_(ctx) {}
  // The outcome reaches the window through the run's own events.
  void run_sync() override { (void)zw::run_sync(ctx_, false); }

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

SchedulerThread::SchedulerThread(AppContext ctx) : thread_([this, ctx] { run_scheduler(ctx, clock_); }) {}

SchedulerThread::~SchedulerThread() { stop_and_join(); }

void SchedulerThread::stop_and_join() {
  clock_.stop();
  if (thread_.joinable()) thread_.join();
}

}  // namespace zw
