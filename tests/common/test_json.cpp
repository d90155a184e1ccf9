/*
 * Pins the text zw::to_json_text writes and the input zw::parse_json and zw::parse_json_within
 * take. Writing gives one fixed text per value, with sorted keys and no spaces, even where the
 * value holds bytes or numbers JSON cannot express. Reading reports failure as text in the result,
 * and the variant with a depth limit also refuses input that the plain one accepts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/json.hpp"
#include "common/json_text_scan.hpp"

using zw::Json;

// Byte order puts "B" (0x42) before "a" (0x61), and "é", whose first byte is 0xC3, after "z".
TEST(JsonWriter, KeysAreByteOrderedAtEveryLevel) {
  Json v = Json::parse(R"({"b":1,"a":{"z":true,"Z":false,"é":0,"y":[{"d":1,"c":2}]},"B":null})");
  EXPECT_EQ(zw::to_json_text(v), R"({"B":null,"a":{"Z":false,"y":[{"c":2,"d":1}],"z":true,"é":0},"b":1})");
}

// A whole double keeps its ".0", so it reads back as a double. 9007199254740993 is 2^53 + 1, which
// no double can hold, so its exact text shows that integers are not passed through one.
TEST(JsonWriter, Numbers) {
  struct Case {
    Json value;
    const char* text;
  } cases[] = {
      {Json(3.0), "3.0"},
      {Json(-0.5), "-0.5"},
      {Json(0.1), "0.1"},
      {Json(1.0 / 3.0), "0.3333333333333333"},
      {Json(9007199254740993LL), "9007199254740993"},
      {Json(-42), "-42"},
      {Json(std::numeric_limits<double>::quiet_NaN()), "null"},
      {Json(std::numeric_limits<double>::infinity()), "null"},
  };
  for (const auto& c : cases) EXPECT_EQ(zw::to_json_text(c.value), c.text);
  // Shortest text reads back to the same double.
  double d = 123.456e-7;
  EXPECT_EQ(Json::parse(zw::to_json_text(Json(d))).get<double>(), d);
}

TEST(JsonWriter, InvalidUtf8BecomesReplacementCharacter) {
  // The literal is split because a hex escape would take the following "b" as another digit.
  Json v = std::string("a\xff" "b");
  EXPECT_EQ(zw::to_json_text(v), "\"a\xEF\xBF\xBD" "b\"");
}

TEST(JsonReader, FailureIsText) {
  auto bad = zw::parse_json("{\"a\":");
  ASSERT_FALSE(bad);
  // The input is five bytes long, so the error lies at column 6, just past its end.
  EXPECT_TRUE(bad.error().starts_with("[json.exception.parse_error.101] parse error at line 1, column 6")) << bad.error();
  EXPECT_TRUE(zw::parse_json("[1,2]")->is_array());
}

// What the JSON grammar allows but a double or a UTF-16 pair cannot hold is
// read as the nearest thing that fits, never as a failure.
TEST(JsonReader, AcceptsNumbersOutOfRangeAndLoneSurrogates) {
  const double largest = std::numeric_limits<double>::max();
  // The whole number decides, not its exponent alone: 0.0000000001e400 is 1e390, still too large,
  // and 10000000000e-400 is 1e-390, which becomes 0. A surrogate pair joins into one character, a
  // lone half becomes U+FFFD, and an escaped backslash before "ud800" or digits inside a string
  // stay as they are.
  struct Case {
    std::string text;
    Json value;
  } cases[] = {
      {"[1e400]", Json::array({largest})},
      {"[-1E+400,2]", Json::array({-largest, 2})},
      {R"({"a":1e-400})", Json{{"a", 0.0}}},
      {"[0.0000000001e400]", Json::array({largest})},
      {"[10000000000e-400]", Json::array({0.0})},
      {"[1" + std::string(400, '0') + "]", Json::array({largest})},
      {R"(["\ud800"])", Json::array({"\xEF\xBF\xBD"})},
      {R"(["a\uDC00b\ud83d"])", Json::array({"a\xEF\xBF\xBD" "b\xEF\xBF\xBD"})},
      {R"(["\ud83d\ude00","\\ud800"])", Json::array({"\xF0\x9F\x98\x80", "\\ud800"})},
      {R"({"\ud800":"1e400"})", Json{{"\xEF\xBF\xBD", "1e400"}}},
  };
  for (const auto& c : cases) {
    auto parsed = zw::parse_json(c.text);
    ASSERT_TRUE(parsed) << c.text << ": " << parsed.error();
    EXPECT_EQ(*parsed, c.value) << c.text;
  }
}

TEST(JsonReader, DepthLimitRefusesWhatCouldNotBeCopied) {
  auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  EXPECT_TRUE(zw::parse_json_within(nested(zw::kMaxJsonDepth)).has_value());
  // The first depth is one past the limit, the second far beyond it; both must give the same
  // message.
  for (std::size_t depth : {zw::kMaxJsonDepth + 1, std::size_t{300'000}}) {
    auto parsed = zw::parse_json_within(nested(depth));
    ASSERT_FALSE(parsed.has_value()) << depth;
    EXPECT_EQ(parsed.error(), "JSON nested more than 512 levels deep");
  }
  // Brackets inside strings do not count; without a limit any depth parses.
  EXPECT_TRUE(zw::parse_json_within("[\"" + std::string(1000, '[') + "\"]").has_value());
  EXPECT_TRUE(zw::parse_json(nested(300'000)).has_value());
}
