/*
 * Decides when a sync starts. Each observing tick compares the clients' processes and the newest
 * SavedVariables write with what was seen before, picks at most one trigger and runs the sync on
 * the same thread. start_up() has to come first because it records the baseline for those
 * comparisons. The remembered values have no lock, as only the thread inside run() touches them;
 * the clock's stop flag is shared between threads and has its own mutex.
 */
#include "app/autosync.hpp"

#include <system_error>

#include "app/companion_log.hpp"
#include "app/prefs.hpp"
#include "common/paths.hpp"
#include "sync/state.hpp"
#include "wow/process_watch.hpp"

namespace zw {
namespace {

using namespace std::chrono_literals;

// Ages are tested only on a tick, so with 5-second sleeps a 10-second check falls on about every
// second tick.
constexpr auto kTickInterval = 5s;
constexpr auto kFileListInterval = 300s;
constexpr auto kWriteCheckInterval = 10s;
constexpr auto kSettleTime = 5s;
constexpr auto kPeriodWhileRunning = 600s;
constexpr auto kPeriodWhileStopped = 3600s;
constexpr auto kInboxRetryInterval = 60s;

std::string pid_text(std::optional<std::uint32_t> pid) {
  return pid ? "Some(" + std::to_string(*pid) + ")" : "None";
}

const char* bool_text(bool value) { return value ? "true" : "false"; }

}  // namespace

MonotonicInstant SteadyTickClock::now() { return std::chrono::steady_clock::now(); }

bool SteadyTickClock::sleep_for(MonotonicDuration duration) {
  std::unique_lock lock(mutex_);
  // wait_for answers the predicate's value, so the negation gives true only when the whole
  // duration passed without a stop. The predicate also absorbs spurious wake-ups and ends the wait
  // at once if stop() came before it.
  return !stopped_.wait_for(lock, duration, [this] { return stop_; });
}

void SteadyTickClock::stop() {
  {
    // Setting the flag under the mutex keeps a waiter that has just tested it from missing the
    // notification before it sleeps.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  stopped_.notify_all();
}

AutoSyncScheduler::AutoSyncScheduler(CompanionState& state, TickClock& clock, ClientWatch& clients,
                                     SyncRunner& sync)
    : state_(state), clock_(clock), clients_(clients), sync_(sync) {}

void AutoSyncScheduler::run() {
  start_up();
  while (clock_.sleep_for(kTickInterval)) tick();
}

void AutoSyncScheduler::start_up() {
  previous_running_ = false;
  for (const ClientInstall& install : clients_.detect_installs()) previous_running_ = previous_running_ || install.running;
  previous_pid_ = running_pid();
  // The list has to be filled before newest_write() goes through it. Writes made before this point
  // become the baseline and do not count as changes.
  list_watched_files();
  files_listed_at_ = clock_.now();
  newest_write_ = newest_write();
  writes_checked_at_ = clock_.now();
  change_seen_at_.reset();
  last_start_.reset();
  started_ = false;
  signed_out_seen_ = !state_.tokens();
}

void AutoSyncScheduler::tick() {
  // Paused, switched off or signed out: observe nothing, so the next observing
  // tick compares against what was seen before.
  const bool signed_in = static_cast<bool>(state_.tokens());
  // Kept until an observing tick clears it, so a sign-in made during a pause is still noticed once
  // the pause ends.
  if (!signed_in) signed_out_seen_ = true;
  if (pref_bool("paused", false) || !pref_bool("autoSync", true) || !signed_in) return;

  bool running = client_running();
  std::optional<std::uint32_t> pid = running_pid();
  // A changed pid is a start even without an exit in between: none to 200 and 100 to 200 both
  // count, 100 to none does not.
  bool client_started = pid && (!previous_pid_ || *previous_pid_ != *pid);
  bool client_exited = previous_running_ && !running;
  // Saved before the field is overwritten, because the log line for an exit names the old pid.
  std::optional<std::uint32_t> exited_pid = previous_pid_;
  previous_pid_ = pid;
  previous_running_ = running;

  if (at_least(files_listed_at_, kFileListInterval)) {
    list_watched_files();
    files_listed_at_ = clock_.now();
  }
  if (at_least(writes_checked_at_, kWriteCheckInterval)) {
    writes_checked_at_ = clock_.now();
    auto newest = newest_write();
    // Any difference counts, even an older time, as when the newest file has gone. When no file
    // can be read, the remembered time stays as it is.
    if (newest && newest != newest_write_) {
      newest_write_ = newest;
      // A further write found later moves this time forward and so restarts the settling wait.
      change_seen_at_ = clock_.now();
    }
  }
  bool files_settled = at_least(change_seen_at_, kSettleTime);
  // The client's present state picks the period: 700 seconds after the last start a sync is due
  // while the client runs (600), but not while it is stopped (3600).
  bool periodic_due = !last_start_ || at_least(last_start_, running ? kPeriodWhileRunning : kPeriodWhileStopped);
  bool retry_due = pref_bool("pendingInbox", false) && (!last_start_ || at_least(last_start_, kInboxRetryInterval));

  // Signed in since the last observing tick: the window that signed in runs
  // the first sync itself, so this one only starts the periods from now.
  if (signed_out_seen_) {
    signed_out_seen_ = false;
    started_ = true;
    // Drops a pending change, and the process memory was already updated above, so nothing seen in
    // this tick triggers a sync later.
    change_seen_at_.reset();
    last_start_ = clock_.now();
    append_companion_log("signed in: the sign-in's own sync is the first");
    return;
  }

  std::string trigger;
  // The first match wins and supplies the reason in the log. Triggers that hold at the same time
  // are covered by the same sync and are not queued.
  if (!started_) {
    trigger = std::string("companion started (game running: ") + bool_text(running) + ")";
  } else if (client_started) {
    trigger = "client start detected (pid " + pid_text(pid) + ")";
  } else if (client_exited) {
    trigger = "client exit detected (was pid " + pid_text(exited_pid) + ")";
  } else if (files_settled) {
    trigger = "SavedVariables changed (/reload or logout)";
  } else if (periodic_due) {
    trigger = std::string("periodic (game running: ") + bool_text(running) + ")";
  } else if (retry_due) {
    trigger = "pending inbox retry";
  } else {
    return;
  }

  started_ = true;
  change_seen_at_.reset();
  // Stamped before the run, so the periods count from start to start. newest_write_ is not
  // refreshed afterwards, so a file written during the sync is found by a later check.
  last_start_ = clock_.now();
  append_companion_log("syncing: " + trigger);
  sync_.run_sync();
}

// One snapshot; a failed one counts as running (and is logged), so a failure
// never looks like a client exit.
bool AutoSyncScheduler::client_running() {
  auto processes = clients_.process_snapshot();
  if (!processes) {
    append_companion_log("detection failed; treating the client as running");
    return true;
  }
  for (const ClientInstall& install : clients_.detect_installs()) {
    if (install.executable && find_process(*processes, *install.executable)) return true;
  }
  return false;
}

// The pid of the first process, in snapshot order, named like the first
// detected client's executable that runs; a failed snapshot skips that client.
std::optional<std::uint32_t> AutoSyncScheduler::running_pid() {
  for (const ClientInstall& install : clients_.detect_installs()) {
    if (!install.executable) continue;
    auto processes = clients_.process_snapshot();
    if (!processes) continue;
    if (const ProcessEntry* found = find_process(*processes, *install.executable)) return found->pid;
  }
  return std::nullopt;
}

void AutoSyncScheduler::list_watched_files() {
  // Rebuilt from nothing, so the files of clients that are no longer detected drop out.
  watched_files_.clear();
  for (const ClientInstall& install : clients_.detect_installs()) {
    watched_files_.insert(watched_files_.end(), install.sv_paths.begin(), install.sv_paths.end());
  }
}

// The latest modification time among the watched files that can be read.
std::optional<fs::file_time_type> AutoSyncScheduler::newest_write() const {
  std::optional<fs::file_time_type> newest;
  for (const fs::path& file : watched_files_) {
    std::error_code ec;
    fs::file_time_type written = fs::last_write_time(file, ec);
    if (!ec && (!newest || written > *newest)) newest = written;
  }
  return newest;
}

bool AutoSyncScheduler::at_least(std::optional<MonotonicInstant> since, std::chrono::seconds span) {
  // An unset time is never old enough. Where a missing start should count as due, the caller tests
  // for that itself, as tick() does with last_start_.
  return since && clock_.now() - *since >= span;
}

}  // namespace zw
