#include <gtest/gtest.h>

#include <string>

#include "wow/data_only_reader.hpp"
#include "wow/saved_variables.hpp"

using zw::SavedVariablesLimits;

namespace {

constexpr SavedVariablesLimits kSmall{.memory_bytes = 16 << 20, .budget_hook_calls = 200, .max_depth = 200};

std::string text_or_error(const zw::Result<std::string>& r) { return r ? *r : "error: " + r.error(); }

// The interpreter path's answer for `source`.
std::string interpreter(const std::string& source, SavedVariablesLimits limits = kSmall) {
  limits.data_only_first = false;
  return text_or_error(zw::read_saved_variables_text_json(source, "Zestwick.lua", limits));
}

// The data-only reader's answer, or "(interpreter)" when it hands the file on.
// The text reaches it in pieces of every size from one byte, and the answer
// must not depend on where the pieces end.
std::string data_only(const std::string& source, const SavedVariablesLimits& limits = kSmall) {
  std::string first;
  for (std::size_t piece : {std::size_t{4096}, std::size_t{1}, std::size_t{2}, std::size_t{7}}) {
    auto r = zw::read_data_only_json(source, limits, piece);
    std::string answer = r ? text_or_error(*r) : "(interpreter)";
    if (piece == 4096) {
      first = answer;
    } else {
      EXPECT_EQ(answer, first) << "in pieces of " << piece << ": " << source.substr(0, 200);
    }
  }
  return first;
}

struct Case {
  std::string source;
  std::string json;  // what both readers give
};

// `n` positional string items.
std::string items(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += "\"i" + std::to_string(i) + "\", ";
  return s;
}

}  // namespace

