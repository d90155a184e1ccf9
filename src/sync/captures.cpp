/*
 * Folds the captures of several files into one CollectedCaptures. file_capture_from_json picks the
 * uploaded members out of a whole value, merge_one moves them into the shared result in reading
 * order, and finish_lists sorts, deduplicates and cuts the record lists once the last file is in.
 * The newest guild capture is held aside during the loop and becomes the roster at the end. A
 * missing member or one of the wrong type is passed over, so one odd file does not stop the merge.
 */
#include "sync/captures.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <unordered_set>

namespace zw {
namespace {

constexpr std::size_t kMaxRaids = 60;
constexpr std::size_t kMaxEncounters = 200;
constexpr std::size_t kMaxLootLog = 500;
constexpr std::size_t kMaxAwards = 300;
constexpr std::size_t kMaxDrops = 500;

// An unsigned value above 9223372036854775807 is refused because converting it to int64_t would
// turn it negative. A float is refused even when it is whole, such as 5.0.
bool fits_int64(const Json& v) {
  if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  return v.is_number_integer();
}

const Json* member(const Json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// Compares the exact type tag. Signed, unsigned and float numbers have separate tags, so integers
// are tested with fits_int64 instead.
const Json* member_of_type(const Json& object, const char* key, Json::value_t type) {
  const Json* v = member(object, key);
  return v && v->type() == type ? v : nullptr;
}

// Moves the elements out, so the source array keeps its size but holds moved-from values. A null
// pointer, which array_member gives for a missing or mistyped member, adds nothing.
void append_elements(std::vector<Json>& list, Json* array) {
  if (!array) return;
  for (Json& element : *array) list.push_back(std::move(element));
}

Json* array_member(Json& capture, const char* key) {
  auto it = capture.find(key);
  return it != capture.end() && it->is_array() ? &*it : nullptr;
}

Json* object_member(Json& capture, const char* key) {
  auto it = capture.find(key);
  return it != capture.end() && it->is_object() ? &*it : nullptr;
}

struct Timed {
  std::int64_t at;
  std::int64_t tie;  // second sort key (drops: awardedAt), 0 elsewhere
  Json value;
};

// Stable sort newest first, then keep the first record of each key, up to `cap`.
// A `key` returning none keeps every record (raids dedupe on time alone).
template <class KeyOf>
void order_and_cap(std::vector<Json>& list, const char* tie_field, std::size_t cap, KeyOf key_of) {
  std::vector<Timed> timed;
  timed.reserve(list.size());
  for (Json& v : list) {
    // Braced initialisers run left to right, so both times are read before the record is moved
    // away.
    timed.push_back({record_time(v), tie_field ? record_time(v, tie_field) : 0, std::move(v)});
  }
  // The sort has to be stable: records equal in both times stay in reading order, so the copy from
  // the earlier file comes first and wins the deduplication below.
  std::stable_sort(timed.begin(), timed.end(), [](const Timed& a, const Timed& b) {
    if (a.at != b.at) return a.at > b.at;
    return a.tie > b.tie;
  });
  list.clear();
  std::unordered_set<std::string> seen;
  for (Timed& t : timed) {
    // The cap counts kept records, so duplicates use up no place: 70 records with 15 repeats and a
    // cap of 60 give 55.
    if (list.size() >= cap) break;
    if (!seen.insert(key_of(t)).second) continue;
    list.push_back(std::move(t.value));
  }
}

void finish_lists(CollectedCaptures& c) {
  // Two raids with the same `at` count as one, whatever else they hold.
  order_and_cap(c.raids, nullptr, kMaxRaids, [](const Timed& t) { return std::to_string(t.at); });
  order_and_cap(c.encounters, nullptr, kMaxEncounters,
                [](const Timed& t) { return record_key(t.value, {"at", "name", "kill"}); });
  order_and_cap(c.loot_log, nullptr, kMaxLootLog,
                [](const Timed& t) { return record_key(t.value, {"at", "player", "itemId"}); });
  order_and_cap(c.awards, nullptr, kMaxAwards,
                [](const Timed& t) { return record_key(t.value, {"at", "player", "itemId"}); });
  // Copies of one drop share a dropId, and the first after sorting survives. With equal `at`, a
  // copy with awardedAt 150 sorts before one without it (0), so the awarded state is kept.
  order_and_cap(c.drops, "awardedAt", kMaxDrops, [](const Timed& t) { return record_key(t.value, {"dropId"}); });
}

void merge_one(CollectedCaptures& c, FileCapture& file, std::optional<Json>& newest_guild) {
  // A character found in several files ends with the profile of the file read last.
  for (auto& [key, profile] : file.characters) c.characters[key] = std::move(profile);
  Json& capture = file.fields;
  if (Json* acks = object_member(capture, "acks")) {
    // Only the keys matter here; the value stored under an id is not looked at.
    for (auto it = acks->begin(); it != acks->end(); ++it) c.acks.insert(it.key());
  }
  if (const Json* schema = member(capture, "schemaVersion"); schema && fits_int64(*schema)) {
    // The highest version wins, starting from the default of 2, so a file that says 1 changes
    // nothing.
    c.schema_version = std::max(c.schema_version, schema->get<std::int64_t>());
  }
  // The first file in reading order with a text version decides; later ones are not consulted.
  if (!c.addon_version) {
    if (const Json* version = member_of_type(capture, "addonVersion", Json::value_t::string)) {
      c.addon_version = version->get<std::string>();
    }
  }
  append_elements(c.raids, array_member(capture, "raids"));
  append_elements(c.encounters, array_member(capture, "encounters"));
  append_elements(c.loot_log, array_member(capture, "lootLog"));
  append_elements(c.awards, array_member(capture, "awards"));
  if (Json* drops = object_member(capture, "drops")) {
    // `drops` is an object, but its keys are let go: the record's own dropId identifies it in
    // finish_lists.
    for (Json& drop : *drops) {
      if (drop.is_object()) c.drops.push_back(std::move(drop));
    }
  }
  // Wishes are not touched by finish_lists, so they keep this order: file by file, the current
  // ones before the removed ones, with repeats and without a cap.
  if (const Json* wishes = object_member(capture, "wishlist")) {
    for (const Json& wish : *wishes) {
      if (wish.is_object()) c.wishlist.push_back(wishlist_entry(wish, false));
    }
  }
  if (const Json* removed = object_member(capture, "wishlistRemoved")) {
    for (const Json& wish : *removed) {
      if (wish.is_object()) c.wishlist.push_back(wishlist_entry(wish, true));
    }
  }
  if (Json* guild = object_member(capture, "guild")) {
    // The strict comparison keeps the earlier file's guild on a tie. A guild without a usable time
    // counts as 0, so it still serves when no other is found.
    if (!newest_guild || record_time(*guild) > record_time(*newest_guild)) newest_guild = std::move(*guild);
  }
}

}  // namespace

// The fallback 0 puts records without a usable time behind those with a positive one when sorting
// newest first.
std::int64_t record_time(const Json& record, const char* field) {
  const Json* v = member(record, field);
  return v && fits_int64(*v) ? v->get<std::int64_t>() : 0;
}

std::string record_key(const Json& record, std::initializer_list<const char*> fields) {
  std::string key;
  bool first = true;
  for (const char* field : fields) {
    // The separator is written for missing fields too, so values keep their position: at 100 with
    // no name and kill true gives 100||true. As JSON text, the number 1 and the string "1" stay
    // different.
    if (!first) key += '|';
    first = false;
    if (const Json* v = member(record, field)) key += to_json_text(*v);
  }
  return key;
}

// The entry has the same seven members whatever the wish holds: a missing one becomes null, except
// priority, which falls back to 1. A priority that is present is copied as it is, null included.
Json wishlist_entry(const Json& wish, bool removed) {
  const auto copy = [&](const char* key) -> Json {
    const Json* v = member(wish, key);
    return v ? *v : Json(nullptr);
  };
  Json entry = Json::object();
  entry["character"] = copy("character");
  entry["realm"] = copy("realm");
  entry["itemId"] = copy("itemId");
  entry["itemName"] = copy("name");
  entry["note"] = copy("note");
  const Json* priority = member(wish, "priority");
  entry["priority"] = priority ? *priority : Json(1);
  entry["removed"] = removed;
  return entry;
}

std::optional<std::string> rfc3339_from_unix_seconds(std::int64_t seconds) {
  using namespace std::chrono;
  constexpr std::int64_t kYear0 = -62167219200;      // 0000-01-01T00:00:00Z
  constexpr std::int64_t kYear10000 = 253402300800;  // 10000-01-01T00:00:00Z
  // Checked before any calendar arithmetic, so the year fits the four digits of the format. The
  // upper bound is exclusive.
  if (seconds < kYear0 || seconds >= kYear10000) return std::nullopt;
  sys_seconds t{std::chrono::seconds(seconds)};
  // Rounds down rather than towards zero, so times before 1970 keep a positive time of day: -1
  // falls on 1969-12-31 at 23:59:59, and 90061 on 1970-01-02 at 01:01:01.
  auto day = floor<days>(t);
  year_month_day ymd{day};
  hh_mm_ss<std::chrono::seconds> hms{t - day};
  char buf[40];
  int n = std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d+00:00", static_cast<int>(ymd.year()),
                        static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                        static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                        static_cast<int>(hms.seconds().count()));
  return std::string(buf, static_cast<std::size_t>(n));
}

Json roster_from_guild(Json guild) {
  Json roster = Json::object();
  // record_time answers 0 for a missing time, which formats as the start of 1970; null is left for
  // times outside the supported years.
  auto captured = rfc3339_from_unix_seconds(record_time(guild));
  roster["capturedAt"] = captured ? Json(*captured) : Json(nullptr);
  const Json* count = member(guild, "count");
  roster["count"] = count && fits_int64(*count) ? *count : Json(nullptr);
  auto members = guild.is_object() ? guild.find("members") : guild.end();
  // The guild was taken by value so that its member list can be moved. It is passed on whatever
  // its type; a missing one becomes an empty array.
  roster["members"] = members != guild.end() ? std::move(*members) : Json::array();
  return roster;
}

FileCapture file_capture_from_json(Json capture) {
  FileCapture file;
  if (!capture.is_object()) return file;
  // Names that are absent are not added to `fields`. Types are left unchecked here because
  // merge_one tests them.
  for (const char* name : kUploadedMembers) {
    if (auto it = capture.find(name); it != capture.end()) file.fields[name] = std::move(*it);
  }
  if (Json* characters = object_member(capture, "characters")) {
    for (auto it = characters->begin(); it != characters->end(); ++it) file.characters[it.key()] = to_json_text(*it);
  }
  return file;
}

CollectedCaptures merge_captures(std::vector<Json> captures) {
  std::vector<FileCapture> files;
  files.reserve(captures.size());
  for (Json& capture : captures) files.push_back(file_capture_from_json(std::move(capture)));
  return merge_file_captures(std::move(files));
}

CollectedCaptures merge_file_captures(std::vector<FileCapture> files) {
  CollectedCaptures c;
  std::optional<Json> newest_guild;
  for (FileCapture& file : files) merge_one(c, file, newest_guild);
  // Must follow the loop: records appended later would be neither sorted, deduplicated nor counted
  // against the caps.
  finish_lists(c);
  if (newest_guild) c.roster = roster_from_guild(std::move(*newest_guild));
  return c;
}

// Removed wishes count as data too, and so does a guild object with nothing in it, since it still
// yields a roster.
bool has_captured_data(const CollectedCaptures& c) {
  return !c.characters.empty() || !c.acks.empty() || !c.raids.empty() || !c.encounters.empty() ||
         !c.loot_log.empty() || !c.awards.empty() || !c.drops.empty() || !c.wishlist.empty() || c.roster.has_value();
}

}  // namespace zw
