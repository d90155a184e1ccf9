#pragma once
// The SavedVariables reader: runs a Zestwick.lua file in a sandboxed Lua 5.4
// interpreter and converts its ZestwickDB table to JSON.
#include <filesystem>

#include "common/json.hpp"
#include "common/result.hpp"

namespace zw {

// `{}` when `path` is not a regular file; otherwise the ZestwickDB table as
// JSON, or a failure text ("read failed: ", "lua parse failed: ", ...).
Result<Json> read_saved_variables(const std::filesystem::path& path);

// The read_profiles command: only a path equal byte for byte to a detected
// svPath or svPaths entry is read.
Result<Json> read_profiles(const std::string& sv_path);

}  // namespace zw
