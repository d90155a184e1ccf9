#pragma once
// The running program's own executable file.
#include <filesystem>

#include "common/result.hpp"

namespace zw::platform {

// The full path of the running executable; the failure is the system's description.
Result<std::filesystem::path> running_executable();

}  // namespace zw::platform
