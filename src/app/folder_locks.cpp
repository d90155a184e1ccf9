#include "app/folder_locks.hpp"

#include <atomic>
#include <system_error>

#include "common/file_read.hpp"
#include "common/json.hpp"
#include "common/paths.hpp"
#include "platform/executable.hpp"

namespace zw {
namespace {

// Whether a SchedulerClaim of this process exists (a second open of the lock
// file in this process would see its own lock as another's).
std::atomic<bool> claimed_here{false};

// A file beside config.json; the folder is made when missing.
Result<fs::path> beside_config(std::string_view name) {
  auto dir = companion_dir();
  if (!dir) return fail(dir.error());
  std::error_code ec;
  fs::create_directories(*dir, ec);
  if (ec) return fail(ec.message());
  return *dir / name;
}

Result<std::optional<FileLock>> try_lock(std::string_view name) {
  auto path = beside_config(name);
  if (!path) return fail(path.error());
  return FileLock::try_acquire(*path);
}

std::optional<SchedulerOwner> read_owner() {
  auto path = beside_config("scheduler.owner");
  if (!path) return std::nullopt;
  auto text = read_regular_file(*path);
  if (!text || !*text) return std::nullopt;
  auto value = parse_json(**text);
  if (!value || !value->is_object()) return std::nullopt;
  const Json& j = *value;
  if (!j.contains("program") || !j["program"].is_string() || !j.contains("pid") || !j["pid"].is_number_unsigned()) {
    return std::nullopt;
  }
  return SchedulerOwner{j["program"].get<std::string>(), j["pid"].get<std::uint32_t>()};
}

}  // namespace

Result<std::optional<FileLock>> try_lock_folder_sync() { return try_lock("sync.lock"); }

SchedulerClaim::SchedulerClaim(FileLock lock) : lock_(std::move(lock)) { claimed_here = true; }

SchedulerClaim::~SchedulerClaim() { claimed_here = false; }

Result<std::unique_ptr<SchedulerClaim>> claim_scheduler(std::string_view program) {
  auto lock = try_lock("scheduler.lock");
  if (!lock) return fail(lock.error());
  if (!*lock) return std::unique_ptr<SchedulerClaim>();
  auto claim = std::make_unique<SchedulerClaim>(std::move(**lock));
  auto owner_path = beside_config("scheduler.owner");
  if (owner_path) {
    Json owner{{"pid", platform::current_process_id()}, {"program", std::string(program)}};
    fs::path temp = *owner_path;
    temp += ".tmp";
    // Only a name for the others: the claim holds even when it cannot be written.
    (void)write_file_atomically(*owner_path, to_json_text(owner), temp);
  }
  return claim;
}

std::optional<SchedulerOwner> scheduler_elsewhere() {
  if (claimed_here) return std::nullopt;
  auto lock = try_lock("scheduler.lock");
  if (!lock || *lock) return std::nullopt;  // free (the probe lets it go at once), or not known
  return read_owner().value_or(SchedulerOwner{"another program", 0});
}

std::string describe_owner(const SchedulerOwner& owner) {
  if (owner.pid == 0) return owner.program;
  return owner.program + " (pid " + std::to_string(owner.pid) + ")";
}

}  // namespace zw
