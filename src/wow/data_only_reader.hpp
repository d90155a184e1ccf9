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
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.hpp"
#include "wow/json_pieces.hpp"
#include "wow/saved_variables.hpp"
#include "wow/utf8_pieces.hpp"

namespace zw {

// The file's text from its start, each time it is called (a large file may
// be read twice), or none when it cannot be opened.
using TextOpener = std::function<std::optional<Utf8Pieces>()>;

// ZestwickDB's JSON text, or the failure the interpreter path gives (only
// "ZestwickDB missing: ..."), or none when the interpreter must read the
// text: outside plain data, not UTF-8, or a failed read. The text is read
// piece by piece and never held whole; `size_hint` is its size if known.
std::optional<Result<JsonPieces>> read_data_only(const TextOpener& open, std::size_t size_hint,
                                                 const SavedVariablesLimits& limits);

// The same for text in memory, handed to the reader `piece_size` bytes at a time.
std::optional<Result<std::string>> read_data_only_json(std::string_view text, const SavedVariablesLimits& limits,
                                                       std::size_t piece_size = 4096);

}  // namespace zw
