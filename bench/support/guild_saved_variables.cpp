/*
 * Builds the text of a SavedVariables file for a made-up guild, sized by a GuildFileShape, and can
 * save it to disk. GuildFile walks the sections in a fixed order and sends each field through one
 * SavedVariablesWriter into a single string. All its sections draw from one seeded Random, so a
 * draw added or removed in one of them changes the random values in those after it. Times count
 * back from a constant instead of the clock, so a run on another day gives the same text. To hit a
 * wanted size, guild_shape_of_size renders trial files in memory and measures them.
 */
#include "support/guild_saved_variables.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "support/saved_variables_writer.hpp"

namespace zwbench {
namespace {

constexpr std::int64_t kNow = 1'717'268'700;  // 2024-06-01T19:05:00Z
// Seven days in seconds, 7 * 86,400; recent() spreads its times over this span and casts it to
// int, which it fits.
constexpr std::int64_t kWeek = 604'800;

constexpr std::array kClasses = {"Druid", "Hunter", "Mage", "Paladin", "Priest", "Rogue", "Shaman", "Warlock", "Warrior"};
constexpr std::array kRaces = {"Human", "Dwarf", "Night Elf", "Gnome", "Orc", "Undead", "Tauren", "Troll"};
constexpr std::array kZones = {"Molten Core", "Blackwing Lair", "Onyxia's Lair", "Zul'Gurub", "Ahn'Qiraj",
                               "Naxxramas", "Orgrimmar", "Ironforge", "Stormwind City", "Eastern Plaguelands"};
constexpr std::array kBosses = {"Lucifron", "Magmadar", "Gehennas", "Garr", "Baron Geddon", "Shazzrah",
                                "Golemagg the Incinerator", "Majordomo Executus", "Ragnaros", "Onyxia",
                                "Razorgore the Untamed", "Vaelastrasz the Corrupt", "Nefarian"};
constexpr std::array kRanks = {"Guild Master", "Officer", "Veteran", "Raider", "Member", "Initiate", "Alt"};
constexpr std::array kProfessions = {"Alchemy", "Blacksmithing", "Enchanting", "Engineering", "Herbalism",
                                     "Leatherworking", "Mining", "Skinning", "Tailoring"};
constexpr std::array kSlots = {"HEAD", "NECK", "SHOULDER", "CHEST", "WAIST", "LEGS", "FEET", "WRIST", "HANDS",
                               "FINGER1", "FINGER2", "TRINKET1", "TRINKET2", "BACK", "MAINHAND", "OFFHAND",
                               "RANGED"};
constexpr std::array kQualities = {"1eff00", "0070dd", "a335ee", "ff8000"};
constexpr std::array kReasons = {"COUNCIL", "DISENCHANT", "BANK", "FREE_ROLL"};
constexpr std::array kSyllables = {"an", "bel", "cor", "dra", "el", "fen", "gar", "hal", "ith", "jor", "kel",
                                   "lor", "mar", "nim", "or", "pel", "quin", "ros", "sil", "tor", "ul", "var",
                                   "wen", "xan", "yor", "zul"};
constexpr std::array kWords = {"Bracers", "of", "the", "Eternal", "Flame", "Helm", "Might", "Ancient", "Shadow",
                               "Gauntlets", "Wisdom", "Dragon", "Blade", "Robe", "Elements", "Storm", "Fury",
                               "Sorcerer", "Belt", "Cloak", "Legplates", "Giantstalker", "Arcanist", "Prophecy"};

// splitmix64: small, fast, the same everywhere.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  // The state moves on by a fixed odd step and only a copy of it is mixed, so neighbouring seeds,
  // such as those of member_name, still give unrelated values.
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Gives 0 to n - 1. n must be above zero, since the remainder by zero is undefined; callers with
  // a count that may be zero pass std::max(1, count).
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
  // Both ends are included: between(2, 5) is 2 + below(4), so 2, 3, 4 or 5.
  int between(int lo, int hi) { return lo + below(hi - lo + 1); }
  template <class A>
  const char* pick(const A& list) {
    // The list must not be empty. The result points at a string literal, so callers may hold it
    // across later draws, as raids() and drops() do.
    return list[static_cast<std::size_t>(below(static_cast<int>(list.size())))];
  }

