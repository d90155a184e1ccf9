/*
 * Checks the exact bytes of the upload body, the digest made from them and the rule that skips a
 * repeated upload. Merged captures become a body either as one text or as pieces, and both ways
 * must agree. The digest covers the user, the pairing time and the body, so any change in member
 * order or spacing counts as a new upload. last_upload_record stores that digest with a time, and
 * upload_is_recent later compares such a record with the next body.
 */
#include <gtest/gtest.h>

#include "sync/payload.hpp"

using zw::Json;
using namespace std::chrono;

// All members are present even when nothing was captured: lists are empty, the unknown addon
// version and roster are null, and schemaVersion has its lowest value, 2.
TEST(SyncPayload, HasItsTwelveMembersInKeyOrder) {
  zw::CollectedCaptures empty;
  EXPECT_EQ(zw::sync_payload_text(empty),
            R"({"acks":[],"addonVersion":null,"awards":[],"characters":[],"drops":[],"encounters":[],"lootLog":[],)"
            R"("protocol":1,"raids":[],"roster":null,"schemaVersion":2,"wishlist":[]})");

  auto c = zw::merge_captures({Json::parse(R"({
      "characters":{"Bo-R":{"name":"Bo","gear":[{"slot":"HEAD","itemId":1}]},"Ann-R":{"name":"Ann","level":60}},
      "acks":{"z1":1,"a1":2},"addonVersion":"0.18.2","schemaVersion":3,
      "raids":[{"at":1,"size":1}],"guild":{"at":0,"count":1,"members":[{"name":"Ann"}]},
      "wishlist":{"ann:1":{"itemId":1,"name":"Sword","character":"Ann","priority":2,"at":5}}})")});
  // Only the profiles go out, without their map keys, but the keys set their order: Ann-R comes
  // before Bo-R although it was written second.
  EXPECT_EQ(zw::sync_payload_text(c),
            R"({"acks":["a1","z1"],"addonVersion":"0.18.2","awards":[],)"
            R"("characters":[{"level":60,"name":"Ann"},{"gear":[{"itemId":1,"slot":"HEAD"}],"name":"Bo"}],)"
            R"("drops":[],"encounters":[],"lootLog":[],"protocol":1,"raids":[{"at":1,"size":1}],)"
            R"("roster":{"capturedAt":"1970-01-01T00:00:00+00:00","count":1,"members":[{"name":"Ann"}]},)"
            R"("schemaVersion":3,"wishlist":[{"character":"Ann","itemId":1,"itemName":"Sword","note":null,)"
            R"("priority":2,"realm":null,"removed":false}]})");
}

// The body in pieces: joined it is the body's text, its digest is the
// joined text's, and the profiles go in as the very bytes that were read.
TEST(SyncPayload, PiecesJoinToTheTextAndDigestTheSame) {
  // Three profiles make sure the separators between pieces are right for a first, a middle and a
  // last one.
  auto c = zw::merge_captures({Json::parse(R"({
      "characters":{"Bo-R":{"name":"Bo"},"Ann-R":{"name":"Ann","level":60},"Cy-R":{"name":"Cy"}},
      "acks":{"a1":2},"raids":[{"at":1,"size":1}]})")});
  zw::SyncPayloadPieces payload = zw::sync_payload_pieces(c);
  const std::string text = payload.text();
  EXPECT_EQ(text,
            R"({"acks":["a1"],"addonVersion":null,"awards":[],)"
            R"("characters":[{"level":60,"name":"Ann"},{"name":"Bo"},{"name":"Cy"}],)"
            R"("drops":[],"encounters":[],"lootLog":[],"protocol":1,"raids":[{"at":1,"size":1}],)"
            R"("roster":null,"schemaVersion":2,"wishlist":[]})");
  EXPECT_EQ(payload.size(), text.size());
  EXPECT_EQ(zw::payload_digest("123", "2024-06-01T19:05:00+00:00", payload.pieces()),
            zw::payload_digest("123", "2024-06-01T19:05:00+00:00", text));
  for (const auto& [key, profile] : c.characters) {
    bool shared = false;
    // Comparing addresses, not contents, shows that a piece points at the profile text held in c
    // and not at a copy.
    for (std::string_view piece : payload.pieces()) shared = shared || piece.data() == profile.data();
    EXPECT_TRUE(shared) << key;
  }
  // Moving the pieces keeps them valid.
  zw::SyncPayloadPieces moved = std::move(payload);
  // Views into a short string's own storage would dangle after a move, so the text is read again
  // from the new object.
  EXPECT_EQ(moved.text(), text);
}

TEST(PayloadDigest, HashesUserPairingAndBodyWithZeroSeparators) {
  EXPECT_EQ(zw::payload_digest("123", "2024-06-01T19:05:00+00:00", R"({"a":1})"),
            "cbd0b168becae6cf93b7720502985726159b0c85d881eee55776dcd775bc4e9f");
  EXPECT_EQ(zw::payload_digest("", "", ""), "96a296d224f285c67bee93c30f8a309157f0daa35dc5b87e410b78630a09cfc7");
  // Moving a byte across the separator changes the digest.
  EXPECT_NE(zw::payload_digest("12", "3", "x"), zw::payload_digest("1", "23", "x"));
}

// A skip needs a matching digest and a readable time less than a day old. A record that is
// missing, malformed or of another type never skips, so in doubt the body is sent.
TEST(SkipRule, SkipsOnlyTheSameDigestWithinADay) {
  // Noon on 2 March 2026; the times in the cases below are to be read against it.
  const zw::Timestamp now = zw::Timestamp(sys_days(2026y / March / 2d)) + hours(12);
  const std::string d = std::string(64, 'a');
  struct Case {
    Json last;
    bool skip;
  } cases[] = {
      {Json{{"digest", d}, {"at", "2026-03-02T11:00:00+00:00"}}, true},
      {Json{{"digest", d}, {"at", "2026-03-01T12:00:00.1+00:00"}}, true},   // 23:59:59.9 ago rounds down
      {Json{{"digest", d}, {"at", "2026-03-01T12:00:00+00:00"}}, false},    // exactly 24 hours
      {Json{{"digest", d}, {"at", "2026-03-01T14:00:00+02:00"}}, false},    // the same instant, written +02:00
      {Json{{"digest", d}, {"at", "2026-03-09T00:00:00+00:00"}}, true},     // in the future
      {Json{{"digest", d}, {"at", "9999-12-31T23:59:59+00:00"}}, true},     // far in the future
      {Json{{"digest", d}, {"at", "1600-01-01T00:00:00+00:00"}}, false},    // long ago, not wrapped round
      {Json{{"digest", d}, {"at", "0001-01-01T00:00:00+00:00"}}, false},
      {Json{{"digest", std::string(64, 'b')}, {"at", "2026-03-02T11:00:00+00:00"}}, false},
      {Json{{"digest", d}, {"at", "yesterday"}}, false},
      {Json{{"digest", d}, {"at", 1772445600}}, false},
      {Json{{"digest", d}}, false},
      {Json{{"at", "2026-03-02T11:00:00+00:00"}}, false},
      {Json(nullptr), false},
      {Json::array({d, "2026-03-02T11:00:00+00:00"}), false},
  };
  for (const auto& c : cases) EXPECT_EQ(zw::upload_is_recent(c.last, d, now), c.skip) << c.last.dump();
}

TEST(SkipRule, RecordsDigestAndTime) {
  // The five milliseconds show that a fraction is written with its leading zeros, as .005.
  const zw::Timestamp now = zw::Timestamp(sys_days(2026y / March / 2d)) + hours(12) + milliseconds(5);
  EXPECT_EQ(zw::to_json_text(zw::last_upload_record("ab", now)), R"({"at":"2026-03-02T12:00:00.005+00:00","digest":"ab"})");
}
