#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/json.hpp"

using zw::Json;

TEST(JsonWriter, KeysAreByteOrderedAtEveryLevel) {
  Json v = Json::parse(R"({"b":1,"a":{"z":true,"Z":false,"é":0,"y":[{"d":1,"c":2}]},"B":null})");
  EXPECT_EQ(zw::to_json_text(v), R"({"B":null,"a":{"Z":false,"y":[{"c":2,"d":1}],"z":true,"é":0},"b":1})");
}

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
  Json v = std::string("a\xff" "b");
  EXPECT_EQ(zw::to_json_text(v), "\"a\xEF\xBF\xBD" "b\"");
}

TEST(JsonReader, FailureIsText) {
  auto bad = zw::parse_json("{\"a\":");
  ASSERT_FALSE(bad);
  EXPECT_TRUE(bad.error().starts_with("[json.exception.parse_error.101] parse error at line 1, column 6")) << bad.error();
  EXPECT_TRUE(zw::parse_json("[1,2]")->is_array());
}
