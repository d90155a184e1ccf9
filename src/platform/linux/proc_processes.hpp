#pragma once
// The process list read from a procfs folder.
#include <filesystem>
#include <vector>

#include "common/result.hpp"
#include "platform/process_list.hpp"

namespace zw {

// The processes under `proc_root` (normally /proc), in listing order: for each
// numeric entry, the file name of argv[0] split at both '/' and '\' (Wine shows
// Windows paths there), else the name in `comm`. Processes that end while the
// list is taken are left out. Fails with "process list failed: " and the
// system's text when the folder cannot be listed.
Result<std::vector<ProcessEntry>> list_processes_in(const std::filesystem::path& proc_root);

// Points list_processes at another procfs folder (normally /proc), so that a
// test can make the real list fail (a folder that cannot be listed).
void set_process_root_for_tests(std::filesystem::path root);

}  // namespace zw