 private:
  std::uint64_t state_;
};

// Needs at least one syllable, as the first letter is changed in place. The arithmetic relies on
// kSyllables being lower-case ASCII: "kel" and "dra" become "Keldra".
std::string capitalized_name(Random& r, int syllables) {
  std::string name;
  for (int i = 0; i < syllables; ++i) name += r.pick(kSyllables);
  name[0] = static_cast<char>(name[0] - 'a' + 'A');
  return name;
}

std::string phrase(Random& r, int words) {
  std::string text;
  for (int i = 0; i < words; ++i) {
    if (i) text += ' ';
    text += r.pick(kWords);
  }
  return text;
}

// Roster names come from the guild, not the account: every file shares them.
std::string member_name(int index) {
  // A fresh generator per index makes the name depend on the index alone, so the roster, raids,
  // loot and awards can each ask for member 12 and get the same name without a shared table.
  Random r(0xC0FFEEull + static_cast<std::uint64_t>(index));
  // Even indexes get two syllables and odd ones three; each seventh also carries the realm, so
  // readers meet both forms. Index 7 has three syllables and the suffix, index 8 two and none.
  return capitalized_name(r, 2 + index % 2) + (index % 7 == 0 ? "-Firemaw" : "");
}

class GuildFile {
 public:
  GuildFile(const GuildFileShape& shape, std::string& out) : shape_(shape), r_(shape.seed), w_(out) {
    // Drawn before anything is written, because the header fields, the character keys and the
    // award records all refer to these names.
    for (int i = 0; i < shape.characters; ++i) characters_.push_back(capitalized_name(r_, 2 + i % 2));
  }

  void write() {
    w_.begin_global("ZestwickDB");
    w_.field("schemaVersion", 2);
    w_.field("addonVersion", "0.18.2");
    w_.field("protocol", 1);
    w_.field("recipeFormat", 2);
    w_.field("wishlistModel", 2);
    w_.field("lastCaptureAt", kNow - 60);
    w_.field("dataFileAt", kNow - 3600);
    w_.field("lastExportAt", kNow - 120);
    // The shape may have no characters, so each use of the first name outside the character loops
    // has a fallback.
    w_.field("lastExportName", characters_.empty() ? "" : characters_[0] + "-Firemaw");
    w_.field("lastCode", export_code());
    settings();
    characters();
    profession_detail();
    guild();
    raids();
    encounters();
    loot_log();
    drops();
    awards();
    wishlist();
    acks();
    inbox();
    log();
    w_.end_table();
  }

 private:
  // `["name"] = {` with `count` positional records, each written by `record(i)`.
  template <class Record>
  void records(std::string_view name, int count, Record record) {
    // A count of zero still writes the field, as an empty table. The callback must close whatever
    // tables it opens, since the end_table() after it closes the record itself.
    w_.begin_field(name);
    for (int i = 0; i < count; ++i) {
      w_.begin_item();
      record(i);
      w_.end_table();
    }
    w_.end_table();
  }

  // Both character tables use this key, so an entry in one can be matched with the other. i must
  // be below the number of characters, as nothing checks it here.
  std::string character_key(int i) const { return characters_[static_cast<std::size_t>(i)] + "-Firemaw"; }
  std::int64_t recent() { return kNow - r_.below(static_cast<int>(kWeek)); }
  std::string item_name() { return phrase(r_, r_.between(2, 5)); }
  int item_id() { return r_.between(2000, 24000); }

  std::string export_code() {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string code = "!ZW1!";
    // below(64) matches the 64 letters of the alphabet, leaving out the terminating zero of the
    // array. The code is five characters longer than export_code_chars.
    for (int i = 0; i < shape_.export_code_chars; ++i) code += kAlphabet[r_.below(64)];
    return code;
  }

