#include "wow/lua_json_writer.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <lua5.4/lua.h>

#include "common/text.hpp"
#include "wow/number_text.hpp"

namespace zw {
namespace {

// Every pair traversed counts this much against the size limit, so a table
// shared many times costs its traversal even where it writes little (keys
// that are dropped, for instance).
constexpr std::size_t kPairCost = 16;

std::string_view string_at(lua_State* L, int index) {
  std::size_t n = 0;
  const char* s = lua_tolstring(L, index, &n);
  return {s, n};
}

// True when the key at `index` is the number `expected`.
bool key_is(lua_State* L, int index, lua_Integer expected) {
  if (lua_type(L, index) != LUA_TNUMBER) return false;
  int exact = 0;
  lua_Integer k = lua_tointegerx(L, index, &exact);
  return exact && k == expected;
}

// Whether any of the eight bytes of `word` is below 0x20, '"' or '\\'.
bool needs_escape(std::uint64_t word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  auto zero_byte = [](std::uint64_t x) { return (x - kOnes) & ~x & kHigh; };
  const std::uint64_t below_space = (word - kOnes * 0x20) & ~word & kHigh;
  return (below_space | zero_byte(word ^ (kOnes * '"')) | zero_byte(word ^ (kOnes * '\\'))) != 0;
}

// The first byte at or after `i` that needs an escape, or the size.
std::size_t next_escape(std::string_view text, std::size_t i) {
  for (std::uint64_t word; i + 8 <= text.size(); i += 8) {
    std::memcpy(&word, text.data() + i, 8);
    if (needs_escape(word)) break;
  }
  for (; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == '"' || c == '\\') return i;
  }
  return text.size();
}

// `text` (valid UTF-8) as a JSON string: quotes, backslashes and control
// characters escaped as the JSON library escapes them.
void append_escaped(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::size_t i = next_escape(text, 0);
  if (i == text.size()) {
    // Most strings need no escape: one copy.
    const std::size_t at = out.size();
    out.resize(at + text.size() + 2);
    char* d = out.data() + at;
    d[0] = '"';
    std::memcpy(d + 1, text.data(), text.size());
    d[text.size() + 1] = '"';
    return;
  }
  out += '"';
  std::size_t run = 0;
  for (; i < text.size(); i = next_escape(text, i + 1)) {
    auto c = static_cast<unsigned char>(text[i]);
    out.append(text.data() + run, i - run);
    run = i + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    }
  }
  out.append(text.data() + run, text.size() - run);
  out += '"';
}

std::string too_large(std::size_t max_bytes) {
  return "table too large to convert to JSON (over " + std::to_string(max_bytes >> 20) + " MiB)";
}

}  // namespace

bool lua_table_is_array(lua_State* L, int index) {
  index = lua_absindex(L, index);
  // A length of 0 means t[1] is nil: no traversal can start with key 1.
  if (lua_rawlen(L, index) == 0) return false;
  lua_Integer expected = 1;
  lua_pushnil(L);
  while (lua_next(L, index)) {
    lua_pop(L, 1);
    if (!key_is(L, -1, expected)) {
      lua_pop(L, 1);
      return false;
    }
    ++expected;
  }
  return expected > 1;
}

std::optional<std::string> lua_key_text(lua_State* L, int index) {
  switch (lua_type(L, index)) {
    case LUA_TSTRING: {
      std::string_view bytes = string_at(L, index);
      return is_valid_utf8(bytes) ? std::string(bytes) : lossy_utf8(bytes);
    }
    case LUA_TNUMBER:
      if (lua_isinteger(L, index)) return std::to_string(lua_tointeger(L, index));
      if (std::isnan(lua_tonumber(L, index))) return std::nullopt;
      return float_key_text(lua_tonumber(L, index));
    default: return std::nullopt;
  }
}

void append_json_string(std::string& out, std::string_view bytes) {
  if (is_valid_utf8(bytes)) return append_escaped(out, bytes);
  append_escaped(out, lossy_utf8(bytes));
}

void append_json_utf8(std::string& out, std::string_view utf8) { append_escaped(out, utf8); }

LuaJsonWriter::LuaJsonWriter(lua_State* L, const LuaToJsonLimits& limits)
    : L_(L), limits_(limits), used_(std::min(limits.already_used, limits.max_bytes)) {}

bool LuaJsonWriter::charge(std::size_t bytes) {
  if (bytes > limits_.max_bytes - used_) return false;
  used_ += bytes;
  return true;
}

void LuaJsonWriter::write_scalar(int index, std::string& out) {
  switch (lua_type(L_, index)) {
    case LUA_TBOOLEAN: out += lua_toboolean(L_, index) ? "true" : "false"; break;
    case LUA_TNUMBER:
      if (lua_isinteger(L_, index)) {
        append_integer_text(out, lua_tointeger(L_, index));
      } else {
        append_float_text(out, lua_tonumber(L_, index));
      }
      break;
    case LUA_TSTRING: append_json_string(out, string_at(L_, index)); break;
    default: out += "null";
  }
}

void LuaJsonWriter::write_member_value(const Member& m, std::string& out) {
  switch (m.type) {
    case LUA_TBOOLEAN: out += m.i ? "true" : "false"; break;
    case LUA_TNUMBER:
      if (m.integer) {
        append_integer_text(out, m.i);
      } else {
        append_float_text(out, m.d);
      }
      break;
    case LUA_TSTRING: append_json_string(out, m.text); break;
    default: out += "null";
  }
}

