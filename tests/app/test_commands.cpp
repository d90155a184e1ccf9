/*
 * Checks that set_prefs takes its changes from the fields argument alone, and that command kinds
 * are looked up by exact name. The prefs test works on a config file in a temp APPDATA folder and
 * resets the prefs at both ends.
 */
#include <gtest/gtest.h>

#include "app/commands.hpp"
#include "app/prefs.hpp"
#include "support/helpers.hpp"
#include "sync/state.hpp"

using zw::Json;

namespace {

struct NoEvents final : zw::EventSink {
  void emit(std::string_view, const Json&) override {}
};

}  // namespace

TEST(Dispatcher, SetPrefsReadsOnlyItsFieldsArgument) {
  zwtest::TempDir dir;
  zwtest::EnvScope env("APPDATA", dir.path().string());
  zw::prefs_reset_for_tests();
  zw::CompanionState state;
  NoEvents events;
  zw::AppContext ctx{state, events};
  auto r = zw::run_command(ctx, "set_prefs", Json::parse(R"({"fields":{"paused":true},"other":1})"));
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, Json::parse(R"({"paused":true})"));
  // Any JSON type for fields writes the unchanged object.
  for (const char* args : {R"({"fields":7})", R"({"fields":null})", R"({"fields":[{"a":1}]})"}) {
    auto same = zw::run_command(ctx, "set_prefs", Json::parse(args));
    ASSERT_TRUE(same) << args;
    EXPECT_EQ(*same, Json::parse(R"({"paused":true})")) << args;
  }
  // Without fields the command does not run.
  zwtest::write_file(dir / "ZestwickCompanion" / "config.json", "changed outside");
  // Arguments that are not an object get the same answer as an object without the key, and
  // "Fields" does not count as "fields".
  for (const char* args : {R"({})", R"([])", R"(null)", R"({"Fields":{"paused":false}})"}) {
    auto missing = zw::run_command(ctx, "set_prefs", Json::parse(args));
    ASSERT_FALSE(missing) << args;
    EXPECT_EQ(missing.error(), "invalid arguments for set_prefs: fields is missing") << args;
  }
  // The marker text would be gone if a refused call had written the file.
  EXPECT_EQ(zwtest::read_file(dir / "ZestwickCompanion" / "config.json"), "changed outside");
  zw::prefs_reset_for_tests();
}

TEST(Dispatcher, KindsOfKnownCommands) {
  EXPECT_EQ(zw::command_kind("get_status"), zw::CommandKind::immediate);
  EXPECT_EQ(zw::command_kind("set_prefs"), zw::CommandKind::immediate);
  // An unknown name gives an empty optional, not a default kind.
  EXPECT_FALSE(zw::command_kind("GET_STATUS"));
  EXPECT_FALSE(zw::command_kind(""));
}
