#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <thread>
#include <vector>

#include <lua5.4/lauxlib.h>
#include <lua5.4/lua.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#else
#include <windows.h>

#include "common/windows_error.hpp"
#endif

#include "common/json.hpp"
#include "common/text.hpp"
#include "support/helpers.hpp"
#include "wow/saved_variables.hpp"

using zw::Json;
using zw::SavedVariablesLimits;
namespace fs = std::filesystem;

namespace {

// Limits small enough that every bound is reached in a few milliseconds:
// 16 MiB of memory, about 20 million instructions.
constexpr SavedVariablesLimits kSmall{.memory_bytes = 16 << 20, .budget_hook_calls = 200, .max_depth = 200};

zw::Result<Json> run(const std::string& text, const SavedVariablesLimits& limits = kSmall) {
  return zw::read_saved_variables_text(text, "Zestwick.lua", limits);
}

std::string json_or_error(const zw::Result<Json>& r) { return r ? zw::to_json_text(*r) : "error: " + r.error(); }

struct ConversionCase {
  const char* source;
  const char* json;
};

// Every conversion case runs through the interpreter alone and with the
// data-only reader first: both must give the same text.
class SavedVariablesConversion : public ::testing::TestWithParam<bool> {
 protected:
  zw::Result<Json> run(const std::string& text) const {
    SavedVariablesLimits limits = kSmall;
    limits.data_only_first = GetParam();
    return zw::read_saved_variables_text(text, "Zestwick.lua", limits);
  }
};

INSTANTIATE_TEST_SUITE_P(BothReaders, SavedVariablesConversion, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "DataOnlyFirst" : "InterpreterOnly"; });

