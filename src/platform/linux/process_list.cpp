// The process list on Linux: procfs.
#include "platform/process_list.hpp"

#include <mutex>

#include "platform/linux/proc_processes.hpp"

namespace zw {
namespace {

// Guards proc_root. list_processes copies the path under the lock and then lists without it, so a
// slow listing does not hold up a change of root.
std::mutex root_lock;
std::filesystem::path proc_root = "/proc";

}  // namespace

void set_process_root_for_tests(std::filesystem::path root) {
  std::lock_guard lock(root_lock);
  proc_root = std::move(root);
}

Result<std::vector<ProcessEntry>> list_processes() {
  std::filesystem::path root;
  {
    std::lock_guard lock(root_lock);
    root = proc_root;
  }
  return list_processes_in(root);
}

}  // namespace zw
