/*
 * Drives zw::Tray through a view, actions and an event sink that only record, so the menu logic
 * runs without a real tray. A click enters through on_menu_item and shows up as recorded calls,
 * event names or changed preferences. An update version enters through set_update_available,
 * directly or by way of run_command, and shows up as item text and tooltip. The preferences cache
 * is shared by the whole process, so the fixture points APPDATA at a temporary folder and resets
 * the cache before and after its tests.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "app/commands.hpp"
#include "app/prefs.hpp"
#include "app/tray.hpp"
#include "support/helpers.hpp"
#include "sync/state.hpp"

using zw::Json;

namespace {

// The tray's platform side as the menu logic drives it: the texts it was given.
struct RecordingView final : zw::TrayView {
  std::map<std::string, std::string, std::less<>> items;
  std::string tooltip;
  // Starts from the texts the menu itself declares, so a test can tell a relabelled item from one
  // left alone.
  RecordingView() {
    for (const auto& item : zw::tray_menu_items()) items[std::string(item.id)] = item.text;
    tooltip = zw::tray_tooltip(std::nullopt);
  }
  // An id the menu does not have would be added here rather than refused.
  void set_item_text(std::string_view id, const std::string& text) override { items[std::string(id)] = text; }
  void set_tooltip(const std::string& text) override { tooltip = text; }
};

// One list holds all calls in the order they came, with the exit code kept as text: quit(0)
// becomes "quit 0".
struct RecordingActions final : zw::TrayActions {
  std::vector<std::string> calls;
  void start_sync() override { calls.push_back("sync"); }
  void show_main_window() override { calls.push_back("show"); }
  void quit(int code) override { calls.push_back("quit " + std::to_string(code)); }
};

struct RecordingEvents final : zw::EventSink {
  std::vector<std::string> names;
  std::vector<std::string>* log = nullptr;  // shared order with the actions, when set
  // The tray's events carry no data, so any payload other than null fails the running test and
  // names the event.
  void emit(std::string_view name, const Json& payload) override {
    EXPECT_TRUE(payload.is_null()) << name;
    names.emplace_back(name);
    if (log) log->push_back("event " + std::string(name));
  }
};

// Member order matters: appdata needs dir's path, and tray is handed the three recorders, which
// must exist before it and outlive it. Members are built before SetUp and destroyed after
// TearDown, so both cache resets happen while APPDATA points at the temporary folder.
class TrayTest : public ::testing::Test {
 protected:
  void SetUp() override { zw::prefs_reset_for_tests(); }
  void TearDown() override { zw::prefs_reset_for_tests(); }

  zwtest::TempDir dir;
  zwtest::EnvScope appdata{"APPDATA", dir.path().string()};
  RecordingView view;
  RecordingActions actions;
  RecordingEvents events;
  zw::Tray tray{view, actions, events};
};

}  // namespace

TEST(TrayMenu, FiveItemsInOrderWithTheirStartTexts) {
  std::vector<std::pair<std::string, std::string>> menu;
  for (const auto& item : zw::tray_menu_items()) menu.emplace_back(item.id, item.text);
  EXPECT_EQ(menu, (std::vector<std::pair<std::string, std::string>>{
                      {"sync", "Sync now"},
                      {"open", "Open Zestwick Companion"},
                      {"pause", "Pause / resume auto-sync"},
                      {"check-update", "Check for updates"},
                      {"quit", "Quit"},
                  }));
  EXPECT_EQ(zw::tray_tooltip(std::nullopt), "Zestwick Companion");
}

TEST_F(TrayTest, UpdateAvailableRelabelsTheUpdateItemAndTooltipAndNullRestoresThem) {
  tray.set_update_available("0.19.0");
  EXPECT_EQ(view.items["check-update"], "Install update 0.19.0");
  // The escaped bytes are an em dash in UTF-8.
  EXPECT_EQ(view.tooltip, "Zestwick Companion \xE2\x80\x94 update 0.19.0 available");
  // The other items never change.
  EXPECT_EQ(view.items["sync"], "Sync now");
  EXPECT_EQ(view.items["quit"], "Quit");

  tray.set_update_available(std::nullopt);
  EXPECT_EQ(view.items["check-update"], "Check for updates");
  EXPECT_EQ(view.tooltip, "Zestwick Companion");
}

// The cases run in order on one tray: each null or missing version follows a real one, so it shows
// the label being put back and not merely left at its start text.
TEST_F(TrayTest, SetUpdateAvailableCommandAnswersNullAndRelabels) {
  zw::CompanionState state;
  zw::AppContext ctx{state, events, &tray};
  struct Case {
    const char* args;
    const char* item;
  } cases[] = {
      {R"({"version":"0.19.0"})", "Install update 0.19.0"},
      {R"({"version":null})", "Check for updates"},
      {R"({"version":"1.0.0-beta"})", "Install update 1.0.0-beta"},
      {R"({})", "Check for updates"},  // a missing version counts as null
  };
  for (const auto& c : cases) {
    auto answer = zw::run_command(ctx, "set_update_available", Json::parse(c.args));
    ASSERT_TRUE(answer) << c.args << ": " << answer.error();
    EXPECT_TRUE(answer->is_null()) << c.args;
    EXPECT_EQ(view.items["check-update"], c.item) << c.args;
  }

  // A mistyped version fails with the argument error and leaves the tray alone.
  tray.set_update_available("0.19.0");
  // The version set just before makes the check meaningful: after the last case the item had its
  // start text, and a tray wrongly cleared by the bad call would have looked untouched.
  auto bad = zw::run_command(ctx, "set_update_available", Json::parse(R"({"version":19})"));
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.error().find("version"), std::string::npos) << bad.error();
  EXPECT_EQ(view.items["check-update"], "Install update 0.19.0");
}

// The tray pointer in the context may be null; the command then has nothing to relabel but still
// succeeds.
TEST_F(TrayTest, SetUpdateAvailableWithoutATrayStillAnswersNull) {
  zw::CompanionState state;
  zw::AppContext ctx{state, events, nullptr};
  auto answer = zw::run_command(ctx, "set_update_available", Json::parse(R"({"version":"0.19.0"})"));
  ASSERT_TRUE(answer);
  EXPECT_TRUE(answer->is_null());
}

// The absent key reads as not paused, so the first click stores true and the second stores false.
TEST_F(TrayTest, PauseTwiceReturnsPausedToItsFirstValueAndTellsThePageEachTime) {
  tray.on_menu_item("pause");
  EXPECT_EQ(zw::prefs_snapshot(), Json::parse(R"({"paused":true})"));
  // Only the one key is written: the file holds exactly that object.
  EXPECT_EQ(zwtest::read_file(dir / "ZestwickCompanion/config.json"), R"({"paused":true})");
  tray.on_menu_item("pause");
  // The default is true here, so only a stored false passes; a removed key would give true.
  EXPECT_EQ(zw::pref_bool("paused", true), false);
  EXPECT_EQ(events.names, (std::vector<std::string>{"prefs-changed", "prefs-changed"}));
  EXPECT_TRUE(actions.calls.empty());
}

// "yes" is not a boolean and counts as false, so the click turns it into true instead of failing.
TEST_F(TrayTest, PauseKeepsOtherPreferencesAndReadsAMistypedValueAsNotPaused) {
  ASSERT_TRUE(zw::set_prefs(Json::parse(R"({"autoSync":false,"paused":"yes","roots":["/games"]})")));
  tray.on_menu_item("pause");
  EXPECT_EQ(zw::prefs_snapshot(), Json::parse(R"({"autoSync":false,"paused":true,"roots":["/games"]})"));
}

// A plain file takes the folder's name, so the folder cannot be created and the write fails.
TEST_F(TrayTest, PauseWhenThePreferencesCannotBeWrittenStillTellsThePage) {
  zwtest::write_file(dir / "ZestwickCompanion", "a file where the folder should be");
  tray.on_menu_item("pause");
  EXPECT_EQ(events.names, std::vector<std::string>{"prefs-changed"});
  // Nothing was stored, so the default comes back.
  EXPECT_EQ(zw::pref_bool("paused", false), false);
}

TEST_F(TrayTest, ItemsDriveTheWindowTheSyncAndTheEnd) {
  // Events go into the same list as the actions; with separate lists the order of "show" and the
  // event could not be checked.
  events.log = &actions.calls;
  struct Case {
    const char* id;
    std::vector<std::string> calls;
  } cases[] = {
      {"sync", {"sync"}},
      {"open", {"show"}},
      {"check-update", {"show", "event tray-check-update"}},  // shown first, then the page is asked
      {"quit", {"quit 0"}},
      {"Quit", {}},
      {"", {}},
      {"separator", {}},
  };
  // Ids match exactly: "Quit" with a capital, an empty id and an unknown one do nothing. The list
  // is cleared for each case because the recorder is shared.
  for (const auto& c : cases) {
    actions.calls.clear();
    tray.on_menu_item(c.id);
    EXPECT_EQ(actions.calls, c.calls) << c.id;
  }
}