TEST_P(SavedVariablesConversion, LuaValuesBecomeJson) {
  const ConversionCase cases[] = {
      {"ZestwickDB = {}", "{}"},
      {R"(ZestwickDB = { characters = { ["Ann-Realm"] = { level = 60 } }, schemaVersion = 2 })",
       R"({"characters":{"Ann-Realm":{"level":60}},"schemaVersion":2})"},
      {R"(ZestwickDB = { list = { "a", "b", "c" } })", R"({"list":["a","b","c"]})"},
      {R"(ZestwickDB = { [1] = "a", [3] = "c" })", R"({"1":"a","3":"c"})"},
      {R"(ZestwickDB = { list = { "a", nil, "c" } })", R"({"list":{"1":"a","3":"c"}})"},
      {R"(ZestwickDB = { "a", x = 1 })", R"({"1":"a","x":1})"},
      {"ZestwickDB = { empty = {}, nested = { {} } }", R"({"empty":{},"nested":[{}]})"},
      // Numbers keep their subtype; NaN and infinities have no JSON form.
      {"ZestwickDB = { a = 1.5, b = 3.0, c = 0/0, d = 1/0, e = -1/0, f = -0.25 }",
       R"({"a":1.5,"b":3.0,"c":null,"d":null,"e":null,"f":-0.25})"},
      {"ZestwickDB = { max = 9223372036854775807, min = -9223372036854775807 - 1, big = 2^63 }",
       R"({"big":9.223372036854776e+18,"max":9223372036854775807,"min":-9223372036854775808})"},
      {"ZestwickDB = { 1.0, 2 }", "[1.0,2]"},
      // Keys: numbers as decimal text without exponent, others dropped.
      {"ZestwickDB = { [-3] = 1, [12] = 2, [1.5] = 3, [0.1] = 4, [1e-7] = 5 }",
       R"({"-3":1,"0.0000001":5,"0.1":4,"1.5":3,"12":2})"},
      {"ZestwickDB = { [1e20] = 1, [1/0] = 2, [-1/0] = 3, [2^53] = 4 }",
       R"({"-inf":3,"100000000000000000000":1,"9007199254740992":4,"inf":2})"},
      {"ZestwickDB = { [{}] = 1, [true] = 2, [false] = 3, [print] = 4, kept = 5 }", R"({"kept":5})"},
      {"ZestwickDB = { [{}] = 1 }", "{}"},
      {"ZestwickDB = { [true] = 1, [2] = 2 }", R"({"2":2})"},
      // Of a number key and a string key with the same text, the string key
      // wins, wherever each sits in the table.
      {R"(local t = { "int" } t["1"] = "text" ZestwickDB = t)", R"({"1":"text"})"},
      {R"(ZestwickDB = { ["1"] = "text", [1] = "int", ["2"] = "b", [2] = "B", x = 0 })", R"({"1":"text","2":"b","x":0})"},
      // Functions and other values without a JSON form become null.
      {"ZestwickDB = { f = function() end, p = print, n = 1 }", R"({"f":null,"n":1,"p":null})"},
      {"ZestwickDB = { function() end }", "[null]"},
      // Text: bytes that are not UTF-8 become U+FFFD, in values and keys alike.
      {R"(ZestwickDB = { s = "caf\195\169", bad = "a\255b", ["k\254"] = 1 })",
       "{\"bad\":\"a\xEF\xBF\xBD" "b\",\"k\xEF\xBF\xBD\":1,\"s\":\"caf\xC3\xA9\"}"},
      // Keys come out in byte order, not in the file's order.
      {R"(ZestwickDB = { b = 1, a = 2, B = 3, _ = 4, ["10"] = 5, ["9"] = 6 })",
       R"({"10":5,"9":6,"B":3,"_":4,"a":2,"b":1})"},
      // Only ZestwickDB is read; other globals and a table shared (not cyclic) are fine.
      {"Other = { 1 } ZestwickDB = { x = 1 } AlsoOther = 2", R"({"x":1})"},
      {"local shared = { 1, 2 } ZestwickDB = { a = shared, b = shared }", R"({"a":[1,2],"b":[1,2]})"},
      // The game's own layout: ["key"] = value lines and positional entries with -- [n].
      {"\nZestwickDB = {\n\t[\"raids\"] = {\n\t\t{\n\t\t\t[\"at\"] = 1717268700,\n\t\t\t[\"online\"] = true,\n"
       "\t\t}, -- [1]\n\t\t{\n\t\t\t[\"at\"] = 1717182300,\n\t\t\t[\"zone\"] = \"Molten Core\",\n\t\t}, -- [2]\n"
       "\t},\n\t[\"professions\"] = {\n\t\t\"Alchemy\", -- [1]\n\t\t\"Herbalism\", -- [2]\n\t},\n}\n",
       R"({"professions":["Alchemy","Herbalism"],"raids":[{"at":1717268700,"online":true},)"
       R"({"at":1717182300,"zone":"Molten Core"}]})"},
      // A metamethod of the globals table may provide ZestwickDB.
      {"setmetatable(_G, { __index = function(_, k) return { asked = k } end })", R"({"asked":"ZestwickDB"})"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(json_or_error(run(c.source)), c.json) << c.source;
  }
}

struct FailureCase {
  const char* source;
  const char* prefix;
  const char* detail;  // part of the text after the prefix
};

// Reads each case in a child process of its own, all bounded in time, so a
// read that hangs fails fast; each must fail with its prefix and detail.
void expect_failures(std::span<const FailureCase> cases) {
  std::vector<std::function<std::string()>> reads;
  for (const auto& c : cases) reads.push_back([&c] { return json_or_error(run(c.source)); });
  auto answers = zwtest::in_child_processes(reads, std::chrono::seconds(60));
  for (std::size_t i = 0; i < answers.size(); ++i) {
    const auto& c = cases[i];
    const std::string expected_start = std::string("error: ") + c.prefix;
    EXPECT_TRUE(answers[i].starts_with(expected_start)) << c.source << " gave " << answers[i];
    EXPECT_NE(answers[i].find(c.detail), std::string::npos) << c.source << ": " << answers[i];
  }
}

TEST(SavedVariablesFailures, EachFailureHasItsPrefix) {
  const FailureCase cases[] = {
      {"ZestwickDB = {", "lua parse failed: ", "Zestwick.lua:1:"},
      {"ZestwickDB = { a = 1 } }", "lua parse failed: ", "unexpected symbol near '}'"},
      {R"(ZestwickDB = { s = string.format("%d", 1) })", "lua parse failed: ", "global 'string'"},
      {"ZestwickDB = { n = math.floor(1.5) }", "lua parse failed: ", "global 'math'"},
      {R"(os.execute("true"))", "lua parse failed: ", "global 'os'"},
      {R"(error("broken"))", "lua parse failed: ", "broken"},
      {"error({})", "lua parse failed: ", "(error object is a table value)"},
      {"error(42)", "lua parse failed: ", "42"},
      {"", "ZestwickDB missing: ", "expected a table, found nil"},
      {"Other = {}", "ZestwickDB missing: ", "found nil"},
      {R"(ZestwickDB = "text")", "ZestwickDB missing: ", "expected a table, found string"},
      {"ZestwickDB = 7", "ZestwickDB missing: ", "found number"},
      {"setmetatable(_G, { __index = function() error('lookup broke') end })", "lua parse failed: ", "lookup broke"},
  };
  expect_failures(cases);
}

TEST(SavedVariablesFailures, LongErrorTextsAreCutOnACharacterBoundary) {
  for (const char* unit : {"x", "\xC3\xA9", "\xE2\x82\xAC"}) {
    auto r = run("local s = '" + std::string(unit) + "' for i = 1, 20 do s = s .. s end error(s)");
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().starts_with("lua parse failed: ")) << unit;
    EXPECT_LE(r.error().size(), 500u) << unit;
    EXPECT_TRUE(r.error().ends_with("\xE2\x80\xA6")) << unit;
    EXPECT_TRUE(zw::is_valid_utf8(r.error())) << unit;
    EXPECT_EQ(zw::lossy_utf8(r.error()), r.error()) << unit;
  }
}

