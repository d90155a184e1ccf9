/*
 * Tests start at login on Linux by switching it on and off, through commands or the functions
 * beneath them, and then reading the desktop entry left on disk. The fixture points HOME and the
 * configuration folder into a temporary directory, and helpers decode the entry with GLib so that
 * a test can compare the program it would start with the path that went in. The remaining cases
 * cover where the entry is placed and what happens when it cannot be written or the arguments are
 * wrong.
 */
#include <gtest/gtest.h>

#include <glib.h>

#include <sstream>

#include "app/autostart.hpp"
#include "app/commands.hpp"
#include "app/prefs.hpp"
#include "platform/autostart.hpp"
#include "support/helpers.hpp"
#include "sync/state.hpp"

using zw::Json;
namespace fs = std::filesystem;

namespace {

struct NoEvents final : zw::EventSink {
  void emit(std::string_view, const Json&) override {}
};

// A private HOME and XDG_CONFIG_HOME, so nothing of the real desktop is touched.
class AutostartTest : public ::testing::Test {
 protected:
  // Runs after the members are built, so the reset happens with the temporary environment already
  // in place; TearDown likewise runs before the scopes end.
  void SetUp() override { zw::prefs_reset_for_tests(); }
  void TearDown() override { zw::prefs_reset_for_tests(); }

  fs::path entry() const { return dir / "config/autostart/zestwick-companion.desktop"; }

  zw::Result<Json> command(const char* name, const char* args) {
    return zw::run_command(ctx, name, Json::parse(args));
  }
  // Asks through get_status, so the tests can compare what the program reports with the file on
  // disk.
  bool status_autostart() {
    auto status = zw::run_command(ctx, "get_status", Json::object());
    EXPECT_TRUE(status);
    return status->at("autostart").get<bool>();
  }

  // Must stay ahead of the scopes, which build their paths from it: members are constructed in
  // this order and destroyed in reverse, so the folder also outlives them. The same holds for
  // state and events, which ctx is made from.
  zwtest::TempDir dir;
  zwtest::EnvScope home{"HOME", (dir / "home").string()};
  zwtest::EnvScope config{"XDG_CONFIG_HOME", (dir / "config").string()};
  zwtest::EnvScope appdata{"APPDATA", (dir / "appdata").string()};
  zw::CompanionState state;
  NoEvents events;
  zw::AppContext ctx{state, events};
};

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Only a line that begins with the key counts, so TryExec= would not match. Without such a line
// the result is empty and a comparison with a real command fails.
std::string exec_line(const std::string& entry_text) {
  for (const auto& line : lines_of(entry_text)) {
    if (line.starts_with("Exec=")) return line;
  }
  return "";
}

// The program a desktop entry starts, read the way the desktop reads it: the
// key file's string value, field codes expanded (%% is a plain %), then the
// shell-style quoting split into arguments.
std::vector<std::string> started_command(const fs::path& entry) {
  // Every path out of here frees the key file. Errors are recorded as test failures and leave argv
  // empty, so the caller's comparison fails as well.
  GKeyFile* keys = g_key_file_new();
  std::vector<std::string> argv;
  GError* error = nullptr;
  if (!g_key_file_load_from_file(keys, entry.c_str(), G_KEY_FILE_NONE, &error)) {
    ADD_FAILURE() << error->message;
    g_error_free(error);
    g_key_file_free(keys);
    return argv;
  }
  gchar* exec = g_key_file_get_string(keys, "Desktop Entry", "Exec", &error);
  if (!exec) {
    ADD_FAILURE() << error->message;
    g_error_free(error);
  } else {
    std::string expanded;
    // On a double percent the first is copied and the second skipped: %%f becomes %f. A single
    // percent is copied unchanged.
    for (const char* p = exec; *p; ++p) {
      expanded += *p;
      if (p[0] == '%' && p[1] == '%') ++p;
    }
    gint argc = 0;
    gchar** parsed = nullptr;
    if (g_shell_parse_argv(expanded.c_str(), &argc, &parsed, &error)) {
      for (gint i = 0; i < argc; ++i) argv.emplace_back(parsed[i]);
      g_strfreev(parsed);
    } else {
      ADD_FAILURE() << error->message;
      g_error_free(error);
    }
    g_free(exec);
  }
  g_key_file_free(keys);
  return argv;
}

// The desktop program beside the running one: what start at login names.
std::string desktop_program() {
  // The path is derived from the running test binary, so it holds wherever the build folder is.
  // Nothing here requires the desktop program to exist.
  return (fs::read_symlink("/proc/self/exe").parent_path() / "zestwick-companion").string();
}

}  // namespace

TEST_F(AutostartTest, EnablingWritesAnEntryThatStartsTheDesktopProgramAndStatusFollows) {
  EXPECT_FALSE(status_autostart());
  auto on = command("set_autostart", R"({"enabled":true})");
  ASSERT_TRUE(on) << on.error();
  EXPECT_EQ(*on, Json(true));

  std::string exe = desktop_program();
  std::string text = zwtest::read_file(entry());
  auto lines = lines_of(text);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "[Desktop Entry]");
  EXPECT_EQ(exec_line(text), "Exec=\"" + exe + "\"");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Type=Application"), lines.end());
  EXPECT_EQ(started_command(entry()), std::vector<std::string>{exe});
  EXPECT_TRUE(status_autostart());

  auto off = command("set_autostart", R"({"enabled":false})");
  ASSERT_TRUE(off) << off.error();
  EXPECT_EQ(*off, Json(false));
  // Off means the file is gone, not that an entry remains and is marked as disabled.
  EXPECT_FALSE(fs::exists(entry()));
  EXPECT_FALSE(status_autostart());
}

