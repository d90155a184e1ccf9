/*
 * Checks how capture files are merged into the one record that gets uploaded. Each test gives
 * whole files as JSON text, in the order they are merged, and passes them through merge to
 * zw::merge_captures. The result is compared field by field or, for lists, as the joined text that
 * texts builds, so content and order are checked together. File order matters throughout, because
 * several tie-breaks depend on which file came first. The closing tests cover the roster
 * conversion and the test for whether anything was captured at all.
 */
#include <gtest/gtest.h>

#include "sync/captures.hpp"

using zw::Json;

namespace {

// Keeps the files in the order given, which decides ties. Text that is not JSON throws here, so a
// typo in a test shows up as an exception and not as an ignored capture.
zw::CollectedCaptures merge(std::initializer_list<const char*> files) {
  std::vector<Json> values;
  for (const char* f : files) values.push_back(Json::parse(f));
  return zw::merge_captures(std::move(values));
}

// Ends every entry with a semicolon, so an empty list gives an empty text and a missing, extra or
// swapped entry changes the result.
std::string texts(const std::vector<Json>& list) {
  std::string out;
  for (const Json& v : list) out += zw::to_json_text(v) + ";";
  return out;
}

}  // namespace

// Ann-Realm is in both files and comes from the second; Bo-Realm is only in the first and stays.
TEST(MergeCaptures, LaterFileSuppliesACharacterAndKeysStayOrdered) {
  auto c = merge({R"({"characters":{"Ann-Realm":{"level":60,"from":"first"},"Bo-Realm":{"level":1}}})",
                  R"({"characters":{"Ann-Realm":{"level":61,"from":"second"},"Abe-Realm":{"level":5}}})"});
  ASSERT_EQ(c.characters.size(), 3u);
  std::vector<std::string> keys;
  for (const auto& [k, v] : c.characters) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"Abe-Realm", "Ann-Realm", "Bo-Realm"}));
  // A character is held as JSON text, not as a parsed value, so it has to be parsed before a
  // member can be read.
  EXPECT_EQ(Json::parse(c.characters["Ann-Realm"])["from"], "second");
}

// A member of the wrong type counts as absent and does not spoil the rest of the merge: the list
// under acks is dropped, yet a2 from a later file still arrives.
TEST(MergeCaptures, MembersOfTheWrongTypeAreIgnored) {
  // Lists where maps belong and the reverse, a float schemaVersion, a numeric
  // addonVersion, and a capture that is not an object at all.
  auto c = merge({R"({"characters":[{"name":"X"}],"acks":["a1"],"drops":[{"dropId":"d1","at":1}],
                      "wishlist":[{"itemId":1}],"wishlistRemoved":[{"itemId":2}],"guild":[{"at":5}],
                      "raids":{"1":{"at":3}},"encounters":{"x":1},"lootLog":{"y":2},"awards":{"z":3},
                      "schemaVersion":7.0,"addonVersion":18})",
                  R"([1,2,3])", R"("text")",
                  R"({"acks":{"a2":100},"schemaVersion":1,"addonVersion":"0.18.2"})",
                  R"({"addonVersion":"0.17.0","schemaVersion":3})"});
  EXPECT_TRUE(c.characters.empty());
  EXPECT_EQ(c.acks, (std::set<std::string>{"a2"}));
  EXPECT_TRUE(c.drops.empty());
  EXPECT_TRUE(c.wishlist.empty());
  EXPECT_FALSE(c.roster);
  EXPECT_TRUE(c.raids.empty() && c.encounters.empty() && c.loot_log.empty() && c.awards.empty());
  // The float 7.0 would win if it counted. Among the integers 1 and 3 the larger is taken.
  EXPECT_EQ(c.schema_version, 3);
  // The number 18 does not take the place of a version text, and the 0.17.0 of the last file does
  // not replace 0.18.2.
  EXPECT_EQ(c.addon_version, "0.18.2");
}