TEST(SavedVariablesFailures, TextThatIsNotUtf8IsAReadFailure) {
  for (std::string text : {std::string("ZestwickDB = { s = \"\xFF\" }"), std::string("ZestwickDB = {}\n\xC3")}) {
    auto r = run(text);
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().starts_with("read failed: ")) << r.error();
  }
}

TEST(SavedVariablesFailures, MemoryLimitThatCannotBeInstalled) {
  auto r = run("ZestwickDB = {}", {.memory_bytes = 1024, .budget_hook_calls = 20, .max_depth = 200});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "lua setup failed: not enough memory");
}

// Hostile files: each is stopped by a bound (budget, memory, depth, size),
// none may be caught and carried on from inside the file. Each is read in a
// child process of its own with a deadline, so a bound that no longer holds
// fails at once with the file that broke it instead of hanging the suite.
TEST(SavedVariablesBounds, HostileFilesFailWithinTheirBound) {
  const FailureCase cases[] = {
      {"while true do end", "lua parse failed: ", "SavedVariables file took too long to read"},
      {"local function f() return f() end f()", "lua parse failed: ", "took too long"},
      {"while true do pcall(function() while true do end end) end", "lua parse failed: ", "took too long"},
      {"while true do xpcall(function() while true do end end, function(e) return e end) end",
       "lua parse failed: ", "took too long"},
      {"while true do load(function() while true do end end) end", "lua parse failed: ", "took too long"},
      {"while true do pcall(error, 'again') end", "lua parse failed: ", "took too long"},
      {"setmetatable(_G, { __index = function() while true do end end })", "lua parse failed: ", "took too long"},
      // Copying and collecting cost time without running many instructions.
      {"local s = 'x' for i = 1, 20 do s = s .. s end while true do local t = s .. s end", "lua parse failed: ",
       "took too long"},
      {"local t = {} for i = 1, 100000 do t[i] = {} end while true do collectgarbage() end", "lua parse failed: ",
       "took too long"},
      // Memory: doubling, filling, and filling again after catching the failure.
      {"local s = 'x' while true do s = s .. s end", "lua parse failed: ", "not enough memory"},
      {"local t = {} local i = 0 while true do i = i + 1 t[i] = {} end", "lua parse failed: ", "not enough memory"},
      {"local keep = {} while true do pcall(function() local s = 'x' while true do s = s .. s keep[#keep + 1] = s "
       "end end) end",
       "lua parse failed: ", "not enough memory"},
      // Finalizers run with the hook switched off, so they are refused.
      {"setmetatable({}, { __gc = function() while true do end end })", "lua parse failed: ",
       "__gc metamethods are not allowed"},
      {"setmetatable(_G, { __gc = function() end }) ZestwickDB = {}", "lua parse failed: ", "__gc"},
      // Conversion: cycles, depth and tables shared too often.
      {"local t = {} t.self = t ZestwickDB = t", "lua parse failed: ", "a table contains itself"},
      {"local a, b = {}, {} a.b = b b.list = { a } ZestwickDB = { a = a }", "lua parse failed: ",
       "a table contains itself"},
      {"local t = {} for i = 1, 200 do t = { t } end ZestwickDB = t", "lua parse failed: ",
       "tables nested more than 200 levels deep"},
      {"local t = { 1 } for i = 1, 60 do t = { t, t } end ZestwickDB = t", "lua parse failed: ",
       "table too large to convert to JSON"},
      {"local s = 'x' for i = 1, 20 do s = s .. s end local t = {} for i = 1, 100 do t[i] = s end ZestwickDB = t",
       "lua parse failed: ", "table too large to convert to JSON"},
  };
  expect_failures(cases);
}

