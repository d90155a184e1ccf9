/*
 * Checks that read_profiles turns a detected SavedVariables file into JSON and refuses every other
 * path tried here, called directly, as a command, through the CLI program and from several
 * threads. The fixture lays out one client and registers its parent folder as a user root, because
 * a path is accepted only if detection lists it in exactly that spelling. Changing the folders or
 * the preferences during a test therefore changes which paths may be read.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "app/commands.hpp"
#include "app/prefs.hpp"
#include "common/json.hpp"
#include "support/helpers.hpp"
#include "sync/state.hpp"
#include "wow/saved_variables.hpp"

namespace fs = std::filesystem;
using zw::Json;

namespace {

// Compared word for word, both with the function's error and with the command's.
constexpr const char* kRefused = "not a SavedVariables file this app detected";

// AppContext needs a sink; these tests do not look at events, so they are dropped.
struct NoEvents final : zw::EventSink {
  void emit(std::string_view, const Json&) override {}
};

// One client in a folder the user added, with three accounts: "Main" and
// "Alt" with a Zestwick.lua, "Fresh" with an empty SavedVariables folder.
class ReadProfiles : public ::testing::Test {
 protected:
  zwtest::TempDir dir;
  zwtest::EnvScope home_env{"HOME", (dir / "home").string()};
  zwtest::EnvScope prefix_env{"WINEPREFIX", std::nullopt};
  zwtest::EnvScope appdata_env{"APPDATA", (dir / "appdata").string()};
  fs::path client = dir / "games" / "_forever_";

  void SetUp() override {
    fs::create_directories(dir / "home");
    // Without an executable the folder would not be detected, and every path below it would be
    // refused.
    zwtest::write_file(client / "Wow.exe", "MZ");
    zwtest::write_file(sv("Alt"), "ZestwickDB = { schemaVersion = 2, acks = { a1 = 1717268700 } }\n");
    // The file calls print before it sets the table, so reading must cope with a script that does
    // more than assign data.
    zwtest::write_file(sv("Main"),
                       "print('noise')\nZestwickDB = {\n\t[\"characters\"] = {\n\t\t[\"Ann-Firemaw\"] = {\n"
                       "\t\t\t[\"name\"] = \"Ann\",\n\t\t\t[\"level\"] = 60,\n\t\t},\n\t},\n}\n");
    fs::create_directories(client / "WTF/Account/Fresh/SavedVariables");
    zw::prefs_reset_for_tests();
    // The root is the parent folder; detection finds _forever_ inside it.
    ASSERT_TRUE(zw::set_prefs(Json{{"roots", {(dir / "games").string()}}}));
  }
  void TearDown() override { zw::prefs_reset_for_tests(); }

  // Spelled with the system's own separators, as detection spells it.
  fs::path sv(const std::string& account, const char* file = "Zestwick.lua") const {
    // The file name is a parameter so that the refusal test can ask for the same file in lower
    // case.
    return client / "WTF" / "Account" / account / "SavedVariables" / file;
  }
};

// Turns success and failure into one string, so a comparison that fails shows the error text as
// well.
std::string json_or_error(const zw::Result<Json>& r) { return r ? zw::to_json_text(*r) : "error: " + r.error(); }

}  // namespace

TEST_F(ReadProfiles, ReadsEveryDetectedFile) {
  // The keys come out sorted: "level" precedes "name" although the file has them the other way
  // round.
  EXPECT_EQ(json_or_error(zw::read_profiles(sv("Main").string())),
            R"({"characters":{"Ann-Firemaw":{"level":60,"name":"Ann"}}})");
  EXPECT_EQ(json_or_error(zw::read_profiles(sv("Alt").string())), R"({"acks":{"a1":1717268700},"schemaVersion":2})");
}

TEST_F(ReadProfiles, DetectedPathWhoseFileIsMissingReadsAsEmpty) {
  // With "Fresh" the only account left, detection chooses it though it has no file yet.
  fs::remove_all(client / "WTF/Account/Main");
  // Both must go, since an account with a file is chosen before one without.
  fs::remove_all(client / "WTF/Account/Alt");
  EXPECT_EQ(json_or_error(zw::read_profiles(sv("Fresh").string())), "{}");
}

TEST_F(ReadProfiles, RefusesPathsDetectionDidNotList) {
  // A real, readable file, so its refusal can only come from its not being detected.
  zwtest::write_file(dir / "elsewhere/Zestwick.lua", "ZestwickDB = { secret = 1 }\n");
  std::string main = sv("Main").string();
  // Spellings that differ only in letter case, and spellings of the same file.
  std::string upper = sv("MAIN").string();
  std::string lower_name = sv("Main", "zestwick.lua").string();
  const std::string separator(1, static_cast<char>(fs::path::preferred_separator));
  std::string dotted = main;
  // Replaces the four characters "/WTF" with "/./WTF", which names the same file in another
  // spelling.
  dotted.replace(dotted.find(separator + "WTF"), 4, separator + "." + separator + "WTF");
  for (const std::string& path : {(dir / "elsewhere/Zestwick.lua").string(), upper, lower_name, dotted, "/" + main,
                                  std::string(), std::string("Zestwick.lua")}) {
    auto r = zw::read_profiles(path);
    // The message is evaluated only when the assertion fails, which is when r holds a value to
    // print.
    ASSERT_FALSE(r) << path << " gave " << zw::to_json_text(*r);
    EXPECT_EQ(r.error(), kRefused) << path;
  }
}

TEST_F(ReadProfiles, TheCommandTakesSvPath) {
  zw::CompanionState state;
  NoEvents events;
  zw::AppContext ctx{state, events};
  EXPECT_EQ(json_or_error(zw::run_command(ctx, "read_profiles", Json{{"svPath", sv("Alt").string()}})),
            R"({"acks":{"a1":1717268700},"schemaVersion":2})");
  EXPECT_EQ(json_or_error(zw::run_command(ctx, "read_profiles", Json{{"svPath", "/etc/hostname"}})),
            std::string("error: ") + kRefused);
  // A missing argument has its own error naming the command and the field, distinct from a refused
  // path.
  EXPECT_EQ(json_or_error(zw::run_command(ctx, "read_profiles", Json::object())),
            "error: invalid arguments for read_profiles: svPath is missing");
  EXPECT_EQ(zw::command_kind("read_profiles"), zw::CommandKind::immediate);
}

TEST_F(ReadProfiles, CliPrintsOnlyTheJson) {
  // The file prints to standard output; the CLI's output stays one JSON value.
  auto r = zwtest::run_process(
      {zwtest::cli_path(), "read_profiles", zw::to_json_text(Json{{"svPath", sv("Main").string()}})},
      {{"HOME", (dir / "home").string()}, {"APPDATA", (dir / "appdata").string()}, {"WINEPREFIX", std::nullopt}});
  EXPECT_EQ(r.exit_code, 0) << r.err;
#ifdef _WIN32
  const char* line_end = "\r\n";  // standard output is text, as Windows programs write it
#else
  const char* line_end = "\n";
#endif
  EXPECT_EQ(r.out, std::string("{\"characters\":{\"Ann-Firemaw\":{\"level\":60,\"name\":\"Ann\"}}}") + line_end);
}

TEST_F(ReadProfiles, ConcurrentCallsAgree) {
  std::vector<std::string> results(4);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < results.size(); ++i) {
    // Each thread writes only its own element of a vector that is already full size, so no lock is
    // needed. i is captured by value because the loop goes on changing it; even numbers read Main,
    // odd ones Alt.
    threads.emplace_back([&, i] { results[i] = json_or_error(zw::read_profiles(sv(i % 2 ? "Alt" : "Main").string())); });
  }
  // All threads must have finished before their results are read.
  for (auto& t : threads) t.join();
  for (std::size_t i = 0; i < results.size(); ++i) {
    // The reference is a direct read of the same file, made after the threads are done.
    EXPECT_EQ(results[i], json_or_error(zw::read_saved_variables(sv(i % 2 ? "Alt" : "Main")))) << i;
  }
}
