/*
 * Runs the client commands through zw::run_command inside a throwaway home, Wine prefix and
 * APPDATA, and checks the JSON they answer. The fixture points the environment at a temp folder,
 * clears the prefs and writes one fake client with one account, so a plain detection finds exactly
 * one install. The tests compare full key lists, which fixes the difference between the long form
 * of detect_installs and the short form inside get_status.
 */
#include <gtest/gtest.h>

#include "app/commands.hpp"
#include "app/prefs.hpp"
#include "support/helpers.hpp"
#include "sync/state.hpp"

namespace fs = std::filesystem;
using zw::Json;

namespace {

struct NoEvents final : zw::EventSink {
  void emit(std::string_view, const Json&) override {}
};

class ClientCommands : public ::testing::Test {
 protected:
  // Members are built in declaration order, so dir must stay ahead of the environment scopes,
  // whose values are paths inside it.
  zwtest::TempDir dir;
  zwtest::EnvScope home_env{"HOME", (dir / "home").string()};
  zwtest::EnvScope prefix_env{"WINEPREFIX", (dir / "prefix").string()};
  zwtest::EnvScope appdata_env{"APPDATA", (dir / "appdata").string()};
  zw::CompanionState state;
  NoEvents events;
  zw::AppContext ctx{state, events};

  void SetUp() override {
    zw::prefs_reset_for_tests();
    fs::path client = dir / "prefix/drive_c/Program Files/World of Warcraft/_forever_";
    zwtest::write_file(client / "Wow.exe", "MZ");
    zwtest::write_file(client / "WTF/Account/ACC/SavedVariables/Zestwick.lua", "ZestwickDB = {}\n");
  }
  void TearDown() override { zw::prefs_reset_for_tests(); }

  Json run(std::string_view name, const Json& args = Json::object()) {
    auto result = zw::run_command(ctx, name, args);
    // EXPECT rather than ASSERT, because ASSERT returns void and would not compile in a function
    // that returns Json. After a failure the caller goes on with a null value.
    EXPECT_TRUE(result) << result.error();
    return result ? *result : Json();
  }
};

}  // namespace

TEST_F(ClientCommands, DetectInstallsAnswersTheFullForm) {
  Json installs = run("detect_installs");
  ASSERT_EQ(installs.size(), 1u);
  std::vector<std::string> keys;
  for (const auto& [key, value] : installs[0].items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"account", "addonDir", "addonVersion", "client", "executable", "path",
                                            "running", "svPath", "svPaths"}));
  EXPECT_EQ(installs[0]["account"], "ACC");
  EXPECT_EQ(installs[0]["svPaths"], Json::array({installs[0]["svPath"]}));
}

TEST_F(ClientCommands, AddCustomRootAnswersAFreshDetection) {
  zwtest::write_file(dir / "other/_classic_beta_/WowClassic.exe", "MZ");
  Json installs = run("add_custom_root", Json{{"path", (dir / "other").string()}});
  ASSERT_EQ(installs.size(), 2u);
  EXPECT_EQ(installs[0]["client"], "_classic_beta_");
  EXPECT_EQ(installs[1]["client"], "_forever_");

  // Two spaces count as an empty path, and leaving the argument out fails as well.
  auto refused = zw::run_command(ctx, "add_custom_root", Json{{"path", "  "}});
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "empty path");
  EXPECT_FALSE(zw::run_command(ctx, "add_custom_root", Json::object()));
  EXPECT_EQ(zw::command_kind("detect_installs"), zw::CommandKind::immediate);
  EXPECT_EQ(zw::command_kind("add_custom_root"), zw::CommandKind::immediate);
}

TEST_F(ClientCommands, StatusListsTheShortForm) {
  Json status = run("get_status");
  ASSERT_EQ(status["installs"].size(), 1u);
  Json install = status["installs"][0];
  std::vector<std::string> keys;
  for (const auto& [key, value] : install.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"addonVersion", "client", "executable", "path", "running", "svPath"}));
  EXPECT_EQ(install["path"], (dir / "prefix/drive_c/Program Files/World of Warcraft/_forever_").string());
  EXPECT_EQ(install["executable"], "Wow.exe");
  // SetUp writes no add-on folder, yet the key is still present, with null as its value.
  EXPECT_EQ(install["addonVersion"], nullptr);
}
