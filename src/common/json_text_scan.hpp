#pragma once
// Parsing with a depth limit, and the check of JSON text before it is
// parsed: its nesting depth, and the two things the JSON grammar allows that
// the parser refuses (numbers too large for a double, and \u escapes of lone
// surrogates).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "common/json.hpp"
#include "common/result.hpp"

namespace zw {

// Arrays and objects nested inside each other at most this deep are what
// the program keeps and copies as a whole (copying and writing recurse).
inline constexpr std::size_t kMaxJsonDepth = 512;

// parse_json for text whose value is kept and copied: text nested deeper
// than `max_depth` fails ("JSON nested more than 512 levels deep").
Result<Json> parse_json_within(std::string_view text, std::size_t max_depth = kMaxJsonDepth);

// Fails when arrays and objects nest deeper than `max_depth`. Otherwise answers
// the text to parse in place of `text`, or nothing when `text` can be parsed as
// it is: a number too large for a double becomes the largest double of its
// sign, and a \u escape of a surrogate that is not half of a pair becomes
// \uFFFD. Text that is not JSON is passed on for the parser to describe.
Result<std::optional<std::string>> prepare_json_text(std::string_view text, std::size_t max_depth);

}  // namespace zw
