// The process list on Linux: procfs.
#include "platform/process_list.hpp"

#include "platform/linux/proc_processes.hpp"

namespace zw {

Result<std::vector<ProcessEntry>> list_processes() { return list_processes_in("/proc"); }

}  // namespace zw