TEST_F(AutostartTest, DisablingWithoutAnEntryAnswersFalse) {
  auto off = command("set_autostart", R"({"enabled":false})");
  ASSERT_TRUE(off) << off.error();
  EXPECT_EQ(*off, Json(false));
  EXPECT_FALSE(zw::autostart_enabled());
}

TEST_F(AutostartTest, EnablingReplacesAnOlderEntryAndAnyEntryCountsAsOn) {
  // An entry left by a copy of the program that has since moved still reads as on.
  zwtest::write_file(entry(), "[Desktop Entry]\nType=Application\nExec=\"/old/place/zestwick-companion\"\n");
  EXPECT_TRUE(status_autostart());
  ASSERT_TRUE(zw::set_autostart(true));
  std::string exe = desktop_program();
  EXPECT_EQ(exec_line(zwtest::read_file(entry())), "Exec=\"" + exe + "\"");
}

TEST_F(AutostartTest, EntryFolderIsXdgConfigHomeWhenAbsoluteElseHomeConfig) {
  struct Case {
    std::optional<std::string> xdg;
    fs::path expected;
  } cases[] = {
      {(dir / "elsewhere").string(), dir / "elsewhere/autostart/zestwick-companion.desktop"},
      {std::string(), dir / "home/.config/autostart/zestwick-companion.desktop"},
      {std::string("relative/config"), dir / "home/.config/autostart/zestwick-companion.desktop"},
      {std::nullopt, dir / "home/.config/autostart/zestwick-companion.desktop"},
  };
  for (const auto& c : cases) {
    // Overrides the fixture's value for one round of the loop.
    zwtest::EnvScope xdg("XDG_CONFIG_HOME", c.xdg);
    ASSERT_TRUE(zw::set_autostart(true)) << c.expected;
    EXPECT_TRUE(fs::exists(c.expected)) << c.expected;
    EXPECT_TRUE(zw::autostart_enabled());
    // Removing the entry each time matters because three cases expect the same path: a file left
    // by one would let the next pass without writing anything.
    EXPECT_EQ(zw::set_autostart(false), zw::Result<bool>(false));
    EXPECT_FALSE(fs::exists(c.expected)) << c.expected;
  }
}

TEST_F(AutostartTest, ExecStartsExactlyTheGivenPathHoweverOddItIs) {
  struct Case {
    std::string path;
    std::string exec;  // the exact line, where it is worth pinning down
  } cases[] = {
      {"/opt/Zestwick Companion/zestwick-companion", "Exec=\"/opt/Zestwick Companion/zestwick-companion\""},
      {"/tmp/a\"b$c`d\\e%f", "Exec=\"/tmp/a\\\\\"b\\\\$c\\\\`d\\\\\\\\e%%f\""},
      {"/tmp/$(touch pwned); rm -rf ~ #", ""},
      {"/tmp/it's here & there|x>y<z*?", ""},
      {"/tmp/line\nbreak\ttab", ""},
      {"/tmp/%U %f %%", ""},
      {"/home/j\xC3\xB6rg/\xE6\x97\xA5\xE6\x9C\xAC/zestwick", ""},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(zw::platform::write_autostart_entry(c.path)) << c.path;
    // Two layers of escaping meet here. The backslash before e is written as four: quoting makes
    // it two, and the key file's own escaping doubles those. The quote, dollar and backtick each
    // get one backslash from quoting, which the key file turns into two. Reading undoes the layers
    // in the opposite order.
    if (!c.exec.empty()) {
      EXPECT_EQ(exec_line(zwtest::read_file(entry())), c.exec) << c.path;
    }
    EXPECT_EQ(started_command(entry()), std::vector<std::string>{c.path}) << c.path;
  }
}

TEST_F(AutostartTest, EnablingFailsWithTheSystemTextWhenTheEntryCannotBeWritten) {
  // A plain file in the folder's place makes the write fail whatever the user's permissions are,
  // so the test also works as root.
  zwtest::write_file(dir / "config/autostart", "a file where the folder should be");
  auto on = command("set_autostart", R"({"enabled":true})");
  ASSERT_FALSE(on);
  EXPECT_TRUE(on.error().starts_with("could not enable start at login: ")) << on.error();
  // The system's wording varies, so only the presence of some text after the prefix is checked.
  EXPECT_GT(on.error().size(), std::string("could not enable start at login: ").size());
  EXPECT_FALSE(status_autostart());
}

TEST_F(AutostartTest, MissingOrMistypedEnabledFailsWithoutTouchingTheEntry) {
  // The string "true" and the number 1 are refused, not converted to a boolean.
  for (const char* args : {R"({})", R"({"enabled":"true"})", R"({"enabled":1})", R"({"enabled":null})"}) {
    auto answer = command("set_autostart", args);
    ASSERT_FALSE(answer) << args;
    EXPECT_NE(answer.error().find("enabled"), std::string::npos) << answer.error();
  }
  // Not even the folder is created, so the arguments are checked before anything is written.
  EXPECT_FALSE(fs::exists(dir / "config/autostart"));
}
