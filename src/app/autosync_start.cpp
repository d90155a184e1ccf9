#include "app/autosync_start.hpp"

#include <thread>

#include "sync/run.hpp"
#include "wow/detect.hpp"
#include "wow/process_watch.hpp"

namespace zw {
namespace {

class SystemClientWatch final : public ClientWatch {
 public:
  std::vector<ClientInstall> detect_installs() override { return zw::detect_installs(); }

  Result<std::vector<ProcessEntry>> process_snapshot() override { return zw::process_snapshot(); }
};

class SyncEntry final : public SyncRunner {
 public:
  explicit SyncEntry(AppContext ctx) : ctx_(ctx) {}
  // The outcome reaches the window through the run's own events.
  void run_sync() override { (void)zw::run_sync(ctx_, false); }

 private:
  AppContext ctx_;
};

}  // namespace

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
