/*
 * Searches a process list the caller took beforehand, ignoring ASCII case in names.
 */
#include "wow/process_watch.hpp"

#include "common/text.hpp"

namespace zw {

Result<std::vector<ProcessEntry>> process_snapshot() { return list_processes(); }

bool exe_name_matches(std::string_view a, std::string_view b) { return iequals_ascii(a, b); }

const ProcessEntry* find_process(const std::vector<ProcessEntry>& snapshot, std::string_view exe) {
  for (const ProcessEntry& entry : snapshot) {
    // The pointer refers into `snapshot`, so it is valid only while that vector lives unchanged.
    if (exe_name_matches(entry.exe_name, exe)) return &entry;
  }
  return nullptr;
}

}  // namespace zw