// The result never falls below 2, so a lone 1 gives 2. Order plays no part: 5 followed by 4 stays
// 5.
TEST(MergeCaptures, SchemaVersionIsAtLeastTwoAndTakesTheLargestInteger) {
  EXPECT_EQ(merge({R"({"schemaVersion":1})"}).schema_version, 2);
  EXPECT_EQ(merge({R"({"schemaVersion":5})", R"({"schemaVersion":4})"}).schema_version, 5);
  EXPECT_EQ(merge({R"({"schemaVersion":9223372036854775807})"}).schema_version, INT64_MAX);
  // Past 64 signed bits: not an integer of the record.
  EXPECT_EQ(merge({R"({"schemaVersion":18446744073709551615})"}).schema_version, 2);
}

// Only the keys matter. The key a has the value 2 in one file and 9 in another and is still a
// single entry; an empty map adds nothing.
TEST(MergeCaptures, AcksAreTheUnionOfEveryFilesKeys) {
  auto c = merge({R"({"acks":{"b":1,"a":2}})", R"({"acks":{"c":3,"a":9}})", R"({"acks":{}})"});
  EXPECT_EQ(c.acks, (std::set<std::string>{"a", "b", "c"}));
}

// Time, name and kill make two encounters the same; zone and by do not. The kill at 100 seen by
// ann and bo is therefore kept once, in the first file's copy, while the failed try at 100 is a
// separate entry. The list runs from newest to oldest.
TEST(MergeCaptures, EncountersFromTwoRaidersAreUploadedOnce) {
  auto c = merge({R"({"encounters":[{"at":100,"name":"Onyxia","kill":true,"zone":"Lair","by":"ann"},
                                    {"at":90,"name":"Onyxia","kill":false}]})",
                  R"({"encounters":[{"at":100,"name":"Onyxia","kill":true,"zone":"Lair","by":"bo"},
                                    {"at":100,"name":"Onyxia","kill":false}]})"});
  EXPECT_EQ(texts(c.encounters),
            R"({"at":100,"by":"ann","kill":true,"name":"Onyxia","zone":"Lair"};{"at":100,"kill":false,"name":"Onyxia"};)"
            R"({"at":90,"kill":false,"name":"Onyxia"};)");
}

// The time alone identifies a snapshot, and the first file read wins: size 2 beats size 3 at time
// 30, and size 1 beats size 5 at time 10.
TEST(MergeCaptures, RaidSnapshotsKeepOnePerDistinctTime) {
  auto c = merge({R"({"raids":[{"at":10,"size":1},{"at":30,"size":2}]})",
                  R"({"raids":[{"at":30,"size":3},{"at":20,"size":4},{"at":10,"size":5}]})"});
  EXPECT_EQ(texts(c.raids), R"({"at":30,"size":2};{"at":20,"size":4};{"at":10,"size":1};)");
}

// The copy with the later awardedAt is taken whole, without mixing members of both. For d1 a copy
// awarded at 55 beats one with no award time. For d2 the copy from 80 beats the one from 70, so
// the winner Ann disappears.
TEST(MergeCaptures, TheAwardedCopyOfADropWins) {
  auto c = merge({R"({"drops":{"d1":{"dropId":"d1","at":50,"itemId":1},
                              "d2":{"dropId":"d2","at":60,"itemId":2,"winner":"Ann","awardedAt":70}}})",
                  R"({"drops":{"d1":{"dropId":"d1","at":50,"itemId":1,"winner":"Bo","awardedAt":55},
                              "d2":{"dropId":"d2","at":60,"itemId":2,"awardedAt":80}},
                      "x":1})"});
  // d2 taken back later (awardedAt 80, no winner) beats the earlier award.
  EXPECT_EQ(texts(c.drops), R"({"at":60,"awardedAt":80,"dropId":"d2","itemId":2};)"
                            R"({"at":50,"awardedAt":55,"dropId":"d1","itemId":1,"winner":"Bo"};)");
}

