/*
 * Checks three steps between a synced item and its map request: picking the wanted maps out of
 * assignment plans, building the request path for one of them, and reading and writing the slot
 * index as JSON. The inputs are mostly malformed on purpose, because the readers are expected to
 * pass over bad parts and keep the good ones around them. Nothing here touches the disk or the
 * network.
 */
#include <gtest/gtest.h>

#include "sync/maps/map_request.hpp"
#include "sync/maps/plan_maps.hpp"
#include "sync/maps/slot_index.hpp"

using zw::Json;
using zw::PlanMap;

TEST(PlanMaps, CollectedFromAssignmentPlansInOrderFirstOccurrenceKept) {
  // Usable and unusable entries share the same arrays, so a reader that gave up at the first bad
  // one would lose "c", which comes last in s2. The second "a" (step 7) must not replace the first
  // (step 1).
  const Json plan = Json::parse(R"({"id":"plan-1","blocks":[
    {"sections":[
      {"id":"s1","maps":[{"key":"a","step":1},{"key":"b","step":0}]},
      {"id":"s2","maps":[{"key":"a","step":7},{"key":"neg","step":-1},{"key":"frac","step":1.5},
                         {"key":"text","step":"2"},{"key":5,"step":1},{"step":1},"not an object",{"key":"c","step":3}]},
      {"id":7,"maps":[{"key":"no-section-id","step":1}]},
      {"maps":[{"key":"no-section","step":1}]},
      "not a section"]},
    "not a block",
    {"sections":{"id":"not-an-array"}}]})");
  // Repeats are dropped across plans too: "b" of plan-2 yields to "b" of plan-1. The step of "d"
  // is the largest 64-bit unsigned value, so a signed or floating-point step would not hold it.
  // The lower-case kind contributes nothing.
  const std::vector<Json> items = {
      Json{{"kind", "ASSIGNMENTS"}, {"payload", {{"plan", plan}}}},
      Json{{"kind", "assignments"}, {"payload", {{"plan", {{"id", "p"}, {"blocks", {{{"sections", {{{"id", "x"}, {"maps", {{{"key", "lower"}, {"step", 1}}}}}}}}}}}}}}},
      Json{{"kind", "ASSIGNMENTS"}, {"payload", {{"plan", {{"blocks", Json::array()}}}}}},
      Json{{"kind", "ASSIGNMENTS"}, {"payload", {{"plan", "not an object"}}}},
      Json{{"kind", "ASSIGNMENTS"}},
      Json("not an object"),
      Json{{"kind", "ASSIGNMENTS"},
           {"payload", {{"plan", {{"id", "plan-2"}, {"blocks", {{{"sections", {{{"id", "t"}, {"maps", {{{"key", "b"}, {"step", 9}}, {{"key", "d"}, {"step", 18446744073709551615u}}}}}}}}}}}}}}},
  };
  EXPECT_EQ(zw::collect_plan_maps(items),
            (std::vector<PlanMap>{{"a", "plan-1", "s1", 1},
                                  {"b", "plan-1", "s1", 0},
                                  {"c", "plan-1", "s2", 3},
                                  {"d", "plan-2", "t", 18446744073709551615u}}));
}

TEST(PlanMaps, RequestPathIsFormEncodedInOrder) {
  // The key "k" is not part of the path. A raw & or = inside an id would be read as a query
  // separator, hence %26 and %3D.
  EXPECT_EQ(zw::map_request_path({"k", "plan a&b", "sec/1=2", 42}),
            "/api/companion/map?plan=plan+a%26b&section=sec%2F1%3D2&step=42");
}

TEST(SlotIndex, ReadFromWhateverTheFileHolds) {
  struct Case {
    std::string text;
    int next;
    std::vector<std::pair<int, std::string>> keys;  // slot index -> key; every other slot empty
  };
  // Seventy entries are six more than the index has slots; k64 to k69 are to be dropped.
  std::string seventy = "{\"next\":3,\"slots\":[";
  for (int i = 0; i < 70; ++i) seventy += (i ? ",\"k" : "\"k") + std::to_string(i) + "\"";
  seventy += "]}";
  const Case cases[] = {
      {"", 0, {}},
      {"garbage {", 0, {}},
      {"[1,2,3]", 0, {}},
      {R"({"next":5})", 5, {}},
      {R"({"next":70,"slots":["a",null,3,{"x":1},"e"]})", 6, {{0, "a"}, {4, "e"}}},
      {R"({"next":-1,"slots":"abc"})", 0, {}},
      {R"({"next":2.5,"slots":["a"]})", 0, {{0, "a"}}},
      {R"({"next":"4","slots":[]})", 0, {}},
      {seventy, 3, {{0, "k0"}, {63, "k63"}}},
  };
  // An oversized next wraps (70 becomes 70 - 64 = 6), while a negative, fractional or textual one
  // becomes 0.
  for (const Case& c : cases) {
    zw::SlotIndex index = zw::slot_index_from_json(c.text);
    EXPECT_EQ(index.next, c.next) << c.text;
    zw::SlotIndex expected;
    expected.next = c.next;
    // Here all 64 slots are compared, not just the two named in the table row.
    if (c.text == seventy) {
      for (int i = 0; i < 64; ++i) expected.slots[std::size_t(i)] = "k" + std::to_string(i);
    } else {
      for (const auto& [slot, key] : c.keys) expected.slots[std::size_t(slot)] = key;
    }
    EXPECT_EQ(index.slots, expected.slots) << c.text;
  }
}

TEST(SlotIndex, WrittenCompactWithSixtyFourEntries) {
  zw::SlotIndex index;
  index.next = 2;
  index.slots[1] = "mc \"pull\"";
  std::string nulls;
  // One null, one key and these 62 nulls make 64 entries.
  for (int i = 0; i < 62; ++i) nulls += ",null";
  EXPECT_EQ(zw::slot_index_json(index), "{\"next\":2,\"slots\":[null,\"mc \\\"pull\\\"\"" + nulls + "]}");
  EXPECT_EQ(zw::slot_index_from_json(zw::slot_index_json(index)), index);
}
