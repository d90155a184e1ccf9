// End to end: the addon logs in for the first time in its stand-in game
// client and the game writes ZestwickDB on logout; the companion's reader
// must see every member it uploads or shows, with the types it expects.
#include <gtest/gtest.h>

#include <string>

#include "support/helpers.hpp"
#include "wow/saved_variables.hpp"

namespace {

// Runs the first-login script of the addon's tests; the written file's path.
zwtest::fs::path first_login_file(const zwtest::TempDir& dir) {
  zwtest::fs::path path = dir / "WTF" / "Account" / "ANN" / "SavedVariables" / "Zestwick.lua";
  // Standard Lua has no function for making folders, so the tree has to exist before the script is
  // handed the path.
  zwtest::fs::create_directories(path.parent_path());
  auto run = zwtest::run_process(
      {ZW_LUA51, std::string(ZW_SOURCE_DIR) + "/addon/tests/e2e/first_login.lua", path.string()});
  // A fatal ASSERT can't be used in a function that returns a value. A failing script is therefore
  // only recorded here, and SetUp still goes on to the reader.
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  return path;
}

// GoogleTest builds a new fixture for each test, so each one runs the script again in its own
// temporary folder and can't see another test's file.
class FirstLoginRead : public ::testing::Test {
 protected:
  void SetUp() override {
    auto read = zw::read_saved_variables(first_login_file(dir_));
    // A fatal failure in SetUp skips the test body, which is why the tests use db_ without
    // checking that the read worked.
    ASSERT_TRUE(read.has_value()) << read.error();
    db_ = *read;
  }

  zwtest::TempDir dir_;
  zw::Json db_;
};

TEST_F(FirstLoginRead, HoldsTheTopLevelMembersOfAFirstLogin) {
  for (const char* key : {"schemaVersion", "characters", "acks", "settings", "wishlist", "wishlistRemoved",
                          "addonVersion", "protocol", "log", "guild"}) {
    EXPECT_TRUE(db_.contains(key)) << key;
  }
  // Json treats 2 and 2.0 as equal, so the value check on the next line would not notice an
  // integer that came back as a float.
  EXPECT_TRUE(db_.at("schemaVersion").is_number_integer());
  EXPECT_EQ(db_.at("schemaVersion"), 2);
  EXPECT_EQ(db_.at("addonVersion"), "0.18.2");
  EXPECT_EQ(db_.at("protocol"), 1);
  // Empty tables come out as empty objects.
  for (const char* key : {"acks", "settings", "wishlist", "wishlistRemoved"}) {
    EXPECT_EQ(db_.at(key), zw::Json::object()) << key;
  }
  ASSERT_TRUE(db_.at("log").is_array());
  EXPECT_EQ(db_.at("log").back().at("text"), "loaded v0.18.2 | inbox empty");
}

TEST_F(FirstLoginRead, HoldsTheCharacterProfileTheCompanionUploads) {
  // The table key joins name and realm with a hyphen, while the entry holds the two apart as "Ann"
  // and "LivingFlame".
  const zw::Json& ann = db_.at("characters").at("Ann-LivingFlame");
  EXPECT_EQ(ann.at("name"), "Ann");
  EXPECT_EQ(ann.at("realm"), "LivingFlame");
  EXPECT_EQ(ann.at("className"), "Druid");
  EXPECT_EQ(ann.at("specName"), "Restoration");
  EXPECT_TRUE(ann.at("level").is_number_integer());
  EXPECT_EQ(ann.at("level"), 60);
  EXPECT_TRUE(ann.at("capturedAt").is_number_integer());
  EXPECT_GE(ann.at("capturedAt").get<long long>(), 1718000000);
  EXPECT_EQ(ann.at("source"), "addon");

  const zw::Json& gear = ann.at("gear");
  ASSERT_TRUE(gear.is_array());
  // Indexing a const array past its end is undefined, so the size has to be settled fatally before
  // gear[0], gear[2] and gear[3] are read.
  ASSERT_EQ(gear.size(), 5u);
  EXPECT_EQ(gear[0], zw::Json::parse(R"({"enchant":"+8 Stamina","enchantId":2545,"itemId":16900,
      "itemLevel":76,"name":"Stormrage Cover","quality":"a335ee","slot":"HEAD"})"));
  EXPECT_EQ(gear[2].at("gems"), zw::Json::parse("[23094,23101]"));
  // Lua 5.1 has one number type, so the reader tells the two apart by value: 70.5 becomes a float,
  // the level 60 above an integer.
  EXPECT_TRUE(gear[3].at("itemLevel").is_number_float());
  EXPECT_EQ(gear[3].at("itemLevel"), 70.5);

  EXPECT_EQ(ann.at("talents").at("summary"), "0/11/12");
  EXPECT_EQ(ann.at("talents").at("trees").size(), 3u);
  EXPECT_EQ(ann.at("professions"), zw::Json::parse(R"(["Alchemy","Herbalism"])"));
  const zw::Json& recipes = ann.at("professionDetail").at(0).at("recipes");
  ASSERT_EQ(recipes.size(), 2u);
  EXPECT_EQ(recipes[0], zw::Json::parse(R"({"itemId":118,"name":"Minor Healing Potion","spellId":2330})"));
  // The member must be absent here; an empty recipes table would fail.
  EXPECT_FALSE(ann.at("professionDetail").at(1).contains("recipes"));
}

TEST_F(FirstLoginRead, HoldsTheGuildRoster) {
  const zw::Json& guild = db_.at("guild");
  EXPECT_EQ(guild.at("count"), 3);
  ASSERT_EQ(guild.at("members").size(), 3u);
  EXPECT_EQ(guild.at("members")[1], zw::Json::parse(R"({"className":"Warrior","level":60,"name":"Bo-LivingFlame",
      "online":true,"rank":"Raider","rankIndex":3,"zone":"Molten Core"})"));
}

}  // namespace
