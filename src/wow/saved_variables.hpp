#pragma once
// The SavedVariables reader: runs a Zestwick.lua file in a sandboxed Lua 5.4
// interpreter and converts its ZestwickDB table to JSON.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "common/json.hpp"
#include "common/result.hpp"

namespace zw {

// `{}` when `path` is not a regular file; otherwise the ZestwickDB table as
// JSON, or a failure text ("read failed: ", "lua parse failed: ", ...).
Result<Json> read_saved_variables(const std::filesystem::path& path);

// The read_profiles command: only a path equal byte for byte to a detected
// svPath or svPaths entry is read.
Result<Json> read_profiles(const std::string& sv_path);

// The bounds of one read. The defaults are the program's; tests and the fuzz
// target lower them to reach each bound quickly.
struct SavedVariablesLimits {
  std::size_t memory_bytes = 536'870'912;    // the interpreter's heap and the JSON value together
  std::uint32_t budget_hook_calls = 20'000;  // count-hook calls, one per 100 000 instructions
  std::size_t max_depth = 200;               // tables nested inside each other
};

Result<Json> read_saved_variables(const std::filesystem::path& path, const SavedVariablesLimits& limits);

// The same read for a file whose content is `text` and whose name is
// `file_name` (the name the interpreter's messages show).
Result<Json> read_saved_variables_text(std::string_view text, const std::string& file_name,
                                       const SavedVariablesLimits& limits = {});

}  // namespace zw