// Every pair the conversion traverses counts against the limit, also where
// it writes nothing: a table of dropped keys shared many times would
// otherwise be traversed without bound.
TEST(SavedVariablesBounds, TraversingDroppedKeysCountsAgainstTheLimit) {
  const FailureCase cases[] = {
      {"local t = {} for i = 1, 100000 do t[{}] = true end ZestwickDB = {} for i = 1, 100000 do ZestwickDB[i] = t end",
       "lua parse failed: ", "table too large to convert to JSON"},
  };
  expect_failures(cases);
}

// A chain of tables of one node each, `nodes` long, then `tail`.
std::string chain_then(std::size_t nodes, const std::string& tail) {
  return "local head = nil for i = 1, " + std::to_string(nodes) + " do head = { head } end " + tail;
}

// A file that fills the heap to just below the limit and then makes garbage:
// each allocation is refused once and answered with a full collection, which
// the budget must count although it runs hardly any instructions.
TEST(SavedVariablesBounds, CollectionsForcedByTheMemoryLimitCountAgainstTheBudget) {
  constexpr SavedVariablesLimits limits{.memory_bytes = 4 << 20, .budget_hook_calls = 200, .max_depth = 200};
  // The longest chain that still fits, found by bisection.
  std::size_t fits = 0, fails = (4 << 20) / 32;
  while (fails - fits > 1) {
    std::size_t mid = (fits + fails) / 2;
    (run(chain_then(mid, "ZestwickDB = {}"), limits) ? fits : fails) = mid;
  }
  ASSERT_GT(fits, 10'000u);
  auto r = run(chain_then(fits - 3, "while true do local garbage = {} end"), limits);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "lua parse failed: SavedVariables file took too long to read");
}

// The interpreter's heap and the JSON value share the one memory limit.
TEST(SavedVariablesBounds, ConversionAndHeapShareOneMemoryLimit) {
  // One 4 MiB string in the heap: three copies in JSON fit 16 MiB alone, not beside it;
  // one copy does.
  auto r = run("local s = 'x' for i = 1, 22 do s = s .. s end ZestwickDB = { s, s, s }");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "lua parse failed: table too large to convert to JSON (over 16 MiB)");
  auto one = run("local s = 'x' for i = 1, 22 do s = s .. s end ZestwickDB = { s }");
  ASSERT_TRUE(one) << one.error();
}