// Reads the pairs of an object's table in traversal order, holds its table
// values on the stack, and orders the members by name. Of two equal names a
// string key wins over a number key (traversal order of the hash part varies
// from one interpreter to the next, so it cannot decide); of two number keys
// with the same text, the later.
Status LuaJsonWriter::collect_members(Frame& frame) {
  frame.first = members_.size();
  lua_pushnil(L_);
  while (lua_next(L_, frame.table)) {
    if (!charge(kPairCost)) return fail(too_large(limits_.max_bytes));
    auto name = lua_key_text(L_, -2);
    if (!name) {
      lua_pop(L_, 1);
      continue;
    }
    if (!charge(name->size())) return fail(too_large(limits_.max_bytes));
    Member m{std::move(*name)};
    m.text_key = lua_type(L_, -2) == LUA_TSTRING;
    m.type = lua_type(L_, -1);
    switch (m.type) {
      case LUA_TTABLE:
        // Kept below the key, which the traversal needs on top.
        if (!lua_checkstack(L_, 4)) return fail("not enough memory");
        lua_insert(L_, -2);
        m.slot = lua_gettop(L_) - 1;
        break;
      case LUA_TBOOLEAN: m.i = lua_toboolean(L_, -1); break;
      case LUA_TNUMBER:
        m.integer = lua_isinteger(L_, -1);
        if (m.integer) {
          m.i = lua_tointeger(L_, -1);
        } else {
          m.d = lua_tonumber(L_, -1);
        }
        break;
      case LUA_TSTRING: m.text = string_at(L_, -1); break;
      default: break;
    }
    if (m.type != LUA_TTABLE) lua_pop(L_, 1);
    members_.push_back(std::move(m));
  }
  auto begin = members_.begin() + static_cast<std::ptrdiff_t>(frame.first);
  std::stable_sort(begin, members_.end(), [](const Member& a, const Member& b) {
    return a.name != b.name ? a.name < b.name : (!a.text_key && b.text_key);
  });
  // Of equal names the last one in this order wins.
  auto kept = begin;
  for (auto it = begin; it != members_.end(); ++it) {
    if (std::next(it) != members_.end() && std::next(it)->name == it->name) continue;
    if (kept != it) *kept = std::move(*it);
    ++kept;
  }
  members_.erase(kept, members_.end());
  frame.next = frame.first;
  frame.end = members_.size();
  return {};
}

Status LuaJsonWriter::enter(int table, int restore_top, std::string& out) {
  const void* id = lua_topointer(L_, table);
  if (path_.size() >= limits_.max_depth) {
    return fail("tables nested more than " + std::to_string(limits_.max_depth) + " levels deep");
  }
  if (std::find(path_.begin(), path_.end(), id) != path_.end()) return fail("a table contains itself");
  // The traversal's key and value, plus room for the next level.
  if (!lua_checkstack(L_, 6)) return fail("not enough memory");
  Frame frame{table, lua_table_is_array(L_, table), restore_top};
  path_.push_back(id);
  if (frame.array) {
    out += '[';
    lua_pushnil(L_);  // the first key
  } else {
    out += '{';
    if (auto s = collect_members(frame); !s) return s;
  }
  frames_.push_back(frame);
  return {};
}

Status LuaJsonWriter::append(int index, std::string& out, std::span<const void* const> outer) {
  index = lua_absindex(L_, index);
  std::size_t mark = out.size();
  const auto charge_written = [&] {
    bool ok = charge(out.size() - mark);
    mark = out.size();
    return ok;
  };
  if (lua_type(L_, index) != LUA_TTABLE) {
    write_scalar(index, out);
    return charge_written() ? Status{} : fail(too_large(limits_.max_bytes));
  }
  const int base = lua_gettop(L_);
  path_.assign(outer.begin(), outer.end());
  frames_.clear();
  members_.clear();
  Status status = enter(index, base, out);
  while (status && !frames_.empty()) {
    if (!charge_written()) {
      status = fail(too_large(limits_.max_bytes));
      break;
    }
    Frame& f = frames_.back();
    if (f.array) {
      // Stack: ... table key
      if (!lua_next(L_, f.table)) {
        out += ']';
      } else {
        if (!charge(kPairCost)) {
          status = fail(too_large(limits_.max_bytes));
          break;
        }
        if (f.count++ > 0) out += ',';
        if (lua_type(L_, -1) == LUA_TTABLE) {
          int top = lua_gettop(L_);
          status = enter(top, top - 1, out);
        } else {
          write_scalar(-1, out);
          lua_pop(L_, 1);
        }
        continue;
      }
    } else if (f.next != f.end) {
      const Member& m = members_[f.next];
      if (f.next++ > f.first) out += ',';
      append_escaped(out, m.name);
      out += ':';
      if (m.slot) {
        status = enter(m.slot, lua_gettop(L_), out);
      } else {
        write_member_value(m, out);
      }
      continue;
    } else {
      out += '}';
    }
    // This table is written: drop what it held.
    lua_settop(L_, f.restore_top);
    if (!f.array) members_.resize(f.first);
    frames_.pop_back();
    path_.pop_back();
  }
  if (status && !charge_written()) status = fail(too_large(limits_.max_bytes));
  lua_settop(L_, base);
  frames_.clear();
  members_.clear();
  return status;
}

}  // namespace zw