  void settings() {
    // Constants only: this section takes nothing from the generator, so editing it leaves the
    // random values of later sections as they were.
    w_.begin_field("settings");
    w_.field("minimapAngle", 213.72);
    w_.field("lastPage", "raid");
    w_.field("bisList", "phase3-melee");
    w_.begin_field("windowPos");
    w_.begin_field("main");
    w_.field("x", 412.5);
    w_.field("y", -188.0);
    w_.end_table();
    w_.end_table();
    w_.begin_field("windowSize");
    w_.begin_field("main");
    w_.field("w", 720);
    w_.field("h", 480);
    w_.end_table();
    w_.end_table();
    w_.begin_field("assignmentView");
    w_.field("plan", "mc-week-22");
    w_.field("block", 3);
    w_.end_table();
    w_.end_table();
  }

  void recipes(int count) {
    records("recipes", count, [&](int) {
      w_.field("name", phrase(r_, r_.between(2, 4)));
      w_.field("spellId", r_.between(2000, 30000));
      // About one recipe in four has no itemId, so readers must cope with the field being absent.
      if (r_.below(4)) w_.field("itemId", item_id());
    });
  }

  void gear() {
    w_.begin_field("gear");
    // One record per slot, all 17 filled. Enchants appear on about half of them and gems on about
    // a fifth, which varies the set of fields from record to record.
    for (const char* slot : kSlots) {
      w_.begin_item();
      w_.field("slot", slot);
      w_.field("itemId", item_id());
      w_.field("name", item_name());
      w_.field("quality", r_.pick(kQualities));
      w_.field("itemLevel", r_.between(55, 88));
      if (r_.below(2)) {
        w_.field("enchantId", r_.between(1800, 2600));
        w_.field("enchant", "+" + std::to_string(r_.between(3, 30)) + " " + r_.pick(kWords));
      }
      if (r_.below(5) == 0) {
        w_.begin_field("gems");
        w_.item(static_cast<std::int64_t>(item_id()));
        w_.end_table();
      }
      w_.end_table();
    }
    w_.end_table();
  }

  void talents() {
    w_.begin_field("talents");
    // Both are gathered while the trees are being written, which is why their fields come after
    // the records call. Trees with 21, 14 and 0 points give "21/14/0" and 35.
    int total = 0;
    std::string summary;
    records("trees", shape_.talent_trees, [&](int t) {
      // Only the first two trees get points. The talents' ranks are drawn separately and do not
      // add up to this number.
      int points = t >= 2 ? 0 : r_.between(10, 31);
      total += points;
      summary += (t ? "/" : "") + std::to_string(points);
      w_.field("name", capitalized_name(r_, 3));
      w_.field("points", points);
      records("talents", shape_.talents_per_tree, [&](int i) {
        w_.field("name", phrase(r_, 2));
        w_.field("icon", "spell_" + capitalized_name(r_, 2) + "_" + capitalized_name(r_, 2));
        // Four talents to a tier, filled left to right: i = 9 is tier 3, column 2.
        w_.field("tier", i / 4 + 1);
        w_.field("column", i % 4 + 1);
        w_.field("rank", r_.between(0, 5));
        w_.field("maxRank", 5);
        w_.field("spellId", r_.between(10000, 30000));
        w_.field("available", r_.below(2) == 0);
        w_.field("x", r_.between(0, 2000));
        w_.field("y", r_.between(0, 2000));
        // The required talent sits one tier up in the same column: i = 9 points at tier 2, column
        // 2. The first match is i = 4, already on tier 2, so the tier written is never below 1.
        if (i % 5 == 4) {
          w_.begin_field("prereq");
          w_.field("tier", i / 4);
          w_.field("column", i % 4 + 1);
          w_.end_table();
        }
      });
    });
    w_.field("summary", summary);
    w_.field("total", total);
    w_.end_table();
  }