TEST(SavedVariablesBounds, NestingUpToTheDepthLimitIsRead) {
  auto r = run("local t = {} for i = 1, 199 do t = { t } end ZestwickDB = t");
  ASSERT_TRUE(r) << r.error();
  const Json* inner = &*r;
  int depth = 1;
  while (inner->is_array()) {
    inner = &(*inner)[0];
    ++depth;
  }
  EXPECT_EQ(depth, 200);
  EXPECT_EQ(*inner, Json::object());
}

TEST(SavedVariablesBounds, BudgetCountsHookCalls) {
  // 10 hook calls of 100 000 instructions: a loop of about 200 000
  // instructions fits, one of about 4 million does not.
  constexpr SavedVariablesLimits ten{.memory_bytes = 16 << 20, .budget_hook_calls = 10, .max_depth = 200};
  EXPECT_TRUE(run("local n = 0 for i = 1, 100000 do n = n + 1 end ZestwickDB = { n = n }", ten));
  auto r = run("local n = 0 for i = 1, 2000000 do n = n + 1 end ZestwickDB = { n = n }", ten);
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("SavedVariables file took too long to read"), std::string::npos) << r.error();
  // The default budget takes the same loop in its stride.
  EXPECT_EQ(json_or_error(zw::read_saved_variables_text(
                "local n = 0 for i = 1, 2000000 do n = n + 1 end ZestwickDB = { n = n }", "Zestwick.lua")),
            R"({"n":2000000})");
}

TEST(SavedVariablesBounds, MemoryLimitCountsTheInterpreterHeap) {
  // A 4 MiB string fits under 16 MiB; a 16 MiB one does not.
  const char* build = "local s = 'x' for i = 1, %d do s = s .. s end ZestwickDB = { n = #s }";
  char text[128];
  std::snprintf(text, sizeof text, build, 22);
  EXPECT_EQ(json_or_error(run(text)), R"({"n":4194304})");
  std::snprintf(text, sizeof text, build, 24);
  auto r = run(text);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "lua parse failed: not enough memory");
}

// Lua's own dump of a chunk, written as a Lua string literal of decimal escapes.
std::string binary_chunk_literal() {
  lua_State* L = luaL_newstate();
  EXPECT_EQ(luaL_loadstring(L, "ZestwickDB = { binary = true }"), LUA_OK);
  std::string bytes;
  lua_dump(
      L,
      [](lua_State*, const void* p, size_t n, void* ud) {
        static_cast<std::string*>(ud)->append(static_cast<const char*>(p), n);
        return 0;
      },
      &bytes, 0);
  lua_close(L);
  std::string literal = "\"";
  for (unsigned char c : bytes) literal += "\\" + std::to_string(c);
  return literal + "\"";
}

TEST(SavedVariablesSandbox, FileLoadingFunctionsAreRemovedAndLoadTakesTextOnly) {
  const ConversionCase cases[] = {
      {"ZestwickDB = { dofile = dofile, loadfile = loadfile, require = require, io = io, os = os }", "{}"},
      {"ZestwickDB = { load(\"return 1 + 1\")() }", "[2]"},
      {"ZestwickDB = { load(function() return nil end) ~= nil }", "[true]"},
      {"local env = { x = 5 } ZestwickDB = { load(\"return x\", \"chunk\", \"t\", env)() }", "[5]"},
      // What the base library still offers behaves as usual.
      {"local t = setmetatable({}, { __index = function() return 7 end }) "
       "ZestwickDB = { t.anything, select('#', 1, 2), type(1), tostring(nil), pcall(error, 'e') }",
       R"([7,2,"number","nil",false,"e"])"},
      {"ZestwickDB = { collectgarbage('count') > 0, _VERSION }", R"([true,"Lua 5.4"])"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(json_or_error(run(c.source)), c.json) << c.source;
  }
  for (const char* mode : {"nil", "\"b\"", "\"bt\""}) {
    auto r = run("local f, err = load(" + binary_chunk_literal() + ", \"bin\", " + mode +
                 ") ZestwickDB = { loaded = f ~= nil, err = err }");
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ((*r)["loaded"], false) << mode;
    EXPECT_NE((*r)["err"].get<std::string>().find("attempt to load a binary chunk"), std::string::npos) << *r;
  }
  auto direct = run("dofile('/etc/passwd')");
  ASSERT_FALSE(direct);
  EXPECT_NE(direct.error().find("global 'dofile'"), std::string::npos) << direct.error();
}

TEST(SavedVariablesSandbox, PrintWritesNothing) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  auto r = run("print('to standard output') ZestwickDB = { printed = print('again') == nil }");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(json_or_error(r), R"({"printed":true})");
}

