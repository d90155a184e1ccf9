#pragma once
// Reading a whole file.
#include <filesystem>
#include <optional>
#include <string>

namespace zw {

// The exact bytes of the file at `path`, or none when it cannot be opened or read.
std::optional<std::string> read_file_bytes(const std::filesystem::path& path);

}  // namespace zw
