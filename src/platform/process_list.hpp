#pragma once
// The processes running on the machine.
#include <cstdint>
#include <string>
#include <vector>

#include "common/result.hpp"

namespace zw {

struct ProcessEntry {
  std::string exe_name;  // the executable's file name, without folder
  std::uint32_t pid = 0;
};

// The running processes in the order the system reports them, or a short
// failure text when the list cannot be taken.
Result<std::vector<ProcessEntry>> list_processes();

}  // namespace zw
