#include "wow/lua_to_json.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <lua5.4/lua.h>

#include "common/text.hpp"

namespace zw {
namespace {

// Rough in-memory sizes of the parts of a JSON value, for the size limit.
constexpr std::size_t kValueCost = sizeof(Json);
constexpr std::size_t kStringCost = sizeof(std::string);
constexpr std::size_t kMemberCost = 4 * sizeof(void*) + sizeof(std::string);
constexpr std::size_t kContainerCost = sizeof(Json) + 80;

std::string string_at(lua_State* L, int index) {
  std::size_t n = 0;
  const char* s = lua_tolstring(L, index, &n);
  std::string_view bytes(s, n);
  return is_valid_utf8(bytes) ? std::string(bytes) : lossy_utf8(bytes);
}

// The shortest decimal text that reads back to `value`, without an exponent.
std::string float_key_text(double value) {
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  char buffer[400];  // the largest double has 309 digits
  auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed).ptr;
  return std::string(buffer, end);
}

// The member name of the key at `index`, or none for a key that is dropped.
std::optional<std::string> key_text(lua_State* L, int index) {
  switch (lua_type(L, index)) {
    case LUA_TSTRING: return string_at(L, index);
    case LUA_TNUMBER:
      if (lua_isinteger(L, index)) return std::to_string(lua_tointeger(L, index));
      if (std::isnan(lua_tonumber(L, index))) return std::nullopt;
      return float_key_text(lua_tonumber(L, index));
    default: return std::nullopt;
  }
}

// True when the key at `index` is the number `expected`.
bool key_is(lua_State* L, int index, lua_Integer expected) {
  if (lua_type(L, index) != LUA_TNUMBER) return false;
  int exact = 0;
  lua_Integer k = lua_tointegerx(L, index, &exact);
  return exact && k == expected;
}

// One table being converted: array items while its keys are 1, 2, 3, ...,
// an object from the first key that breaks the run.
struct Frame {
  int index;           // absolute stack index of the table
  const void* table;   // its identity, for the cycle check
  bool sequence = true;
  std::vector<Json> items;
  Json object;
  std::string pending_key;  // member name of the table value being converted

  Json::object_t& members() { return object.get_ref<Json::object_t&>(); }

  void leave_sequence() {
    sequence = false;
    object = Json::object();
    for (std::size_t i = 0; i < items.size(); ++i) members().emplace(std::to_string(i + 1), std::move(items[i]));
    items = {};
  }

  // In traversal order, so the later of two equal names wins.
  void add(Json value) {
    if (sequence) {
      items.push_back(std::move(value));
    } else {
      members().insert_or_assign(std::move(pending_key), std::move(value));
    }
  }

  Json finish() {
    if (!sequence) return std::move(object);
    if (items.empty()) return Json::object();
    Json array = Json::array();
    array.get_ref<Json::array_t&>() = std::move(items);
    return array;
  }
};

class Converter {
 public:
  Converter(lua_State* L, const LuaToJsonLimits& limits)
      : L_(L), limits_(limits), used_(std::min(limits.already_used, limits.max_bytes)) {}

  Result<Json> convert(int index) {
    if (lua_type(L_, index) != LUA_TTABLE) return scalar(index);
    int base = lua_gettop(L_);
    auto result = convert_table(index);
    lua_settop(L_, base);
    return result;
  }

 private:
  bool charge(std::size_t bytes) {
    if (bytes > limits_.max_bytes - used_) return false;
    used_ += bytes;
    return true;
  }

  std::string too_large() const {
    return "table too large to convert to JSON (over " + std::to_string(limits_.max_bytes >> 20) + " MiB)";
  }

  Result<Json> scalar(int index) {
    if (!charge(kValueCost)) return fail(too_large());
    switch (lua_type(L_, index)) {
      case LUA_TBOOLEAN: return Json(lua_toboolean(L_, index) != 0);
      case LUA_TNUMBER: {
        if (lua_isinteger(L_, index)) return Json(static_cast<std::int64_t>(lua_tointeger(L_, index)));
        double d = lua_tonumber(L_, index);
        return std::isfinite(d) ? Json(d) : Json();
      }
      case LUA_TSTRING: {
        std::size_t n = 0;
        lua_tolstring(L_, index, &n);
        if (!charge(kStringCost + n)) return fail(too_large());
        return Json(string_at(L_, index));
      }
      default: return Json();
    }
  }

  // Starts converting the table on top of the stack.
  Status enter(std::vector<Frame>& path) {
    const void* table = lua_topointer(L_, -1);
    if (path.size() >= limits_.max_depth) {
      return fail("tables nested more than " + std::to_string(limits_.max_depth) + " levels deep");
    }
    for (const Frame& f : path) {
      if (f.table == table) return fail("a table contains itself");
    }
    // This level's table and key, plus room for the next pair.
    if (!lua_checkstack(L_, 4)) return fail("not enough memory");
    if (!charge(kContainerCost)) return fail(too_large());
    Frame frame{lua_gettop(L_), table};
    auto length = static_cast<std::size_t>(lua_rawlen(L_, -1));
    frame.items.reserve(std::min(length, limits_.max_bytes / kValueCost));
    path.push_back(std::move(frame));
    lua_pushnil(L_);  // the first key
    return {};
  }

  Result<Json> convert_table(int index) {
    std::vector<Frame> path;
    path.reserve(std::min<std::size_t>(limits_.max_depth, 64));
    lua_pushvalue(L_, index);
    if (auto s = enter(path); !s) return fail(s.error());
    for (;;) {
      Frame& f = path.back();
      if (!lua_next(L_, f.index)) {
        Json done = f.finish();
        lua_pop(L_, 1);  // the table
        path.pop_back();
        if (path.empty()) return done;
        path.back().add(std::move(done));
        continue;
      }
      // Stack: ... table key value
      if (f.sequence && !key_is(L_, -2, static_cast<lua_Integer>(f.items.size()) + 1)) f.leave_sequence();
      if (!f.sequence) {
        auto name = key_text(L_, -2);
        if (!name) {
          lua_pop(L_, 1);
          continue;
        }
        if (!charge(kMemberCost + name->size())) return fail(too_large());
        f.pending_key = std::move(*name);
      }
      if (lua_type(L_, -1) == LUA_TTABLE) {
        if (auto s = enter(path); !s) return fail(s.error());
        continue;
      }
      auto value = scalar(-1);
      if (!value) return value;
      lua_pop(L_, 1);
      f.add(std::move(*value));
    }
  }

  lua_State* L_;
  const LuaToJsonLimits& limits_;
  std::size_t used_;
};

}  // namespace

Result<Json> lua_to_json(lua_State* L, int index, const LuaToJsonLimits& limits) {
  return Converter(L, limits).convert(lua_absindex(L, index));
}

}  // namespace zw
