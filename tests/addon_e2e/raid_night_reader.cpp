// End to end: two raiders' clients share a raid night in the addon's stand-in
// game; the master looter takes an award back after the other raider has
// logged out. The companion reads both files and merges them: each record
// once, and of the two copies of the drop the one with the later award.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/helpers.hpp"
#include "sync/captures.hpp"
#include "wow/saved_variables.hpp"

namespace {

class RaidNightMerge : public ::testing::Test {
 protected:
  void SetUp() override {
    zwtest::fs::path ann = dir_ / "ANN" / "Zestwick.lua";
    zwtest::fs::path bo = dir_ / "BO" / "Zestwick.lua";
    zwtest::fs::create_directories(ann.parent_path());
    zwtest::fs::create_directories(bo.parent_path());
    auto run = zwtest::run_process({ZW_LUA51, std::string(ZW_SOURCE_DIR) + "/addon/tests/e2e/raid_night.lua",
                                    ann.string(), bo.string()});
    ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
    for (const auto& path : {ann, bo}) {
      auto read = zw::read_saved_variables(path);
      ASSERT_TRUE(read.has_value()) << read.error();
      files_.push_back(*read);
    }
  }

  zwtest::TempDir dir_;
  std::vector<zw::Json> files_;
};

TEST_F(RaidNightMerge, EachFileHoldsItsRaidNightWithTheTypesTheCompanionReads) {
  for (const zw::Json& db : files_) {
    for (const char* key : {"raids", "encounters", "lootLog"}) {
      ASSERT_TRUE(db.at(key).is_array()) << key;
    }
    ASSERT_TRUE(db.at("drops").is_object());
    EXPECT_EQ(db.at("drops").size(), 2u);
    const zw::Json& kill = db.at("encounters").at(0);
    EXPECT_EQ(kill.at("name"), "Lucifron");
    EXPECT_EQ(kill.at("kill"), true);
    EXPECT_EQ(kill.at("zone"), "Molten Core");
    EXPECT_TRUE(kill.at("at").is_number_integer());
    EXPECT_EQ(db.at("raids").at(0).at("members").size(), 4u);
  }
  // The undo took the council award out of the master looter's list, which
  // is then empty and written as an empty table.
  EXPECT_EQ(files_[0].at("awards"), zw::Json::object());
  EXPECT_FALSE(files_[1].contains("awards"));
}

TEST_F(RaidNightMerge, MergingKeepsEachRecordOnceAndTheLatestAward) {
  zw::CollectedCaptures merged = zw::merge_captures(files_);
  ASSERT_EQ(merged.drops.size(), 2u);
  for (const zw::Json& drop : merged.drops) {
    EXPECT_TRUE(drop.at("dropId").is_string());
    EXPECT_EQ(drop.at("boss"), "Lucifron");
    EXPECT_FALSE(drop.contains("winner")) << drop.dump();
  }
  ASSERT_EQ(merged.encounters.size(), 1u);
  ASSERT_EQ(merged.loot_log.size(), 1u);
  EXPECT_EQ(merged.loot_log[0].at("player"), "Cy");
  EXPECT_EQ(merged.loot_log[0].at("itemId"), 16800);
  EXPECT_EQ(merged.loot_log[0].at("boss"), "Lucifron");
  EXPECT_TRUE(merged.awards.empty());
  EXPECT_FALSE(merged.raids.empty());
}

}  // namespace
