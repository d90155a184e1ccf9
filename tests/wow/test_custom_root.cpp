#include <gtest/gtest.h>

#include "app/prefs.hpp"
#include "support/helpers.hpp"
#include "wow/detect.hpp"

namespace fs = std::filesystem;
using zw::Json;

namespace {

class CustomRoot : public ::testing::Test {
 protected:
  zwtest::TempDir dir;
  zwtest::EnvScope home_env{"HOME", (dir / "home").string()};
  zwtest::EnvScope prefix_env{"WINEPREFIX", std::nullopt};
  zwtest::EnvScope appdata_env{"APPDATA", (dir / "appdata").string()};

  void SetUp() override { zw::prefs_reset_for_tests(); }
  void TearDown() override { zw::prefs_reset_for_tests(); }

  static Json stored_roots() {
    Json prefs = zw::prefs_snapshot();
    return prefs.contains("roots") ? prefs["roots"] : Json();
  }
};

}  // namespace

TEST_F(CustomRoot, RefusedFolders) {
  fs::path games = dir / "games";
  fs::create_directories(games / "_retail_");
  zwtest::write_file(games / "_forever_", "a file named like a client");
  zwtest::write_file(dir / "file.txt", "x");
  struct Case {
    std::string path;
    std::string error;
  } cases[] = {
      {"", "empty path"},
      {"  \"\"\t", "empty path"},
      {(dir / "missing").string(), "not a folder: " + (dir / "missing").string()},
      {" \"" + (dir / "missing").string() + "\" ", "not a folder: " + (dir / "missing").string()},
      {(dir / "file.txt").string(), "not a folder: " + (dir / "file.txt").string()},
      {games.string(), "no WoW Forever client (_classic_beta_) found in that folder"},
  };
  for (const auto& c : cases) {
    auto added = zw::add_custom_root(c.path);
    ASSERT_FALSE(added) << c.path;
    EXPECT_EQ(added.error(), c.error) << c.path;
  }
  EXPECT_EQ(stored_roots(), Json());
}

TEST_F(CustomRoot, QuotedClientFolderStoresItsParentOnce) {
  fs::path root = dir / "Games/World of Warcraft";
  fs::create_directories(root / "_forever_");
  zwtest::write_file(root / "_forever_/Wow.exe", "MZ");
  // Another spelling of the same folder (as on a case-insensitive drive).
  fs::create_directory_symlink(root, dir / "Games/WORLD OF WARCRAFT");

  ASSERT_TRUE(zw::add_custom_root("  \"" + (root / "_forever_").string() + "/\"  "));
  EXPECT_EQ(stored_roots(), Json::array({root.string()}));
  ASSERT_TRUE(zw::add_custom_root((dir / "Games/WORLD OF WARCRAFT/_forever_").string()));
  ASSERT_TRUE(zw::add_custom_root((dir / "Games/WORLD OF WARCRAFT").string()));
  EXPECT_EQ(stored_roots(), Json::array({root.string()}));

  auto installs = zw::detect_installs();
  ASSERT_EQ(installs.size(), 1u);
  EXPECT_EQ(installs[0].path, (root / "_forever_").string());
}

TEST_F(CustomRoot, RootsKeepTheirOrderAndDropEntriesThatAreNotTexts) {
  fs::path first = dir / "first", second = dir / "home/Games/WoW";
  fs::create_directories(first / "_CLASSIC_BETA_");
  fs::create_directories(second / "_forever_");
  ASSERT_TRUE(zw::set_prefs(Json{{"roots", Json::array({7, "/gone", nullptr})}}));
  ASSERT_TRUE(zw::add_custom_root(first.string()));
  ASSERT_TRUE(zw::add_custom_root("~/Games/WoW"));
  // A typed path may name a hidden folder.
  fs::path hidden = dir / "home/.local/share/Steam/steamapps/common/WoW";
  fs::create_directories(hidden / "_forever_");
  ASSERT_TRUE(zw::add_custom_root("~/.local/share/Steam/steamapps/common/WoW/"));
  EXPECT_EQ(stored_roots(), Json::array({"/gone", first.string(), second.string(), hidden.string()}));
  // Stored, but without an executable no client is listed.
  EXPECT_TRUE(zw::detect_installs().empty());
}

TEST_F(CustomRoot, StoreFailureIsTheFailure) {
  fs::create_directories(dir / "root/_forever_");
  zwtest::write_file(dir / "appdata", "a file where the preferences folder belongs");
  auto added = zw::add_custom_root((dir / "root").string());
  ASSERT_FALSE(added);
  EXPECT_EQ(added.error().rfind("mkdir failed: ", 0), 0u) << added.error();
}
