#pragma once
// The one JSON type and writer of the program.
//
// nlohmann::json keeps object members in a std::map, so every object comes out
// with its keys in byte-wise ascending order at every level. Integral floats
// keep their ".0", other floats are written as the shortest text that reads
// back to the same double, NaN and infinities become null, and bytes that are
// not valid UTF-8 are written as U+FFFD.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "common/result.hpp"

namespace zw {

using Json = nlohmann::json;

// Compact JSON text, keys byte-wise ascending.
std::string to_json_text(const Json& value);

// Parses JSON text; the failure is the parser's description.
Result<Json> parse_json(std::string_view text);

}  // namespace zw
