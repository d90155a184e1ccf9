#pragma once
// One sync at a time and one auto-sync scheduler per config folder, across
// the processes that share it (the window, zestwick-cli and its watch mode):
// locks on files beside config.json.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/file_lock.hpp"
#include "common/result.hpp"

namespace zw {

// Takes sync.lock without waiting; none while another process syncs with
// this folder. The failure is the system's text.
Result<std::optional<FileLock>> try_lock_folder_sync();

// The process that runs a folder's scheduler, as it named itself.
struct SchedulerOwner {
  std::string program;
  std::uint32_t pid = 0;
};

// This process's claim on the folder's scheduler, held until destroyed.
class SchedulerClaim {
 public:
  explicit SchedulerClaim(FileLock lock);
  ~SchedulerClaim();
  SchedulerClaim(const SchedulerClaim&) = delete;
  SchedulerClaim& operator=(const SchedulerClaim&) = delete;

 private:
  FileLock lock_;
};

// Claims the folder's scheduler for this process (scheduler.lock), naming it
// `program` and this process id to the others (scheduler.owner); none when
// another process holds it.
Result<std::unique_ptr<SchedulerClaim>> claim_scheduler(std::string_view program);

// The other process that runs this folder's scheduler now; none when this
// process holds the claim or no process does. An owner that did not name
// itself readably is {"another program", 0}.
std::optional<SchedulerOwner> scheduler_elsewhere();

// "zestwick-cli watch (pid 1234)"
std::string describe_owner(const SchedulerOwner& owner);

}  // namespace zw
