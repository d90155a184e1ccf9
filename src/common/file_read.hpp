#pragma once
// Reading a whole file that must be a regular file.
#include <filesystem>
#include <optional>
#include <string>

#include "common/result.hpp"

namespace zw {

// The bytes of `path`, or none when it is missing or not a regular file (a
// folder, a FIFO, a device). Never blocks on a FIFO swapped in meanwhile. The
// failure is the system's error text.
Result<std::optional<std::string>> read_regular_file(const std::filesystem::path& path);

}  // namespace zw
