#pragma once
// The auto-sync scheduler: one loop that wakes every 5 seconds, watches the game
// clients, their SavedVariables files and a few preferences, and runs a sync
// when one of its triggers fires. It talks to the world through the small
// interfaces below, so tests can drive it with a simulated clock.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "common/result.hpp"
#include "platform/process_list.hpp"
#include "wow/detect.hpp"

namespace zw {

class CompanionState;

using MonotonicInstant = std::chrono::steady_clock::time_point;
using MonotonicDuration = std::chrono::steady_clock::duration;

// The monotonic clock the scheduler measures with, and its wait between ticks.
class TickClock {
 public:
  virtual ~TickClock() = default;
  virtual MonotonicInstant now() = 0;
  // Waits `duration`; answers false when the scheduler is asked to stop.
  virtual bool sleep_for(MonotonicDuration duration) = 0;
};

// The real clock; its wait ends early, answering false, once stop() was called.
class SteadyTickClock final : public TickClock {
 public:
  MonotonicInstant now() override;
  bool sleep_for(MonotonicDuration duration) override;
  // May be called from any thread.
  void stop();

 private:
  std::mutex mutex_;
  std::condition_variable stopped_;
  bool stop_ = false;
};

// What the scheduler observes of the game clients.
class ClientWatch {
 public:
  virtual ~ClientWatch() = default;
  virtual std::vector<ClientInstall> detect_installs() = 0;
  virtual Result<std::vector<ProcessEntry>> process_snapshot() = 0;
};

// Runs one sync (force_upload off) to its end; the outcome is not the caller's business.
class SyncRunner {
 public:
  virtual ~SyncRunner() = default;
  virtual void run_sync() = 0;
};

class AutoSyncScheduler {
 public:
  AutoSyncScheduler(CompanionState& state, TickClock& clock, ClientWatch& clients, SyncRunner& sync);

  // The start-up observations, then one tick after every 5-second sleep until
  // the clock reports a stop. A sync in progress is always finished first.
  void run();

 private:
  void start_up();
  void tick();
  bool client_running();
  std::optional<std::uint32_t> running_pid();
  void list_watched_files();
  std::optional<std::filesystem::file_time_type> newest_write() const;
  bool at_least(std::optional<MonotonicInstant> since, std::chrono::seconds span);

  CompanionState& state_;
  TickClock& clock_;
  ClientWatch& clients_;
  SyncRunner& sync_;

  bool previous_running_ = false;
  std::optional<std::uint32_t> previous_pid_;
  std::vector<std::filesystem::path> watched_files_;
  MonotonicInstant files_listed_at_{};
  std::optional<std::filesystem::file_time_type> newest_write_;
  MonotonicInstant writes_checked_at_{};
  std::optional<MonotonicInstant> change_seen_at_;
  std::optional<MonotonicInstant> last_start_;
  bool started_ = false;
  bool signed_out_seen_ = false;  // signed out at start or at a tick since the last observing one
};

}  // namespace zw