  void characters() {
    w_.begin_field("characters");
    for (int c = 0; c < shape_.characters; ++c) {
      w_.begin_field(character_key(c));
      w_.field("name", characters_[static_cast<std::size_t>(c)]);
      w_.field("realm", "Firemaw");
      w_.field("className", r_.pick(kClasses));
      w_.field("specName", capitalized_name(r_, 3));
      w_.field("role", r_.below(3) ? "DAMAGER" : "HEALER");
      w_.field("level", 60);
      w_.field("race", r_.pick(kRaces));
      // This is kNow written out as text; change the two together.
      w_.field("exportedAt", "2024-06-01T19:05:00Z");
      w_.field("capturedAt", recent());
      w_.field("source", "addon");
      w_.field("addonVersion", "0.18.2");
      w_.field("protocol", 1);
      w_.begin_field("professions");
      // The 9 is the length of kProfessions and must follow it. Character 8 starts at the last
      // entry and wraps to the first. The same index is used in both detail tables, so the three
      // places name the same professions.
      for (int p = 0; p < shape_.professions_per_character; ++p) w_.item(kProfessions[static_cast<std::size_t>((c + p) % 9)]);
      w_.end_table();
      records("professionDetail", shape_.professions_per_character, [&](int p) {
        w_.field("name", kProfessions[static_cast<std::size_t>((c + p) % 9)]);
        w_.field("icon", "trade_" + capitalized_name(r_, 2));
        w_.field("skill", 300);
        w_.field("max", 300);
        w_.field("capturedAt", recent());
        recipes(shape_.recipes_per_profession);
      });
      gear();
      talents();
      w_.end_table();
    }
    w_.end_table();
  }

  void profession_detail() {
    w_.begin_field("professionDetail");
    for (int c = 0; c < shape_.characters; ++c) {
      w_.begin_field(character_key(c));
      for (int p = 0; p < shape_.professions_per_character; ++p) {
        w_.begin_field(kProfessions[static_cast<std::size_t>((c + p) % 9)]);
        w_.field("skill", 300);
        w_.field("max", 300);
        w_.field("capturedAt", recent());
        // The recipes are drawn anew, so they differ from those under the character, and each
        // character adds its recipe count to the file twice.
        recipes(shape_.recipes_per_profession);
        w_.end_table();
      }
      w_.end_table();
    }
    w_.end_table();
  }

  void guild() {
    w_.begin_field("guild");
    w_.field("at", kNow - 300);
    // The count is 17 above the number of member records that follow, so the two must not be taken
    // as equal.
    w_.field("count", shape_.roster_members + 17);
    records("members", shape_.roster_members, [&](int i) {
      w_.field("name", member_name(i));
      // Rank name and rankIndex come from the same number, so they agree on each member.
      int rank = i % static_cast<int>(kRanks.size());
      w_.field("rank", kRanks[static_cast<std::size_t>(rank)]);
      w_.field("rankIndex", rank);
      w_.field("level", r_.between(1, 60));
      w_.field("className", r_.pick(kClasses));
      w_.field("zone", r_.pick(kZones));
      w_.field("online", r_.below(4) == 0);
    });
    w_.end_table();
  }

  void raids() {
    records("raids", shape_.raids, [&](int i) {
      w_.field("at", kNow - i * 9000);
      w_.field("size", shape_.raid_size);
      // Drawn once per raid and reused below, so the members stand in the raid's own zone.
      const char* zone = r_.pick(kZones);
      w_.field("zone", zone);
      records("members", shape_.raid_size, [&](int m) {
        // Each raid takes a run of neighbouring roster members, starting seven further on than the
        // raid before and wrapping at the end. With a roster of 8, raid 1's member 3 is (7 + 3) %
        // 8 = 2. The max keeps an empty roster from dividing by zero.
        w_.field("name", member_name((i * 7 + m) % std::max(1, shape_.roster_members)));
        w_.field("className", r_.pick(kClasses));
        // Groups of five: member 7 is in group 2.
        w_.field("group", m / 5 + 1);
        w_.field("zone", zone);
        w_.field("online", r_.below(20) != 0);
      });
    });
  }

  void encounters() {
    records("encounters", shape_.encounters, [&](int i) {
      w_.field("at", kNow - i * 1200);
      w_.field("id", r_.between(600, 700));
      w_.field("name", r_.pick(kBosses));
      w_.field("difficulty", 9);
      w_.field("size", 40);
      w_.field("kill", r_.below(3) != 0);
      w_.field("zone", r_.pick(kZones));
    });
  }

  void loot_log() {
    records("lootLog", shape_.loot_records, [&](int i) {
      w_.field("at", kNow - i * 400);
      // The max gives below() a valid bound when the roster is empty; member 0 is then named.
      w_.field("player", member_name(r_.below(std::max(1, shape_.roster_members))));
      w_.field("itemId", item_id());
      w_.field("itemName", item_name());
      if (r_.below(3)) w_.field("boss", r_.pick(kBosses));
      w_.field("zone", r_.pick(kZones));
    });
  }

