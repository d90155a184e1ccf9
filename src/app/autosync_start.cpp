#include "app/autosync_start.hpp"

#include <thread>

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

void start_scheduler_thread(AppContext& ctx) {
  std::thread([ctx] {
    SteadyTickClock clock;
    run_scheduler(ctx, clock);
  }).detach();
}

}  // namespace zw
