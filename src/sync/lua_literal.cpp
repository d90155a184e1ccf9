/*
 * Writes JSON values as Lua table constructors and measures them against the limits of Lua 5.1.
 * to_lua_literal, json_depth and the constant counts keep their own stack on the heap, so deep
 * nesting cannot exhaust the call stack. lua51_registers does recurse, so a caller has to check
 * json_depth first. The measures work on the JSON value itself and do not need the text to be
 * built.
 */
#include "sync/lua_literal.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <unordered_set>
#include <vector>

namespace zw {
namespace {

constexpr std::array<std::string_view, 21> kReservedWords = {
    "and",  "break", "do",  "else", "elseif", "end",    "false", "for",  "function", "if",   "in",
    "local", "nil",  "not", "or",   "repeat", "return", "then",  "true", "until",    "while"};

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// Bytes outside the five escaped ones are copied unchanged, so UTF-8 text passes through as it is.
void append_string(std::string& out, std::string_view text) {
  out += '"';
  for (char c : text) {
    switch (c) {
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      default: out += c;
    }
  }
  out += '"';
}

void append_number(std::string& out, const Json& value) {
  char buf[32];
  std::to_chars_result r{};
  // Tested before is_number_integer, which is also true for unsigned values; reading those as
  // int64_t would turn the largest ones negative.
  if (value.is_number_unsigned()) {
    r = std::to_chars(buf, buf + sizeof buf, value.get<std::uint64_t>());
  } else if (value.is_number_integer()) {
    r = std::to_chars(buf, buf + sizeof buf, value.get<std::int64_t>());
  } else {
    double d = value.get<double>();
    // Lua has no literal for these; they end as nil like null.
    if (!std::isfinite(d)) {
      out += "nil";
      return;
    }
    // The shortest text that reads back to the same double.
    r = std::to_chars(buf, buf + sizeof buf, d);
  }
  out.append(buf, r.ptr);
}

// Writes a scalar, or "{}" for an empty container; answers false for a
// non-empty container, whose "{" the caller writes before walking it.
bool append_leaf(std::string& out, const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded: out += "nil"; return true;
    case Json::value_t::boolean: out += value.get<bool>() ? "true" : "false"; return true;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: append_number(out, value); return true;
    case Json::value_t::string: append_string(out, value.get_ref<const std::string&>()); return true;
    case Json::value_t::binary: out += "nil"; return true;
    case Json::value_t::array:
    case Json::value_t::object:
      if (value.empty()) {
        out += "{}";
        return true;
      }
      return false;
  }
  return true;
}

// One container whose "{" is written but whose "}" is not, with the child to write next. It points
// into the caller's value, which must stay unchanged during the walk.
struct Frame {
  const Json* node;
  Json::const_iterator next;
};

}  // namespace

bool is_lua_identifier(std::string_view key) {
  if (key.empty() || !(is_ascii_letter(key[0]) || key[0] == '_')) return false;
  for (char c : key) {
    if (!is_ascii_letter(c) && !is_ascii_digit(c) && c != '_') return false;
  }
  // A reserved word would be a syntax error as a bare key, so `end` is written as ["end"].
  for (std::string_view word : kReservedWords) {
    if (key == word) return false;
  }
  return true;
}

// Each turn of the loop closes the innermost container or writes one child of it. The object with
// a = [1, true] and end = null becomes {a = {1,true},["end"] = nil}.
std::string to_lua_literal(const Json& value) {
  std::string out;
  std::vector<Frame> stack;
  const auto open = [&](const Json& v) {
    if (!append_leaf(out, v)) {
      out += '{';
      stack.push_back({&v, v.cbegin()});
    }
  };
  open(value);
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next == top.node->cend()) {
      out += '}';
      stack.pop_back();
      continue;
    }
    // The comma goes before each child but the first, so none is left before the closing brace.
    if (top.next != top.node->cbegin()) out += ',';
    if (top.node->is_object()) {
      const std::string& key = top.next.key();
      if (is_lua_identifier(key)) {
        out += key;
      } else {
        out += '[';
        append_string(out, key);
        out += ']';
      }
      out += " = ";
    }
    const Json& child = *top.next;
    // Advanced before open, because pushing a frame may move the stack and leave `top` dangling.
    // `child` stays valid, since it lies in the JSON value.
    ++top.next;
    open(child);  // may grow the stack; `top` is not used after this
  }
  return out;
}