  void drops() {
    w_.begin_field("drops");
    for (int i = 0; i < shape_.drops; ++i) {
      std::int64_t at = kNow - i * 300;
      char id[32];
      // The time differs by 300 seconds from drop to drop, so keys stay distinct even when i % 100
      // repeats. Drop 101 has the time 1717238400 and ends in 01. At 17 characters the id fits the
      // buffer.
      std::snprintf(id, sizeof id, "d%lld%04x%02d", static_cast<long long>(at), r_.below(65536), i % 100);
      w_.begin_field(id);
      w_.field("dropId", id);
      w_.field("at", at);
      w_.field("itemId", item_id());
      w_.field("itemName", item_name());
      w_.field("quality", 4);
      const char* boss = r_.pick(kBosses);
      w_.field("boss", boss);
      if (r_.below(4)) w_.field("source", std::string("boss:") + boss);
      // About a third of the drops have no winner and lack all four fields together; awardedBy and
      // awardedAt are written either way.
      if (r_.below(3)) {
        w_.field("winner", member_name(r_.below(std::max(1, shape_.roster_members))));
        w_.field("winnerClass", r_.pick(kClasses));
        w_.field("reason", r_.pick(kReasons));
        w_.field("method", r_.below(2) ? "master" : "announce");
      }
      w_.field("awardedBy", characters_.empty() ? "Officer" : characters_[0]);
      w_.field("awardedAt", at + 45);
      w_.end_table();
    }
    w_.end_table();
  }

  void awards() {
    // Drawn independently of drops(), so an award here has no matching drop record.
    records("awards", shape_.awards, [&](int i) {
      w_.field("at", kNow - i * 500);
      w_.field("itemId", item_id());
      w_.field("itemName", item_name());
      w_.field("player", member_name(r_.below(std::max(1, shape_.roster_members))));
      w_.field("boss", r_.pick(kBosses));
      w_.field("awardedBy", characters_.empty() ? "Officer" : characters_[0]);
      w_.field("method", r_.below(2) ? "master" : "announce");
    });
  }

  void wishlist() {
    w_.begin_field("wishlist");
    std::string owner = characters_.empty() ? "officer" : characters_[0];
    // Only the key is lower-cased; the character field keeps the capital. The cast to unsigned
    // char is there because std::tolower is undefined for negative values.
    for (char& ch : owner) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (int i = 0; i < shape_.wishes; ++i) {
      int id = item_id();
      w_.begin_field(owner + ":" + std::to_string(id));
      w_.field("itemId", id);
      w_.field("name", item_name());
      w_.field("priority", r_.between(1, 9));
      // The double quotes in the note, like the line break in the inbox text, are characters that
      // a quoted Lua string has to escape.
      if (r_.below(2)) w_.field("note", "needed for \"" + phrase(r_, 3) + "\" set");
      w_.field("character", characters_.empty() ? "Officer" : characters_[0]);
      w_.field("at", recent());
      w_.end_table();
    }
    w_.end_table();
    w_.begin_field("wishlistRemoved");
    // Whole division: fewer than eight wishes leave this table empty, as in the small shape, where
    // 3 / 8 is 0.
    for (int i = 0; i < shape_.wishes / 8; ++i) {
      int id = item_id();
      w_.begin_field(owner + ":" + std::to_string(id));
      w_.field("itemId", id);
      w_.field("name", item_name());
      w_.field("character", characters_.empty() ? "Officer" : characters_[0]);
      w_.field("removedAt", recent());
      w_.end_table();
    }
    w_.end_table();
  }

  void acks() {
    w_.begin_field("acks");
    // inbox() builds its ids by the same formula, so the first acks belong to its items: i = 2 is
    // a900026 in both. Change them together.
    for (int i = 0; i < shape_.acks; ++i) w_.field("a" + std::to_string(900000 + i * 13), recent());
    w_.end_table();
  }