// Files of plain data: the data-only reader answers, with the interpreter's text.
TEST(DataOnlyReader, PlainDataGivesTheInterpretersText) {
  const Case cases[] = {
      // The game's layout, comments and separators.
      {"\nZestwickDB = {\n\t[\"raids\"] = {\n\t\t{\n\t\t\t[\"at\"] = 1717268700,\n\t\t}, -- [1]\n\t},\n"
       "\t[\"professions\"] = {\n\t\t\"Alchemy\", -- [1]\n\t\t\"Herbalism\"; -- [2]\n\t},\n}\n",
       R"({"professions":["Alchemy","Herbalism"],"raids":[{"at":1717268700}]})"},
      {"--[==[ a ]] long\ncomment ]==] ZestwickDB --[[x]] = --\n { --[=[\n]=] a = 1 } ;;", R"({"a":1})"},
      {"--[= not long\nZestwickDB = {}", "{}"},
      // Later stores win; nil removes; positional items are stored in
      // batches of 50, after the keyed fields of their batch.
      {"ZestwickDB = { a = 1, a = 2, b = 1, b = nil }", R"({"a":2})"},
      {R"(ZestwickDB = { "x", [1] = "y" })", R"(["x"])"},
      {R"(ZestwickDB = { [1] = "y", "x" })", R"(["x"])"},
      {"ZestwickDB = { " + items(50) + "[1] = \"late\" }", "[\"late\"," + [] {
         std::string s;
         for (int i = 2; i <= 50; ++i) s += "\"i" + std::to_string(i) + "\"" + (i < 50 ? "," : "");
         return s;
       }() + "]"},
      {"ZestwickDB = { " + items(49) + "[1] = \"early\" }", "[" + [] {
         std::string s;
         for (int i = 1; i <= 49; ++i) s += "\"i" + std::to_string(i) + "\"" + (i < 49 ? "," : "");
         return s;
       }() + "]"},
      {R"(ZestwickDB = { 1, nil, [2] = 2 })", "[1]"},
      // A string key wins over a number key of the same text, either order.
      {R"(ZestwickDB = { [1] = "n", ["1"] = "s", x = 0 })", R"({"1":"s","x":0})"},
      {R"(ZestwickDB = { ["1"] = "s", [1] = "n", x = 0 })", R"({"1":"s","x":0})"},
      {R"(ZestwickDB = { [1.5] = "f", ["1.5"] = "s" })", R"({"1.5":"s"})"},
      // Integers, floats, overflow, hexadecimal wrap-around, the folded minus.
      {"ZestwickDB = { 1, 1.0, 0x10, 0xffffffffffffffff, 9223372036854775807, 9223372036854775808, "
       "-9223372036854775808, -0x8000000000000000, 1e2, .5, 5., 0x1p4, 0x.8, 1e999, -1e999, -0.0, -0, - 7, 007, "
       "123456789012345678, 1234567890123456789 }",
       "[1,1.0,16,-1,9223372036854775807,9.223372036854776e+18,-9.223372036854776e+18,-9223372036854775808,"
       "100.0,0.5,5.0,16.0,0.5,null,null,-0.0,0,-7,7,123456789012345678,1234567890123456789]"},
      // Keys: integral floats are integers; others as plain decimals; booleans dropped.
      {"ZestwickDB = { [2.0] = 1, [1.5] = 2, [1e20] = 3, [-1e999] = 4, [true] = 5, [-3] = 6, [0.1] = 7, [-0.0] = 8 }",
       R"({"-3":6,"-inf":4,"0":8,"0.1":7,"1.5":2,"100000000000000000000":3,"2":1})"},
      {"ZestwickDB = { [true] = 1 }", "{}"},
      // Every escape; bytes that are not UTF-8 become U+FFFD, in keys too.
      {R"(ZestwickDB = { s = "\a\b\f\n\r\t\v\\\"\'", h = "\x41\65\066\u{48}\u{20AC}", z = "a\z
            b", nl = "one\
two", zero = '\0', bad = "\255\u{7FFFFFFF}", ["k\254"] = 1 })",
       "{\"bad\":\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\",\"h\":\"AAB\x48\xE2\x82\xAC\",\"k\xEF\xBF\xBD\":1,\"nl\":\"one\\ntwo\","
       "\"s\":\"\\u0007\\b\\f\\n\\r\\t\\u000b\\\\\\\"'\",\"z\":\"ab\",\"zero\":\"\\u0000\"}"},
      {"ZestwickDB = { [[\nfirst]], [==[a]]b]=]c]==], [[x\r\ny\n\rz\r\rw]], [ [[key]] ] = 1 }",
       R"({"1":"first","2":"a]]b]=]c","3":"x\ny\nz\n\nw","key":1})"},
      // The array rule: keys 1..n met in order.
      {"ZestwickDB = { nil, 2 }", R"({"2":2})"},
      {"ZestwickDB = { 1, nil }", "[1]"},
      {"ZestwickDB = { nil }", "{}"},
      {"ZestwickDB = { 1, [2] = 2 }", "[1,2]"},
      {"ZestwickDB = { [1] = 1 }", "[1]"},
      {"ZestwickDB = { 1, [3] = 3 }", R"({"1":1,"3":3})"},
      {"ZestwickDB = { [2] = 2, [3] = 3 }", R"({"2":2,"3":3})"},
      {"ZestwickDB = { {}, { {} } }", "[{},[{}]]"},
      // Keys in byte order.
      {R"(ZestwickDB = { b = 1, a = 2, B = 3, _ = 4, ["10"] = 5, ["9"] = 6, [""] = 7 })",
       R"({"":7,"10":5,"9":6,"B":3,"_":4,"a":2,"b":1})"},
      // Other globals, repeated assignment, and what is not a table.
      {"Other = { 1 } ZestwickDB = { x = 1 } ZestwickDB = { x = 2 } AlsoOther = 'y'", R"({"x":2})"},
      {"Other = {}", "error: ZestwickDB missing: expected a table, found nil"},
      {"", "error: ZestwickDB missing: expected a table, found nil"},
      {"ZestwickDB = {} ZestwickDB = nil", "error: ZestwickDB missing: expected a table, found nil"},
      {"ZestwickDB = -5", "error: ZestwickDB missing: expected a table, found number"},
      {"ZestwickDB = [[x]]", "error: ZestwickDB missing: expected a table, found string"},
      {"ZestwickDB = false", "error: ZestwickDB missing: expected a table, found boolean"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(data_only(c.source), c.json) << c.source;
    EXPECT_EQ(interpreter(c.source), c.json) << c.source;
  }
}

