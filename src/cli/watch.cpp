#include "cli/watch.hpp"

#include <csignal>
#include <iostream>
#include <thread>

#include <pthread.h>

#include "app/autosync_start.hpp"
#include "cli/stderr_events.hpp"
#include "sync/auth/credentials.hpp"
#include "sync/state.hpp"

namespace zwcli {

int watch() {
  // Block the stop signals before any thread exists (the credential store's
  // D-Bus client starts threads of its own), so every thread inherits the mask
  // and the signals reach only the sigwait below.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  zw::CompanionState state;
  zw::load_stored_sign_in(state);
  // Nothing in this process can sign in, so a signed-out watch would idle forever.
  if (!state.tokens()) {
    std::cerr << state.credential_store_failure().value_or("not paired") << '\n';
    return 1;
  }
  StderrEvents events;
  zw::AppContext ctx{state, events, nullptr};
  zw::SteadyTickClock clock;
  std::thread scheduler([&] { zw::run_scheduler(ctx, clock); });
  std::cerr << "zestwick-cli: auto-sync started; SIGINT or SIGTERM stops it\n" << std::flush;

  int signal_number = 0;
  sigwait(&stop_signals, &signal_number);
  clock.stop();
  // While a sync finishes, a second signal takes its default action.
  pthread_sigmask(SIG_UNBLOCK, &stop_signals, nullptr);
  scheduler.join();
  return 0;
}

}  // namespace zwcli
