#pragma once
// The running program's own executable file.
#include <cstdint>
#include <filesystem>

#include "common/result.hpp"

namespace zw::platform {

// The full path of the running executable; the failure is the system's description.
Result<std::filesystem::path> running_executable();

// The desktop program's file name; it is installed beside the command-line one.
std::filesystem::path desktop_program_name();

// This process's id, as the system's process list shows it.
std::uint32_t current_process_id();

}  // namespace zw::platform
