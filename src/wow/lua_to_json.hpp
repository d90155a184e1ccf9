#pragma once
// Converts an interpreter value to JSON: tables whose keys are met as 1..n in
// traversal order become arrays, every other table an object (integer and
// float keys as decimal text, boolean and table keys dropped, the later of two
// equal key texts winning); integers stay integers and floats floats; NaN,
// infinities, functions and other values become null; invalid UTF-8 becomes
// U+FFFD.
#include <cstddef>

#include "common/json.hpp"
#include "common/result.hpp"

struct lua_State;

namespace zw {

struct LuaToJsonLimits {
  std::size_t max_depth = 200;           // tables nested inside each other
  std::size_t max_bytes = 536'870'912;   // the JSON text and the pairs traversed, plus `already_used`
  std::size_t already_used = 0;          // bytes taken before the conversion (the interpreter's heap)
};

// Converts the value at `index` by the rules and limits of LuaJsonWriter
// (lua_json_writer.hpp) and reads the text back as a JSON value, for callers
// that work on values; the text is what the program sends on. The
// interpreter's stack is left as it was.
Result<Json> lua_to_json(lua_State* L, int index, const LuaToJsonLimits& limits = {});

}  // namespace zw
