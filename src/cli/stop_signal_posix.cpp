#include "cli/stop_signal.hpp"

#include <csignal>

#include <pthread.h>

namespace zwcli {
namespace {

sigset_t stop_signals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

}  // namespace

// Blocked before any thread exists (the credential store's D-Bus client starts
// threads of its own), so every thread inherits the mask and the signals reach
// only the sigwait.
void hold_stop_requests() {
  sigset_t set = stop_signals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void wait_for_stop() {
  sigset_t set = stop_signals();
  int signal_number = 0;
  sigwait(&set, &signal_number);
}

void release_stop_requests() {
  sigset_t set = stop_signals();
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

}  // namespace zwcli