// A differing boss or awardedBy does not make a new entry, so the first file's copy stays. A
// different item or player at the same time does. The two lists are deduplicated apart: time 5,
// Ann, item 7 remains in both.
TEST(MergeCaptures, LootAndAwardsDeduplicateOnTimePlayerAndItem) {
  auto c = merge({R"({"lootLog":[{"at":5,"player":"Ann","itemId":7,"boss":"A"},{"at":5,"player":"Ann","itemId":8}],
                      "awards":[{"at":5,"player":"Ann","itemId":7,"awardedBy":"Zed"}]})",
                  R"({"lootLog":[{"at":5,"player":"Ann","itemId":7,"boss":"B"},{"at":6,"player":"Bo","itemId":7}],
                      "awards":[{"at":5,"player":"Ann","itemId":7,"awardedBy":"Yul"},{"at":5,"player":"Bo","itemId":7}]})"});
  EXPECT_EQ(texts(c.loot_log), R"({"at":6,"itemId":7,"player":"Bo"};{"at":5,"boss":"A","itemId":7,"player":"Ann"};)"
                               R"({"at":5,"itemId":8,"player":"Ann"};)");
  EXPECT_EQ(texts(c.awards), R"({"at":5,"awardedBy":"Zed","itemId":7,"player":"Ann"};{"at":5,"itemId":7,"player":"Bo"};)");
}

TEST(MergeCaptures, RecordsOfUnexpectedShapeSortAsTimeZeroAndKeyOnEmptyTexts) {
  auto c = merge({R"({"encounters":["odd",{"at":"5","name":"A"},{"at":1,"name":"B"},7,"odd"],
                      "raids":[3,{"at":2.5},{"at":1}]})"});
  // "odd", the text time and 7 all key as "||" or with their members: the first
  // of the time-zero records with an empty key wins; {"at":"5"} keys on its texts.
  EXPECT_EQ(texts(c.encounters), R"({"at":1,"name":"B"};"odd";{"at":"5","name":"A"};)");
  // The 3 and the record with the fractional time 2.5 both count as time zero, so they collide and
  // the earlier one, 3, is kept.
  EXPECT_EQ(texts(c.raids), R"({"at":1};3;)");
}

TEST(MergeCaptures, ListsAreCutToTheirCaps) {
  struct Case {
    const char* list;
    std::size_t cap;
    // A pointer to member lets one loop check four lists of the record.
    std::vector<Json> zw::CollectedCaptures::*member;
  } cases[] = {{"raids", 60, &zw::CollectedCaptures::raids},
               {"encounters", 200, &zw::CollectedCaptures::encounters},
               {"lootLog", 500, &zw::CollectedCaptures::loot_log},
               {"awards", 300, &zw::CollectedCaptures::awards}};
  for (const auto& k : cases) {
    Json file = Json::object();
    // Each entry has its own time, so none is lost as a duplicate and only the cap can shorten the
    // list.
    for (int i = 0; i < 700; ++i) file[k.list].push_back({{"at", i}, {"name", "n"}, {"player", "p"}, {"itemId", 1}});
    auto c = zw::merge_captures({file});
    const auto& list = c.*k.member;
    ASSERT_EQ(list.size(), k.cap) << k.list;
    EXPECT_EQ(list.front()["at"], 699) << k.list;
    // The newest entries survive. With a cap of 60 the times 699 down to 640 remain, and 700 - 60
    // = 640 is the last.
    EXPECT_EQ(list.back()["at"], 700 - static_cast<int>(k.cap)) << k.list;
  }
  Json drops = Json::object();
  for (int i = 0; i < 700; ++i) drops["drops"]["d" + std::to_string(i)] = {{"dropId", "d" + std::to_string(i)}, {"at", i}};
  EXPECT_EQ(zw::merge_captures({drops}).drops.size(), 500u);
}

// The entry is built anew: name becomes itemName, removedAt is left out, a missing note or realm
// is null, and a missing priority is 1.
TEST(MergeCaptures, WishlistRemovedEntryByteForByte) {
  auto c = merge({R"({"wishlistRemoved":{"ann:19019":{"itemId":19019,"name":"X","character":"Ann","removedAt":1}}})"});
  ASSERT_EQ(c.wishlist.size(), 1u);
  EXPECT_EQ(zw::to_json_text(c.wishlist[0]),
            R"({"character":"Ann","itemId":19019,"itemName":"X","note":null,"priority":1,"realm":null,"removed":true})");
}

