#pragma once
// A large, realistic Zestwick.lua: what the addon of a busy guild's officer
// accumulates (full roster, a week of raids, loot, drops, awards, characters
// with gear, talents and recipes), written the way the game writes it.
// Deterministic: the same shape gives the same bytes.
#include <cstdint>
#include <filesystem>
#include <string>

namespace zwbench {

// Counts of each kind of record. The guild-wide records sit at the addon's
// retention caps; most of the size comes from the account's characters, each
// with gear, full talent trees and recipe captures (kept twice, in the profile
// and in the top-level professionDetail).
struct GuildFileShape {
  std::uint32_t seed = 1;  // varies the account's characters, times and items between files
  int characters = 60;
  int professions_per_character = 3;
  int recipes_per_profession = 400;
  int talent_trees = 4;
  int talents_per_tree = 40;
  int roster_members = 1000;  // the guild's roster is the same in every file
  int raids = 60;
  int raid_size = 40;
  int encounters = 100;
  int loot_records = 300;
  int drops = 400;
  int awards = 300;
  int wishes = 40;
  int acks = 200;
  int log_entries = 120;
  int export_code_chars = 6000;
};

// A few records of each kind (a file of about 20 kB), for seeds and tests.
GuildFileShape small_guild_shape(std::uint32_t seed = 1);

// An account of a busy guild's officer that comes to about `bytes`: the
// guild-wide records at the addon's caps, and as many characters as the size
// takes, each with two professions of a few hundred recipes, gear and three
// talent trees of the classic client.
GuildFileShape guild_shape_of_size(std::size_t bytes, std::uint32_t seed = 1);

// The default shape gives a file of about 20 MB.
std::string guild_saved_variables(const GuildFileShape& shape = {});

// Writes guild_saved_variables(shape) to `path`; answers its size in bytes.
std::uintmax_t write_guild_saved_variables(const std::filesystem::path& path, const GuildFileShape& shape = {});

}  // namespace zwbench
