#pragma once
// The one conversion of interpreter values to JSON, written as compact text
// straight from the interpreter's tables with no tree in between.
//
// Rules: a table whose keys are met as 1..n in traversal order is an array,
// every other table an object (integer and float keys as decimal text,
// boolean and table keys dropped, the later of two equal key texts winning,
// keys in byte-wise ascending order); integers stay integers and floats
// floats (shortest text that reads back, an integral float keeping ".0");
// NaN, infinities, functions and other values become null; invalid UTF-8
// becomes U+FFFD.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.hpp"
#include "wow/lua_to_json.hpp"

struct lua_State;

namespace zw {

class LuaJsonWriter {
 public:
  // `limits.already_used` (the interpreter's heap) counts against
  // `limits.max_bytes` from the start; every text this writer appends, and
  // every pair it traverses, counts after it.
  LuaJsonWriter(lua_State* L, const LuaToJsonLimits& limits);

  // Appends the JSON text of the value at `index` to `out`. `outer` lists the
  // tables the value sits in, outermost first: they count for the depth limit
  // and the cycle check as if the conversion had started at the outermost.
  // Never calls into the interpreter (no metamethods run), never allocates in
  // its heap and never recurses on the C stack; the interpreter's stack is
  // left as it was. Fails with a plain explanation for a table that contains
  // itself, tables nested deeper than `max_depth` or more than `max_bytes`
  // in all; `out` then holds a partial text.
  Status append(int index, std::string& out, std::span<const void* const> outer = {});

 private:
  // One member of an object: its name, and its value either held on the
  // interpreter's stack (a table) or read already (a scalar).
  struct Member {
    std::string name;
    bool text_key = false;  // named by a string key, not a number
    int slot = 0;  // stack slot of a table value
    int type = 0;  // the value's interpreter type
    bool integer = false;
    std::int64_t i = 0;     // an integer, or a boolean as 0 or 1
    double d = 0;           // a float
    std::string_view text;  // a string, inside the interpreter's heap
  };

  // One table being written.
  struct Frame {
    int table;                                 // its stack slot
    bool array;                                // written as an array, else as an object
    int restore_top;                           // the stack's top once it is written
    std::int64_t count = 0;                    // array: elements written
    std::size_t first = 0, next = 0, end = 0;  // object: its members in members_
  };

  bool charge(std::size_t bytes);
  Status enter(int table, int restore_top, std::string& out);
  Status collect_members(Frame& frame);
  void write_member_value(const Member& member, std::string& out);
  void write_scalar(int index, std::string& out);

  lua_State* L_;
  const LuaToJsonLimits& limits_;
  std::size_t used_;
  std::vector<const void*> path_;  // the tables being written, outermost first
  std::vector<Frame> frames_;
  std::vector<Member> members_;  // the members of every object frame, innermost last
};

// True when the table at `index` converts to an array: it has at least one
// pair and its keys are met as 1, 2, ..., n in traversal order.
bool lua_table_is_array(lua_State* L, int index);

// The member name the key at `index` converts to, or none for a dropped key.
std::optional<std::string> lua_key_text(lua_State* L, int index);

// Appends `bytes` as a JSON string (invalid UTF-8 replaced by U+FFFD).
void append_json_string(std::string& out, std::string_view bytes);

// The same for bytes already known to be valid UTF-8.
void append_json_utf8(std::string& out, std::string_view utf8);

}  // namespace zw
