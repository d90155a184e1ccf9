#pragma once
// The SavedVariables reader: runs a Zestwick.lua file in a sandboxed Lua 5.4
// interpreter and converts its ZestwickDB table to JSON. A file of plain data
// is read without the interpreter first, to the same result.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/json.hpp"
#include "common/result.hpp"
#include "wow/json_pieces.hpp"
#include "wow/lua_to_json.hpp"

struct lua_State;

namespace zw {

// `{}` when `path` is not a regular file; otherwise the ZestwickDB table as
// JSON, or a failure text ("read failed: ", "lua parse failed: ", ...).
Result<Json> read_saved_variables(const std::filesystem::path& path);

// The read_profiles command: only a path equal byte for byte to a detected
// svPath or svPaths entry is read. The text form is what the command answers
// with, written straight from the interpreter.
Result<Json> read_profiles(const std::string& sv_path);
Result<std::string> read_profiles_json(const std::string& sv_path);
Result<JsonPieces> read_profiles_pieces(const std::string& sv_path);

// The bounds of one read. The defaults are the program's; tests and the fuzz
// target lower them to reach each bound quickly.
struct SavedVariablesLimits {
  std::size_t memory_bytes = 536'870'912;    // the interpreter's heap and the JSON value together
  std::uint32_t budget_hook_calls = 20'000;  // count-hook calls, one per 100 000 instructions
  std::size_t max_depth = 200;               // tables nested inside each other
  bool data_only_first = true;               // plain data files skip the interpreter (data_only_reader.hpp)
};

Result<Json> read_saved_variables(const std::filesystem::path& path, const SavedVariablesLimits& limits);

// The same read as compact JSON text, written straight from the interpreter
// ("{}" when `path` is not a regular file).
Result<std::string> read_saved_variables_json(const std::filesystem::path& path,
                                              const SavedVariablesLimits& limits = {});

// The same read with the text in the pieces the reader left it in (the
// command line writes them as they are).
Result<JsonPieces> read_saved_variables_pieces(const std::filesystem::path& path,
                                               const SavedVariablesLimits& limits = {});

// The file at `path` read by the data-only reader ("{}" when it is not a
// regular file), or none when the interpreter must read it (or the limits
// say to skip the data-only reader).
std::optional<Result<JsonPieces>> read_data_only_file(const std::filesystem::path& path,
                                                      const SavedVariablesLimits& limits);

// Reads the file at `path` as read_saved_variables does and calls `use` with
// the interpreter, ZestwickDB (a table) on top of its stack, and the limits
// left for what is made from it (the heap already counted). The interpreter
// is closed as soon as `use` returns. False when `path` is not a regular file;
// a failure of `use` is reported as "lua parse failed: " and its text.
using ZestwickDbVisitor = std::function<Status(lua_State* L, const LuaToJsonLimits& limits)>;
Result<bool> visit_saved_variables(const std::filesystem::path& path, const SavedVariablesLimits& limits,
                                   const ZestwickDbVisitor& use);

// The same read for a file whose content is `text` and whose name is
// `file_name` (the name the interpreter's messages show).
Result<Json> read_saved_variables_text(std::string_view text, const std::string& file_name,
                                       const SavedVariablesLimits& limits = {});
Result<std::string> read_saved_variables_text_json(std::string_view text, const std::string& file_name,
                                                   const SavedVariablesLimits& limits = {});

}  // namespace zw