// Takes the most demanding child, not the sum, since registers are free again once a child is
// built. For [[1,2],[3]], the first child needs 3 and gives 1 + 0 + 3 = 4; the second needs 2 with
// one element pending and gives 1 + 1 + 2 = 4; the answer is 4.
std::size_t lua51_registers(const Json& value) {
  constexpr std::size_t kFieldsPerFlush = 50;  // Lua 5.1's LFIELDS_PER_FLUSH
  if (!value.is_structured() || value.empty()) return 1;
  std::size_t need = 1;
  std::size_t index = 0;
  for (const Json& child : value) {
    // The table's own register, then the array elements still pending, or
    // a register for a key that is not a small constant.
    std::size_t held = value.is_array() ? index % kFieldsPerFlush : 1;
    // The pending count starts again after 50 elements, so a flat array of scalars needs at most 1
    // + 49 + 1 = 51 registers, however long it is.
    need = std::max(need, 1 + held + lua51_registers(child));
    ++index;
  }
  return need;
}

namespace {

// Calls `visit` with every value below `value`, `value` included, and
// `key` with every object key; walked without recursion.
template <class Visit, class Key>
void walk(const Json& value, Visit visit, Key key) {
  // The child pushed last is visited first, so the order differs from the document's. That suits
  // callers that count or collect.
  std::vector<const Json*> pending{&value};
  while (!pending.empty()) {
    const Json* node = pending.back();
    pending.pop_back();
    visit(*node);
    if (node->is_object()) {
      for (auto it = node->cbegin(); it != node->cend(); ++it) {
        key(it.key());
        pending.push_back(&*it);
      }
    } else if (node->is_array()) {
      for (const Json& child : *node) pending.push_back(&child);
    }
  }
}

}  // namespace

// An object with a = "a" and b = [1, 1] gives 5: two keys, one string and two numbers.
// lua51_distinct_constants gives 3 for it. Booleans and null add nothing.
std::size_t lua51_constant_uses(const Json& value) {
  std::size_t uses = 0;
  walk(
      value, [&](const Json& v) { uses += v.is_string() || v.is_number() ? 1 : 0; },
      [&](const std::string&) { ++uses; });
  return uses;
}

std::size_t lua51_distinct_constants(const std::vector<const Json*>& values) {
  // The views refer to text inside `values`, so nothing is copied; the pointers must not be null.
  // Keys and string values share this set because equal text is one constant in either role.
  std::unordered_set<std::string_view> strings;
  std::unordered_set<double> numbers;
  for (const Json* value : values) {
    walk(
        *value,
        [&](const Json& v) {
          if (v.is_string()) strings.insert(v.get_ref<const std::string&>());
          // Compared as doubles, the number type of Lua 5.1, so 1 and 1.0 count once.
          if (v.is_number()) numbers.insert(v.get<double>());
        },
        [&](const std::string& key) { strings.insert(key); });
  }
  return strings.size() + numbers.size();
}

// Each pending entry carries the number of containers around it. For [1,[2]], the outer array at 0
// gives 1 and the inner one at 1 gives 2. An empty container counts as a level as well.
std::size_t json_depth(const Json& value) {
  std::size_t deepest = 0;
  std::vector<std::pair<const Json*, std::size_t>> pending{{&value, 0}};
  while (!pending.empty()) {
    auto [node, depth] = pending.back();
    pending.pop_back();
    if (!node->is_structured()) continue;
    deepest = std::max(deepest, depth + 1);
    for (const Json& child : *node) pending.emplace_back(&child, depth + 1);
  }
  return deepest;
}

}  // namespace zw