// What the reader is not sure of goes to the interpreter, whose answer stands.
TEST(DataOnlyReader, HandsOverWhatItIsNotSureOf) {
  const std::string cases[] = {
      "ZestwickDB = { f = print }",
      "ZestwickDB = { 1 + 2 }",
      "ZestwickDB = { 2^3 }",
      "ZestwickDB = { -2^2 }",
      "ZestwickDB = { x = y }",
      "ZestwickDB = { 'a' .. 'b' }",
      "ZestwickDB = { - -1 }",
      "ZestwickDB = { (1) }",
      "local t = {} ZestwickDB = t",
      "ZestwickDB = {} ZestwickDB.x = 1",
      "ZestwickDB, Other = {}, {}",
      "_ENV = { ZestwickDB = {} }",
      "ZestwickDB = setmetatable({}, {})",
      "ZestwickDB = {} return",
      // Two keys past the positional items: their order is the hash part's.
      "ZestwickDB = { [1] = 1, [2] = 2 }",
      "ZestwickDB = { 1, [2] = 2, [3] = 3 }",
      // Two string keys that read the same after U+FFFD replacement.
      R"(ZestwickDB = { ["\254"] = 1, ["\255"] = 2 })",
      // Faults the interpreter describes.
      "ZestwickDB = { [nil] = 1 }",
      "ZestwickDB = {",
      "ZestwickDB = { a = 1 } }",
      "ZestwickDB = { 3x }",
      "ZestwickDB = { 0x }",
      "ZestwickDB = { \"unfinished\n\" }",
      "ZestwickDB = { \"\\q\" }",
      "ZestwickDB = { \"\\256\" }",
      "ZestwickDB = { \"\\u{80000000}\" }",
      "ZestwickDB = { [[open }",
      "ZestwickDB = { [=x] = 1 }",
      "\xEF\xBB\xBFZestwickDB = {}",
      "#!/bin/lua\nZestwickDB = {}",
      "ZestwickDB = { a = \"\xE9\" }",
      "ZestwickDB = { nil = 1 }",
      "ZestwickDB = { a = 1 == 1 }",
  };
  for (const auto& source : cases) {
    EXPECT_EQ(data_only(source), "(interpreter)") << source;
    // Which of two such keys wins varies from one interpreter to the next.
    if (source.find("\\254") != std::string::npos) continue;
    SavedVariablesLimits first = kSmall;
    first.data_only_first = true;
    EXPECT_EQ(text_or_error(zw::read_saved_variables_text_json(source, "Zestwick.lua", first)), interpreter(source))
        << source;
  }
}

