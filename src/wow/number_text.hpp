#pragma once
// Number texts shared by both SavedVariables readers, so both write the same
// bytes: integers in decimal, floats as the JSON library writes them, and
// float keys as plain decimal text.
#include <cstdint>
#include <string>

namespace zw {

void append_integer_text(std::string& out, std::int64_t value);

// The shortest text that reads back to the same double, an integral value
// keeping ".0"; NaN and infinities as null.
void append_float_text(std::string& out, double value);

// A float key's member name: the shortest decimal text that reads back to
// `value`, without an exponent ("inf" and "-inf" for the infinities).
std::string float_key_text(double value);

}  // namespace zw
