#include "cli/watch.hpp"

#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#include "app/autosync_start.hpp"
#include "app/desktop_notice_sender.hpp"
#include "app/sync_notifier.hpp"
#include "app/folder_locks.hpp"
#include "cli/stderr_events.hpp"
#include "cli/stop_signal.hpp"
#include "sync/auth/credentials.hpp"
#include "sync/state.hpp"

namespace zwcli {
namespace {

constexpr std::string_view kProgram = "zestwick-cli watch";

}  // namespace

int watch() {
  hold_stop_requests();

  zw::CompanionState state;
  zw::load_stored_sign_in(state);
  // Nothing in this process can sign in, so a signed-out watch would idle forever.
  if (!state.tokens()) {
    std::cerr << state.credential_store_failure().value_or("not paired") << '\n';
    return 1;
  }
  // One scheduler per config folder: the window or another watch may run it.
  auto claim = zw::claim_scheduler(kProgram);
  if (!claim) {
    std::cerr << "zestwick-cli: scheduler lock failed: " << claim.error() << '\n';
    return 1;
  }
  if (!*claim) {
    const auto owner = zw::scheduler_elsewhere().value_or(zw::SchedulerOwner{"another program", 0});
    std::cerr << "zestwick-cli: auto-sync already runs in " << zw::describe_owner(owner) << '\n';
    return 1;
  }
  StderrEvents events;
  zw::AppContext ctx{state, events, nullptr};
  // Notifications after syncs, where the system offers a way without a window.
  std::unique_ptr<zw::NoticeSender> notices = zw::desktop_notice_sender();
  std::optional<zw::SyncNotifier> notifier;
  if (notices) notifier.emplace(*notices);
  if (notifier) ctx.notifier = &*notifier;
  zw::SteadyTickClock clock;
  std::thread scheduler([&] { zw::run_scheduler(ctx, clock); });
  std::cerr << "zestwick-cli: auto-sync started; SIGINT or SIGTERM stops it\n" << std::flush;

  wait_for_stop();
  clock.stop();
  // While a sync finishes, a second stop request takes its default action.
  release_stop_requests();
  scheduler.join();
  return 0;
}

}  // namespace zwcli
