#pragma once
// Whether a game client runs: the running processes and the executable name comparison.
#include <string_view>
#include <vector>

#include "common/result.hpp"
#include "platform/process_list.hpp"

namespace zw {

// A fresh list of the running processes, in the order the system reports them.
Result<std::vector<ProcessEntry>> process_snapshot();

// True when both names have the same length and are equal byte for byte once
// the ASCII letters A-Z are folded to lower case (other bytes must match exactly).
bool exe_name_matches(std::string_view a, std::string_view b);

// The first process in `snapshot` whose name matches `exe`, or nullptr.
const ProcessEntry* find_process(const std::vector<ProcessEntry>& snapshot, std::string_view exe);

}  // namespace zw
