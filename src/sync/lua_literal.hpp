#pragma once
// JSON to a Lua 5.1 table-constructor expression, for the data addon the game
// loads. Only data can come out of it: strings are quoted with every byte that
// could end them escaped, keys are bare only when they are plain identifiers.
#include <string>
#include <string_view>
#include <vector>

#include "common/json.hpp"

namespace zw {

// Compact Lua text of `value`: null -> nil, numbers Lua reads back exactly,
// arrays and objects as constructors with object members in key order.
// Never fails; nesting is walked without recursion.
std::string to_lua_literal(const Json& value);

// True when `key` can be written bare: an ASCII identifier that is not one of
// the reserved words of Lua 5.1.
bool is_lua_identifier(std::string_view key);

// How many arrays and objects are nested at the deepest point of `value`
// (0 for a scalar). Walked without recursion.
std::size_t json_depth(const Json& value);

// The registers Lua 5.1 needs to build the constructor of `value`: its
// parser keeps up to 49 array elements of every open table in registers
// while it builds the next one, and refuses an expression needing more than
// 250 ("function or expression too complex"). Recursive: only for values
// whose json_depth is known to be small.
std::size_t lua51_registers(const Json& value);

// Lua 5.1 keeps at most 262 143 constants (strings and numbers, equal ones
// kept once) per function, and refuses a chunk with more ("constant table
// overflow").
inline constexpr std::size_t kLua51MaxConstants = 262'143;

// How many constants the constructor of `value` adds to its function at
// most: one per key, string and number, equal ones counted each time.
std::size_t lua51_constant_uses(const Json& value);

// The constants a function building all of `values` holds: their keys,
// strings and numbers, equal ones counted once.
std::size_t lua51_distinct_constants(const std::vector<const Json*>& values);

}  // namespace zw