  void inbox() {
    w_.begin_field("inbox");
    w_.field("receivedAt", kNow - 3600);
    // Always 20 items, whatever the shape, so a shape with three acks leaves 17 of them without
    // one.
    records("items", 20, [&](int i) {
      w_.field("id", "a" + std::to_string(900000 + i * 13));
      w_.field("kind", "assignment");
      w_.field("text", "Tank " + std::string(r_.pick(kBosses)) + "\nthen move to " + r_.pick(kZones));
      w_.field("syncedAt", kNow - 3600);
    });
    w_.end_table();
  }

  void log() {
    records("log", shape_.log_entries, [&](int i) {
      w_.field("at", kNow - i * 60);
      w_.field("text", "Captured " + phrase(r_, 4));
    });
  }

  // Held by reference, so the shape must outlive this object.
  const GuildFileShape& shape_;
  Random r_;
  SavedVariablesWriter w_;
  std::vector<std::string> characters_;
};

}  // namespace

// Small counts that still reach most of the sections' branches: five talents per tree is the least
// that yields a prereq, at i = 4.
GuildFileShape small_guild_shape(std::uint32_t seed) {
  GuildFileShape shape;
  shape.seed = seed;
  shape.characters = 2;
  shape.professions_per_character = 1;
  shape.recipes_per_profession = 4;
  shape.talent_trees = 2;
  shape.talents_per_tree = 5;
  shape.roster_members = 8;
  shape.raids = 2;
  shape.raid_size = 5;
  shape.encounters = 3;
  shape.loot_records = 3;
  shape.drops = 3;
  shape.awards = 3;
  shape.wishes = 3;
  shape.acks = 3;
  shape.log_entries = 3;
  shape.export_code_chars = 120;
  return shape;
}

GuildFileShape guild_shape_of_size(std::size_t bytes, std::uint32_t seed) {
  GuildFileShape shape;
  shape.seed = seed;
  shape.professions_per_character = 2;
  shape.recipes_per_profession = 120;
  shape.talent_trees = 3;
  shape.talents_per_tree = 18;
  // What the guild-wide records take, and what each character adds. A small
  // file is a smaller guild's: its records take at most half of it.
  shape.characters = 4;
  // Measured on real output, not estimated, so added fields are accounted for without a change
  // here.
  auto four = static_cast<double>(guild_saved_variables(shape).size());
  if (four > static_cast<double>(bytes) / 2) {
    // If four characters take 4 MB and 2 MB is wanted, f is 1 / 4 and each listed count drops to a
    // quarter, but not below 1. The shape is changed in place, so the size has to be measured
    // again.
    const double f = static_cast<double>(bytes) / 2 / four;
    for (int* count : {&shape.roster_members, &shape.raids, &shape.encounters, &shape.loot_records, &shape.drops,
                       &shape.awards, &shape.acks, &shape.log_entries}) {
      *count = std::max(1, static_cast<int>(*count * f));
    }
    four = static_cast<double>(guild_saved_variables(shape).size());
  }
  shape.characters = 8;
  // The difference between eight and four characters cancels out the guild-wide part. With 2 MB at
  // four and 3 MB at eight, each adds 0.25 MB, and 12 MB needs 10 / 0.25 + 4 = 44 characters.
  const double per_character = (static_cast<double>(guild_saved_variables(shape).size()) - four) / 4;
  const double wanted = (static_cast<double>(bytes) - four) / per_character + 4;
  // Rounds to the nearest whole character, so the size is met only roughly; the floor of 1 can
  // make a very small request come out larger.
  shape.characters = std::max(1, static_cast<int>(wanted + 0.5));
  return shape;
}

std::string guild_saved_variables(const GuildFileShape& shape) {
  std::string out;
  // The GuildFile lives only for this statement, while out, which it writes into, is returned
  // after it.
  GuildFile(shape, out).write();
  return out;
}

std::uintmax_t write_guild_saved_variables(const std::filesystem::path& path, const GuildFileShape& shape) {
  std::string text = guild_saved_variables(shape);
  // Binary mode keeps line ends untranslated, so the returned size is the size on disk. The parent
  // folder must already exist.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
  // One check covers both a failed open and a failed write, because the stream keeps its error
  // state until here.
  if (!file.flush()) throw std::runtime_error("cannot write " + path.string());
  return text.size();
}

}  // namespace zwbench
