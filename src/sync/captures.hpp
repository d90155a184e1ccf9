#pragma once
// The merge of every SavedVariables capture a sync run read: what the addon
// captured on all accounts and clients, ordered, deduplicated and capped.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/json.hpp"

namespace zw {

// What a sync takes from one SavedVariables file: the members of ZestwickDB
// it uploads, and nothing else.
struct FileCapture {
  Json fields = Json::object();  // acks, schemaVersion, addonVersion, raids, encounters, lootLog,
                                 // awards, drops, wishlist, wishlistRemoved and guild, where present
  std::map<std::string, std::string> characters;  // character key -> profile as JSON text, when
                                                  // `characters` is an object
};

// The ZestwickDB members a sync reads besides `characters`.
inline constexpr const char* kUploadedMembers[] = {"acks",  "schemaVersion", "addonVersion", "raids",
                                                   "encounters", "lootLog", "awards", "drops",
                                                   "wishlist", "wishlistRemoved", "guild"};

struct CollectedCaptures {
  std::map<std::string, std::string> characters;  // character key -> profile as JSON text; byte-wise key order
  std::set<std::string> acks;              // acknowledged inbox item ids
  std::int64_t schema_version = 2;
  std::optional<std::string> addon_version;
  std::vector<Json> raids;
  std::vector<Json> encounters;
  std::vector<Json> loot_log;
  std::vector<Json> awards;
  std::vector<Json> drops;
  std::vector<Json> wishlist;  // wishlist entries, see wishlist_entry
  std::optional<Json> roster;  // {capturedAt, count, members} from the newest guild capture
};

// Merges the files of one run in reading order. Members of the wrong type are
// ignored; lists are sorted newest first, deduplicated by their record keys
// and cut to their caps.
CollectedCaptures merge_file_captures(std::vector<FileCapture> files);

// What a sync takes from a whole ZestwickDB value (nothing from one that is
// not an object).
FileCapture file_capture_from_json(Json capture);

// merge_file_captures of whole ZestwickDB values.
CollectedCaptures merge_captures(std::vector<Json> captures);

// False when nothing but schemaVersion and addonVersion was found.
bool has_captured_data(const CollectedCaptures& collected);

// The member `at` when it is an integer that fits 64 signed bits, else 0.
std::int64_t record_time(const Json& record, const char* field = "at");

// The compact JSON texts of `record`'s members named in `fields` (empty text
// for a missing member or a record that is not an object), joined with "|".
std::string record_key(const Json& record, std::initializer_list<const char*> fields);

// One entry of the upload's wishlist from a value of `wishlist` (removed false)
// or `wishlistRemoved` (removed true).
Json wishlist_entry(const Json& wish, bool removed);

// The upload's roster object from a guild capture.
Json roster_from_guild(Json guild);

// Whole Unix seconds as RFC 3339 UTC text without a fraction, or none outside
// the years 0000 to 9999.
std::optional<std::string> rfc3339_from_unix_seconds(std::int64_t seconds);

}  // namespace zw