// Near any of the interpreter's limits the file goes to the interpreter, so
// a limit is hit exactly where it always was, with its text.
TEST(DataOnlyReader, LimitsAreTheInterpreters) {
  std::string nested = "ZestwickDB = ";
  for (int i = 0; i < 6; ++i) nested += "{ ";
  nested += std::string(6, '}');
  const SavedVariablesLimits depth5{.memory_bytes = 16 << 20, .budget_hook_calls = 200, .max_depth = 5};
  const SavedVariablesLimits depth6{.memory_bytes = 16 << 20, .budget_hook_calls = 200, .max_depth = 6};
  EXPECT_EQ(data_only(nested, depth5), "(interpreter)");
  EXPECT_EQ(interpreter(nested, depth5), "error: lua parse failed: tables nested more than 5 levels deep");
  EXPECT_EQ(data_only(nested, depth6), "[[[[[{}]]]]]");

  // Deep nesting the interpreter's parser might refuse.
  std::string deep = "ZestwickDB = " + std::string(150, '{') + std::string(150, '}');
  EXPECT_EQ(data_only(deep), "(interpreter)");
  // Many pending positional items in nested tables use up the parser's registers.
  std::string wide;
  for (int i = 0; i < 8; ++i) wide += "{ " + items(40);
  wide = "ZestwickDB = " + wide + std::string(8, '}');
  EXPECT_EQ(data_only(wide), "(interpreter)");
  EXPECT_EQ(text_or_error(zw::read_saved_variables_text_json(wide, "Zestwick.lua", kSmall)), interpreter(wide));

  std::string big = "ZestwickDB = { s = \"" + std::string(2 << 20, 'x') + "\" }";
  const SavedVariablesLimits tight{.memory_bytes = 3 << 20, .budget_hook_calls = 200, .max_depth = 200};
  EXPECT_EQ(data_only(big, tight), "(interpreter)");
  EXPECT_EQ(text_or_error(zw::read_saved_variables_text_json(big, "Zestwick.lua", tight)), interpreter(big, tight));
  EXPECT_NE(data_only(big), "(interpreter)");
  EXPECT_EQ(data_only(big), interpreter(big));

  // Counted each time it is met, a repeated string would pass a limit it
  // stays well inside: the tighter count (each string once) is used then.
  std::string repeated = "ZestwickDB = { ";
  for (int i = 0; i < 20000; ++i) repeated += "\"same\", ";
  repeated += "}";
  const SavedVariablesLimits two_mib{.memory_bytes = 2 << 20, .budget_hook_calls = 200, .max_depth = 200};
  EXPECT_NE(data_only(repeated, two_mib), "(interpreter)");
  EXPECT_EQ(data_only(repeated, two_mib), interpreter(repeated, two_mib));

  const SavedVariablesLimits no_time{.memory_bytes = 16 << 20, .budget_hook_calls = 0, .max_depth = 200};
  EXPECT_EQ(data_only("ZestwickDB = {}", no_time), "(interpreter)");
}

// Large tables put in order are kept as nodes instead of being copied, and
// so are the tables around them: sequences, objects already in order, and
// integer keys in any order. The text is the interpreter's either way.
TEST(DataOnlyReader, LargeTablesPutInOrderGiveTheInterpretersText) {
  // A table of `n` records keyed in falling order, so it must be put in order.
  auto records = [](int n, const std::string& inner) {
    std::string t = "{ ";
    for (int i = n; i > 0; --i) {
      t += "[\"r" + std::to_string(100000 + i) + "\"] = { z = " + std::to_string(i) + ", a = \"" +
           std::string(40, 'x') + "\", m = " + inner + " }, ";
    }
    return t + "}";
  };
  const std::string large = records(600, "{ 2, 1 }");  // about 60 KiB
  const std::string larger = records(400, records(3, "{}"));
  const std::string sources[] = {
      "ZestwickDB = { b = " + large + ", a = " + larger + " }",
      "ZestwickDB = { a = " + large + ", b = { " + larger + ", " + large + " } }",
      "ZestwickDB = { { c = " + larger + ", b = 1 }, " + large + ", [3] = " + larger + " }",
      "ZestwickDB = { x = { y = { z = " + records(2000, "\"deep\"") + " } }, w = nil }",
      "ZestwickDB = " + larger + " Other = " + large,
  };
  const SavedVariablesLimits roomy{.memory_bytes = 256 << 20, .budget_hook_calls = 2000, .max_depth = 200};
  for (const auto& source : sources) {
    const std::string expected = interpreter(source, roomy);
    ASSERT_EQ(expected.rfind("error", 0), std::string::npos) << expected.substr(0, 200);
    EXPECT_EQ(data_only(source, roomy), expected) << source.substr(0, 120);
  }
}
