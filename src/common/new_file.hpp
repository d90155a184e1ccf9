#pragma once
// Creating a file only where nothing of that name exists yet.
#include <filesystem>
#include <string_view>

#include "common/result.hpp"

namespace zw {

// Writes `bytes` to a new file at `path` unless an entry of that name (of any
// kind, even a dangling link) already exists, which is left untouched. Answers
// whether the file was written; the failure is the system's error text, and a
// file that could not be written whole is removed again.
Result<bool> write_new_file(const std::filesystem::path& path, std::string_view bytes);

}  // namespace zw
