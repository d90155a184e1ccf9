/*
 * Checks that JSON written as a Lua literal reads back in Lua 5.1 as the same value and runs no
 * code. For the random test, Generator makes values, zw::to_lua_literal writes them, and
 * load_in_lua51 passes them all to one Lua process that prints a canonical form of each. The
 * function canonical computes the same form straight from the JSON, and the two texts must match.
 * It therefore has to change together with the Lua script. Other tests pin exact output, the
 * choice of bare keys and behaviour at extreme depth.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>

#include "support/helpers.hpp"
#include "sync/lua_literal.hpp"

using zw::Json;

namespace {

// ---- The canonical form lua51_load_literals.lua prints, computed from JSON ----

std::string hex(const std::string& s) {
  std::string out;
  char buf[3];
  // Bytes are taken as unsigned, so 0xff prints as ff. As a negative char it would widen to eight
  // digits and be cut off by the buffer.
  for (unsigned char c : s) {
    std::snprintf(buf, sizeof buf, "%02x", c);
    out += buf;
  }
  return out;
}

// Positive and negative zero are made equal. Seventeen significant digits are enough to tell any
// two doubles apart.
std::string number(double x) {
  if (x == 0) return "n:0";
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", x);
  return std::string("n:") + buf;
}

std::string canonical(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null: return "nil";
    case Json::value_t::boolean: return v.get<bool>() ? "true" : "false";
    // Lua 5.1 numbers are doubles, so integers are rounded the same way here: 9007199254740993
    // becomes 9007199254740992.
    case Json::value_t::number_integer: return number(static_cast<double>(v.get<std::int64_t>()));
    case Json::value_t::number_unsigned: return number(static_cast<double>(v.get<std::uint64_t>()));
    case Json::value_t::number_float: return number(v.get<double>());
    case Json::value_t::string: return "s:" + hex(v.get<std::string>());
    default: break;
  }
  std::vector<std::string> entries;
  std::size_t i = 0;
  // The index also advances over nulls, so later elements keep their place: [null,1,null] gives
  // {n:2=n:1}.
  for (auto it = v.begin(); it != v.end(); ++it, ++i) {
    if (it->is_null()) continue;  // nil members and holes are absent in Lua
    std::string key = v.is_array() ? number(static_cast<double>(i + 1)) : "s:" + hex(it.key());
    entries.push_back(key + "=" + canonical(*it));
  }
  // Lua walks a table in no fixed order, so the entries are compared in the order of their text.
  std::sort(entries.begin(), entries.end());
  std::string out = "{";
  for (std::size_t k = 0; k < entries.size(); ++k) out += (k ? ";" : "") + entries[k];
  return out + "}";
}

// Loads every literal in one lua5.1 process; answers one line per literal.
std::vector<std::string> load_in_lua51(const std::vector<std::string>& literals) {
  zwtest::TempDir dir;
  std::string records;
  // Each literal is preceded by its length, because it can contain newlines and any other byte.
  // For {a = 1} the record is 7, a newline and then the seven bytes.
  for (const std::string& l : literals) records += std::to_string(l.size()) + "\n" + l;
  zwtest::write_file(dir / "literals", records);
  auto r = zwtest::run_process({"lua5.1", ZW_SOURCE_DIR "/tests/sync/lua51_load_literals.lua", (dir / "literals").string()});
  // A fatal assertion cannot be used in a function that returns a value, so the callers check the
  // number of lines before they index into it.
  EXPECT_EQ(r.exit_code, 0) << r.err;
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < r.out.size()) {
    std::size_t end = r.out.find('\n', start);
    // A last line without a newline is still taken.
    if (end == std::string::npos) end = r.out.size();
    lines.push_back(r.out.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// ---- Random JSON biased towards what could break out of a literal ----

class Generator {
 public:
  explicit Generator(unsigned seed) : rng_(seed) {}

  // Cases 6 and up are the containers. At depth 0 only the first six can be drawn, which ends the
  // recursion, so value(5) nests at most five tables.
  Json value(int depth) {
    switch (pick(depth > 0 ? 9 : 6)) {
      case 0: return nullptr;
      case 1: return pick(2) == 1;
      case 2: return integer();
      case 3: return real();
      case 4:
      case 5: return text();
      case 6:
      case 7: {
        Json a = Json::array();
        for (int n = pick(6); n > 0; --n) a.push_back(value(depth - 1));
        return a;
      }
      default: {
        Json o = Json::object();
        // A repeated key overwrites the earlier member, so the object can end up with fewer
        // members than were drawn.
        for (int n = pick(6); n > 0; --n) o[key()] = value(depth - 1);
        return o;
      }
    }
  }

 private:
  // The upper bound of the distribution is inclusive, hence n - 1; n must be at least 1.
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  Json integer() {
    // Includes the limits of both 64-bit types and 2^53 + 1, the first positive integer a double
    // cannot hold.
    static const Json edges[] = {0, -1, 1, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
                                 std::numeric_limits<std::uint64_t>::max(), 9007199254740993LL, -9007199254740993LL};
    if (pick(3) == 0) return edges[pick(std::size(edges))];
    return std::uniform_int_distribution<std::int64_t>(-1000000, 1000000)(rng_);
  }

  Json real() {
    static const double edges[] = {0.1, -0.0, 1e300, -1e-300, 5e-324, 1.7976931348623157e308, 2.0, 0.5, 1e21, 123456.789};
    if (pick(3) == 0) return edges[pick(std::size(edges))];
    // Any finite double, from random bits.
    for (;;) {
      // Random bits reach all magnitudes evenly, unlike a range of values. Infinities and NaN are
      // drawn again, as JSON has no form for them and NaN is written as nil.
      std::uint64_t bits = std::uniform_int_distribution<std::uint64_t>()(rng_);
      double d;
      std::memcpy(&d, &bits, sizeof d);
      if (std::isfinite(d)) return d;
    }
  }

  std::string text() {
    // Quotes, backslashes, brackets and comment marks could end a literal early when joined in
    // unlucky ways. Several pieces are not valid UTF-8, which must pass through unchanged.
    static const char* pieces[] = {"\"", "\\", "\\\"", "]]", "[[", "]=]", "--", "\n", "\r", "\r\n", "\t", "'",
                                   "\"..os.exit()..\"", "\"}, os.exit(1), {\"", "\\n", "\\0", "\\\\\"", "end",
                                   "\x7f", "\xc3\xa9", "\xff", "\xe2\x80\x94", "\xed\xa0\x80", "ok", " "};
    std::string s;
    for (int n = pick(6); n > 0; --n) {
      if (pick(3) == 0) {
        s += static_cast<char>(pick(256));  // any byte, NUL and control bytes included
      } else {
        s += pieces[pick(std::size(pieces))];
      }
    }
    return s;
  }

  std::string key() {
    // Mixes reserved words, plain names and texts that need brackets and quotes. One key in three
    // is random text instead.
    static const char* keys[] = {"a", "_x1", "goto", "end", "function", "nil", "true", "and", "1st", "a b", "",
                                 "_", "Ann-Realm", "items", "\xc3\xa9t\xc3\xa9", "x]", "k\"", "\\", "1", "0x10"};
    return pick(3) == 0 ? text() : keys[pick(std::size(keys))];
  }

  // Every draw comes from this one engine, so adding or removing a draw changes all later values
  // for the same seed.
  std::mt19937_64 rng_;
};

}  // namespace

TEST(LuaLiteral, WritesEachKindOfValue) {
  struct Case {
    Json value;
    const char* lua;
  } cases[] = {
      {Json::parse(R"({"b": [1, "x\"y"], "a b": null, "end": true})"), R"({["a b"] = nil,b = {1,"x\"y"},["end"] = true})"},
      {Json::parse(R"([1.5, -2, {}])"), "{1.5,-2,{}}"},
      {Json::parse(R"({"id":"a2","kind":"ASSIGNMENTS","payload":{"notes":"line1\nline2"}})"),
       R"({id = "a2",kind = "ASSIGNMENTS",payload = {notes = "line1\nline2"}})"},
      {Json::parse(R"({"function":1,"goto":2,"_x1":3,"1st":4,"a b":5,"":6,"nil":7,"Goto":8,"é":9,"a.b":10})"),
       R"({[""] = 6,["1st"] = 4,Goto = 8,_x1 = 3,["a b"] = 5,["a.b"] = 10,["function"] = 1,goto = 2,["nil"] = 7,["é"] = 9})"},
      {Json::parse(R"([null, 1, null])"), "{nil,1,nil}"},
      {Json::parse(R"([[], {}, [[]]])"), "{{},{},{{}}}"},
      {Json("tab\tlf\ncr\rquote\"back\\slash"), R"("tab\tlf\ncr\rquote\"back\\slash")"},
      {Json(std::string("nul\0bell\a\x1b vt\v ff\f \xe2\x80\x94 \xff", 24)), "\"nul\0bell\a\x1b vt\v ff\f \xe2\x80\x94 \xff\""},
      {Json(nullptr), "nil"},
      {Json(true), "true"},
      {Json(false), "false"},
      {Json(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
      {Json(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
      {Json(0.1), "0.1"},
      {Json(2.0), "2"},
      {Json(1e300), "1e+300"},
      {Json(std::nan("")), "nil"},
  };
  for (const auto& c : cases) {
    std::string expected = c.lua;
    // A C string stops at its first NUL, so this case needs its length: 24 bytes of text and two
    // quotes make 26.
    if (c.value.is_string() && c.value.get<std::string>().find('\0') != std::string::npos) expected = std::string(c.lua, 26);
    EXPECT_EQ(zw::to_lua_literal(c.value), expected) << c.value.dump();
  }
}

// The word goto is an ordinary name in Lua 5.1, and reserved words are case-sensitive, so END is
// allowed. The entry x with a newline catches a check that stops before the end of the text.
TEST(LuaLiteral, BareKeysAreExactlyTheLua51Identifiers) {
  for (const char* key : {"a", "_", "_x1", "goto", "Z9", "self", "items", "receivedAt", "END", "iF"}) {
    EXPECT_TRUE(zw::is_lua_identifier(key)) << key;
  }
  for (const char* key : {"", "1st", "a b", "a-b", "é", "and", "break", "do", "else", "elseif", "end", "false", "for",
                          "function", "if", "in", "local", "nil", "not", "or", "repeat", "return", "then", "true",
                          "until", "while", "x\n"}) {
    EXPECT_FALSE(zw::is_lua_identifier(key)) << key;
  }
}

// Random values, nasty strings and keys included, loaded by a real Lua 5.1:
// each literal must give back the same value and run nothing.
TEST(LuaLiteral, RandomValuesLoadBackInLua51AndRunNothing) {
  Generator gen(20260301);
  std::vector<Json> values;
  std::vector<std::string> literals;
  for (int i = 0; i < 3000; ++i) {
    values.push_back(gen.value(5));
    literals.push_back(zw::to_lua_literal(values.back()));
  }
  auto lines = load_in_lua51(literals);
  // Must be fatal, as the loop below indexes lines by the position of the value.
  ASSERT_EQ(lines.size(), values.size());
  int failures = 0;
  for (std::size_t i = 0; i < values.size() && failures < 5; ++i) {
    if (lines[i] != canonical(values[i])) {
      ++failures;
      // The random texts can be invalid UTF-8, on which a plain dump() throws; the replace handler
      // keeps the failure message printable.
      ADD_FAILURE() << "value " << values[i].dump(-1, ' ', false, Json::error_handler_t::replace) << "\nliteral "
                    << literals[i] << "\nlua gave " << lines[i];
    }
  }
}

TEST(LuaLiteral, TheLoaderCatchesCodeThatRuns) {
  // The check itself: literals that smuggle code in are reported.
  auto lines = load_in_lua51({"{os.exit(3)}", "(\"\"):rep(2)", "{1}, 2", "{1} x = 1", "{a = 1}"});
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "error ran code: global read os");
  EXPECT_EQ(lines[1], "error ran code: string method rep");
  EXPECT_EQ(lines[2], "error gave 2 values");
  EXPECT_TRUE(lines[3].starts_with("error load")) << lines[3];
  // The key a is the byte 61 in hex.
  EXPECT_EQ(lines[4], "{s:61=n:1}");
}

TEST(LuaLiteral, DeepNestingNeitherRecursesNorCrashes) {
  constexpr std::size_t kDepth = 200000;  // far past what a recursive walk survives
  std::string text(kDepth, '[');
  text += std::string(kDepth, ']');
  Json deep = Json::parse(text);
  EXPECT_EQ(zw::json_depth(deep), kDepth);
  std::string lua = zw::to_lua_literal(deep);
  EXPECT_EQ(lua.size(), 2 * kDepth);
  // The middle of the text: the last two opening braces and the first two closing ones.
  EXPECT_EQ(lua.substr(kDepth - 2, 4), "{{}}");
  EXPECT_EQ(zw::json_depth(Json(5)), 0u);
  // The outer array is level 1, the object level 2 and the array inside it level 3. The empty
  // array beside them reaches only 2.
  EXPECT_EQ(zw::json_depth(Json::parse(R"([1,{"a":[2]},[]])")), 3u);
}
