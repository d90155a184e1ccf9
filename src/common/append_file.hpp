#pragma once
// Appending to a shared file that several processes write.
#include <filesystem>
#include <string_view>

#include "common/result.hpp"

namespace zw {

// Appends `bytes` at the end of the file at `path` (created when missing) in
// one write, so what two processes append at once never interleaves. The
// failure is the system's error text.
Status append_to_file(const std::filesystem::path& path, std::string_view bytes);

}  // namespace zw