TEST(SavedVariablesFile, WhatIsNotARegularFileReadsAsEmpty) {
  zwtest::TempDir dir;
  fs::create_directories(dir / "folder");
  std::vector<std::string> names = {"missing.lua", "folder", "missing/below.lua"};
#ifndef _WIN32
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  names.push_back("fifo");
#endif
  for (const std::string& name : names) {
    auto r = zw::read_saved_variables(dir / name);
    ASSERT_TRUE(r) << name << ": " << r.error();
    EXPECT_EQ(*r, Json::object()) << name;
  }
}

TEST(SavedVariablesFile, ReadsAFileAndReportsItsFailures) {
  zwtest::TempDir dir;
  zwtest::write_file(dir / "Zestwick.lua", "ZestwickDB = { schemaVersion = 2 }\n");
  zwtest::write_file(dir / "zeros.lua", std::string(4096, '\0'));
  zwtest::write_file(dir / "latin1.lua", "ZestwickDB = { name = \"Jos\xE9\" }\n");
  zwtest::write_file(dir / "broken.lua", "ZestwickDB = {\n  a = 1\n  b = 2\n}\n");

  EXPECT_EQ(json_or_error(zw::read_saved_variables(dir / "Zestwick.lua")), R"({"schemaVersion":2})");
  auto zeros = zw::read_saved_variables(dir / "zeros.lua");
  ASSERT_FALSE(zeros);
  EXPECT_TRUE(zeros.error().starts_with("lua parse failed: zeros.lua:1:")) << zeros.error();
  auto latin1 = zw::read_saved_variables(dir / "latin1.lua");
  ASSERT_FALSE(latin1);
  EXPECT_TRUE(latin1.error().starts_with("read failed: ")) << latin1.error();
  // The interpreter's message names the file and the line.
  auto broken = zw::read_saved_variables(dir / "broken.lua");
  ASSERT_FALSE(broken);
  EXPECT_TRUE(broken.error().starts_with("lua parse failed: broken.lua:3:")) << broken.error();
}