// Within a file the wishlist comes before the removed entries, each in key order. Entries are not
// deduplicated across files, so item 2 appears twice, and the text under z is skipped.
TEST(MergeCaptures, WishlistEntriesFollowFilesThenKeysAndCopyValuesAsTheyAre) {
  auto c = merge({R"({"wishlistRemoved":{"a:1":{"itemId":1}},
                      "wishlist":{"b:3":{"itemId":3,"priority":"high","note":"bis"},"a:2":{"itemId":2,"priority":4}}})",
                  R"({"wishlist":{"a:2":{"itemId":2,"priority":4},"z":"not an object"}})"});
  std::string ids;
  // Both members must exist in every entry, since reading a missing key from a const Json is not
  // allowed.
  for (const Json& e : c.wishlist) ids += e["itemId"].dump() + (e["removed"].get<bool>() ? "r " : " ");
  EXPECT_EQ(ids, "2 3 1r 2 ");
  EXPECT_EQ(c.wishlist[1]["priority"], "high");
  EXPECT_EQ(c.wishlist[1]["note"], "bis");
}

// The second and third captures tie at 200, and the earlier file wins with count 41. 200 seconds
// past the epoch is 00:03:20.
TEST(MergeCaptures, RosterComesFromTheNewestGuildCapture) {
  auto c = merge({R"({"guild":{"at":100,"count":40,"members":[{"name":"Ann"}]}})",
                  R"({"guild":{"at":200,"count":41,"members":[{"name":"Bo"}]}})",
                  R"({"guild":{"at":200,"count":42,"members":[]}})"});
  ASSERT_TRUE(c.roster);
  EXPECT_EQ(zw::to_json_text(*c.roster), R"({"capturedAt":"1970-01-01T00:03:20+00:00","count":41,"members":[{"name":"Bo"}]})");
}

// A missing time counts as 0. Times outside the years 0000 to 9999 give null: 253402300799 is the
// last second that can be written, and one more is too many. A count that is not an integer
// becomes null, while members of another shape are passed on as they are.
TEST(MergeCaptures, RosterFieldsFallBack) {
  struct Case {
    const char* guild;
    const char* roster;
  } cases[] = {
      {R"({})", R"({"capturedAt":"1970-01-01T00:00:00+00:00","count":null,"members":[]})"},
      {R"({"at":1717268700,"count":"40","members":{}})", R"({"capturedAt":"2024-06-01T19:05:00+00:00","count":null,"members":{}})"},
      {R"({"at":-62167219200,"count":1.5})", R"({"capturedAt":"0000-01-01T00:00:00+00:00","count":null,"members":[]})"},
      {R"({"at":253402300799})", R"({"capturedAt":"9999-12-31T23:59:59+00:00","count":null,"members":[]})"},
      {R"({"at":253402300800})", R"({"capturedAt":null,"count":null,"members":[]})"},
      {R"({"at":-9223372036854775808})", R"({"capturedAt":null,"count":null,"members":[]})"},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(zw::to_json_text(zw::roster_from_guild(Json::parse(k.guild))), k.roster) << k.guild;
  }
}

// Versions, settings and empty containers do not count as captured data.
TEST(MergeCaptures, OnlyVersionsIsNothingCaptured) {
  EXPECT_FALSE(zw::has_captured_data(merge({R"({"schemaVersion":2,"addonVersion":"0.18.2","settings":{"a":1},
                                               "raids":{},"characters":{},"acks":{},"wishlist":{}})"})));
  // One entry in a single member is enough, even an empty object or a bare number, and so is an
  // empty guild object.
  for (const char* file : {R"({"characters":{"A-B":{}}})", R"({"acks":{"a":1}})", R"({"raids":[{"at":1}]})",
                           R"({"encounters":[1]})", R"({"lootLog":[1]})", R"({"awards":[1]})",
                           R"({"drops":{"d":{}}})", R"({"wishlistRemoved":{"k":{}}})", R"({"guild":{}})"}) {
    EXPECT_TRUE(zw::has_captured_data(merge({file}))) << file;
  }
}
