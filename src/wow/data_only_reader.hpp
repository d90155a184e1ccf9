#pragma once
// The SavedVariables reader for files that are plain data: global
// assignments of table constructors, strings, numbers, booleans and nil, as
// the game writes them. It goes from the text straight to the JSON text the
// interpreter path writes, byte for byte, without running the file.
//
// It answers only where it is sure the interpreter path would give the same
// result: anything outside plain data (calls, operators, variables, locals),
// a table whose result would depend on the interpreter's internal layout,
// nesting the interpreter's parser might refuse, or a file that might come
// near the memory, time or depth limits, is answered with none, and the
// caller reads the file in the interpreter instead.
#include <optional>
#include <string>
#include <string_view>

#include "common/result.hpp"
#include "wow/saved_variables.hpp"

namespace zw {

// ZestwickDB's JSON text, or the failure the interpreter path gives (only
// "ZestwickDB missing: ..."), or none when the interpreter must read `text`.
std::optional<Result<std::string>> read_data_only_json(std::string_view text, const SavedVariablesLimits& limits);

}  // namespace zw