// A file is read and parsed in 64 KiB pieces (text in memory in 4 KiB ones):
// characters split between pieces are whole again, and a fault anywhere is a
// read failure even when the parser stopped before it.
TEST(SavedVariablesFile, Utf8IsCheckedAcrossPieces) {
  zwtest::TempDir dir;
  const std::string euro = "\xE2\x82\xAC", clef = "\xF0\x9D\x84\x9E";
  // `text` with its first character starting `shift` bytes before `boundary`.
  auto straddling = [](std::size_t boundary, std::size_t shift, const std::string& text) {
    std::string head = "ZestwickDB = { s = \"";
    return head + std::string(boundary - shift - head.size(), 'x') + text + "\" }\n";
  };
  auto read_both = [&](const std::string& bytes, std::size_t boundary) {
    zwtest::write_file(dir / "Zestwick.lua", bytes);
    auto from_file = json_or_error(zw::read_saved_variables(dir / "Zestwick.lua"));
    auto from_text = json_or_error(zw::read_saved_variables_text(bytes, "Zestwick.lua"));
    EXPECT_EQ(from_file, from_text) << "boundary " << boundary;
    return from_file;
  };
  for (std::size_t boundary : {std::size_t{4096}, std::size_t{65536}, std::size_t{3 * 65536}}) {
    for (std::size_t shift = 1; shift <= 4; ++shift) {
      std::string text = euro + clef + euro;
      std::string bytes = straddling(boundary, shift, text);
      auto json = read_both(bytes, boundary);
      ASSERT_TRUE(json.starts_with(R"({"s":")")) << json.substr(0, 200);
      EXPECT_TRUE(json.ends_with(text + "\"}")) << boundary << "/" << shift;
    }
    // A lone continuation byte or a cut sequence after the boundary, a sequence
    // cut at the end of the file, and a fault after an early syntax error.
    for (const std::string& bad : {straddling(boundary, 1, clef.substr(0, 3) + "x"),
                                   straddling(boundary, 0, "\x80"),
                                   "ZestwickDB = {} --" + std::string(boundary, 'x') + euro.substr(0, 2),
                                   "ZestwickDB = } " + std::string(boundary, 'x') + "\xFF"}) {
      EXPECT_EQ(read_both(bad, boundary), "error: read failed: the file is not valid UTF-8 text") << boundary;
    }
  }
}

#ifndef _WIN32
TEST(SavedVariablesFile, ReadErrorsCarryTheSystemText) {
  zwtest::TempDir dir;
  fs::create_symlink(dir / "b.lua", dir / "a.lua");
  fs::create_symlink(dir / "a.lua", dir / "b.lua");
  const std::pair<fs::path, const char*> cases[] = {
      {dir / "a.lua", "read failed: Too many levels of symbolic links"},
      {dir / std::string(300, 'x'), "read failed: File name too long"},
  };
  for (const auto& [path, error] : cases) {
    auto r = zw::read_saved_variables(path);
    ASSERT_FALSE(r) << path;
    EXPECT_EQ(r.error(), error);
  }
  zwtest::write_file(dir / "Zestwick.lua", "ZestwickDB = {}\n");
  fs::permissions(dir / "Zestwick.lua", fs::perms::none);
  fs::permissions(dir.path(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
  EXPECT_EQ(zwtest::as_unprivileged_user([&]() -> std::string {
              auto r = zw::read_saved_variables(dir / "Zestwick.lua");
              return r ? "read" : r.error();
            }),
            "read failed: Permission denied");
}
#else
// A file another program holds open without sharing (the game while it
// writes) fails with the system's own text for that, and reads once it is let go.
TEST(SavedVariablesFile, ReadErrorsCarryTheSystemText) {
  zwtest::TempDir dir;
  zwtest::write_file(dir / "Zestwick.lua", "ZestwickDB = {}\n");
  HANDLE held = CreateFileW((dir / "Zestwick.lua").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  auto r = zw::read_saved_variables(dir / "Zestwick.lua");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "read failed: " + zw::windows_error_text(ERROR_SHARING_VIOLATION));
  CloseHandle(held);
  EXPECT_TRUE(zw::read_saved_variables(dir / "Zestwick.lua"));
}
#endif

TEST(SavedVariablesFile, ConcurrentReadsAreIndependent) {
  zwtest::TempDir dir;
  zwtest::write_file(dir / "a.lua", "Shared = 1 ZestwickDB = { list = { 1, 2, 3 } }");
  zwtest::write_file(dir / "b.lua", "ZestwickDB = { seen = Shared ~= nil }");
  std::vector<std::string> results(8);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < results.size(); ++i) {
    threads.emplace_back([&, i] { results[i] = json_or_error(zw::read_saved_variables(dir / (i % 2 ? "b.lua" : "a.lua"))); });
  }
  for (auto& t : threads) t.join();
  for (std::size_t i = 0; i < results.size(); ++i) {
    EXPECT_EQ(results[i], i % 2 ? R"({"seen":false})" : R"({"list":[1,2,3]})");
  }
}

}  // namespace
