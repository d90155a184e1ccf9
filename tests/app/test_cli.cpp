/*
 * Runs the real command-line program as a child process and checks its exit code, its two output
 * streams and the files it leaves. Each test that reads or writes user data gets its own temporary
 * folder through env_for, and runs sharing that folder also share saved preferences. Results are
 * expected on standard output and errors on standard error, so a caller can parse the one without
 * meeting the other.
 */
#include <gtest/gtest.h>

#include "app/commands.hpp"
#include "common/app_version.hpp"
#include "common/json.hpp"
#include "support/helpers.hpp"

using zwtest::cli_path;
using zwtest::run_process;

namespace {

// Keeps the child away from the user's own data: the three folders lie in the temporary directory
// and WINEPREFIX is given no value, so an installed game or a real autostart entry cannot change
// the results.
std::map<std::string, std::optional<std::string>> env_for(const zwtest::TempDir& dir) {
  return {{"APPDATA", dir.path().string()}, {"HOME", (dir / "home").string()}, {"WINEPREFIX", std::nullopt},
          {"XDG_CONFIG_HOME", (dir / "xdg").string()}};
}

}  // namespace

TEST(Cli, SetPrefsOnEmptyAppdata) {
  zwtest::TempDir dir;
  auto r = run_process({cli_path(), "set_prefs", R"({"fields":{"paused":true}})"}, env_for(dir));
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "{\"paused\":true}\n");
  EXPECT_EQ(zwtest::read_file(dir / "ZestwickCompanion" / "config.json"), R"({"paused":true})");
}

TEST(Cli, GetStatusHasExactlyTheFourMembersInOrder) {
  zwtest::TempDir dir;
  // A separate process saves the preferences, so the status below can show them only if they were
  // read back from disk.
  ASSERT_EQ(run_process({cli_path(), "set_prefs", R"({"fields":{"roots":["/x"],"autoSync":false}})"}, env_for(dir)).exit_code, 0);
  auto r = run_process({cli_path(), "get_status"}, env_for(dir));
  ASSERT_EQ(r.exit_code, 0) << r.err;
  ASSERT_FALSE(r.out.empty());
  EXPECT_EQ(r.out.back(), '\n');
  auto status = zw::Json::parse(r.out);
  std::vector<std::string> keys;
  for (auto it = status.begin(); it != status.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"addonVersion", "autostart", "installs", "prefs"}));
  // Checks the raw text too, because the order in which a parsed object is walked need not be the
  // order in which it was printed.
  EXPECT_TRUE(r.out.starts_with("{\"addonVersion\":")) << r.out;
  EXPECT_EQ(status["prefs"], zw::Json::parse(R"({"autoSync":false,"roots":["/x"]})"));
  // An empty home: no client, no autostart entry.
  EXPECT_EQ(status["installs"], zw::Json::array());
  EXPECT_EQ(status["autostart"], false);
}

TEST(Cli, ExitCodes) {
  zwtest::TempDir dir;
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    const char* err_start;
  } cases[] = {
      {{}, 2, "usage: "},
      {{"get_status", "{not json"}, 2, "zestwick-cli: JSON-ARGS is not valid JSON"},
      {{"get_status", "{}", "extra"}, 2, "usage: "},
      {{"no_such_command"}, 1, "unknown command: no_such_command\n"},
      {{"Get_Status"}, 1, "unknown command: Get_Status\n"},
  };
  // Status 2 marks a call that is malformed, by argument count or by bad JSON; status 1 marks a
  // well-formed call whose command fails. Names are case-sensitive, so Get_Status is unknown.
  // Standard output stays empty in all five cases.
  for (const auto& c : cases) {
    std::vector<std::string> argv{cli_path()};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    auto r = run_process(argv, env_for(dir));
    EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
    EXPECT_TRUE(r.err.starts_with(c.err_start)) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

TEST(Cli, HelpListsEveryCommandAndTheExitCodes) {
  for (const char* flag : {"--help", "-h"}) {
    auto r = run_process({cli_path(), flag});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(r.out.starts_with("usage: zestwick-cli COMMAND [JSON-ARGS]\n")) << r.out;
    for (std::string_view name : zw::command_names()) {
      // The line break and indent tie the match to the start of a list line, and the space after
      // the name stops it from matching a longer name with the same beginning.
      EXPECT_NE(r.out.find("\n  " + std::string(name) + " "), std::string::npos) << name;
    }
    EXPECT_NE(r.out.find("\n  watch "), std::string::npos);
    EXPECT_NE(r.out.find("Exit status: 0 success"), std::string::npos);
  }
}

TEST(Cli, VersionPrintsTheProgramsVersion) {
  auto r = run_process({cli_path(), "--version"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "zestwick-cli " + std::string(zw::app_version()) + "\n");
}

TEST(Cli, FailureTextOnStandardError) {
  zwtest::TempDir dir;
  // A plain file where the data folder belongs makes creating the folder fail without relying on
  // permissions.
  zwtest::write_file(dir / "ZestwickCompanion", "a file where the folder should be");
  auto r = run_process({cli_path(), "set_prefs", R"({"fields":{"paused":true}})"}, env_for(dir));
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_TRUE(r.err.starts_with("mkdir failed: ")) << r.err;
  EXPECT_EQ(r.out, "");
}

TEST(Cli, StartAtLoginNamesTheDesktopProgramNotTheCommandLineOne) {
  zwtest::TempDir dir;
  auto r = run_process({cli_path(), "set_autostart", R"({"enabled":true})"}, env_for(dir));
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // The desktop program is expected in the same folder as the command-line one, so its path is
  // built from there.
  const std::string desktop = (std::filesystem::path(cli_path()).parent_path() / "zestwick-companion").string();
  std::string entry = zwtest::read_file(dir / "xdg/autostart/zestwick-companion.desktop");
  // The line breaks on both sides pin down the whole line, so added arguments would fail the test.
  EXPECT_NE(entry.find("\nExec=\"" + desktop + "\"\n"), std::string::npos) << entry;
  EXPECT_EQ(entry.find("zestwick-cli"), std::string::npos) << entry;
}
