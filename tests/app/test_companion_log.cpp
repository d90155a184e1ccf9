/*
 * Checks the companion log through the file it leaves in a temp APPDATA folder: the line format,
 * appending to an existing file, and silence when nothing can be written. append_companion_log
 * reports no result, so each test reads the disk afterwards.
 */
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "app/companion_log.hpp"
#include "common/time.hpp"
#include "support/helpers.hpp"

namespace fs = std::filesystem;

TEST(CompanionLog, AppendsTimestampedLinesBesideConfigCreatingTheFolder) {
  zwtest::TempDir dir;
  // Neither "not" nor "yet" exists, so the first append has to create the whole chain of folders.
  zwtest::EnvScope appdata("APPDATA", (dir / "not" / "yet").string());
  zw::Timestamp before = zw::now_utc();
  zw::append_companion_log("syncing: pending inbox retry");
  zw::append_companion_log("detection failed; treating the client as running");
  zw::Timestamp after = zw::now_utc();

  std::string text = zwtest::read_file(dir / "not" / "yet" / "ZestwickCompanion" / "companion.log");
  // Checked on the raw text, because getline would hide a missing final newline.
  ASSERT_TRUE(text.ends_with('\n')) << text;
  // Group 1 is the timestamp, with 0, 3, 6 or 9 fraction digits and the offset +00:00, not Z.
  // Group 2 is everything after the single space.
  std::regex line_form(R"((\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(?:\.\d{3}|\.\d{6}|\.\d{9})?\+00:00) (.*))");
  std::vector<std::string> messages;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, line_form)) << line;
    auto at = zw::parse_rfc3339(m[1].str());
    ASSERT_TRUE(at) << at.error();
    EXPECT_GE(*at, before);
    EXPECT_LE(*at, after);
    messages.push_back(m[2]);
  }
  EXPECT_EQ(messages, (std::vector<std::string>{"syncing: pending inbox retry",
                                                "detection failed; treating the client as running"}))
      << text;
}

TEST(CompanionLog, KeepsEarlierLines) {
  zwtest::TempDir dir;
  zwtest::EnvScope appdata("APPDATA", dir.path().string());
  zwtest::write_file(dir / "ZestwickCompanion" / "companion.log", "earlier line\n");
  zw::append_companion_log("syncing: periodic (game running: false)");
  std::string text = zwtest::read_file(dir / "ZestwickCompanion" / "companion.log");
  EXPECT_TRUE(text.starts_with("earlier line\n")) << text;
  EXPECT_TRUE(text.ends_with(" syncing: periodic (game running: false)\n")) << text;
}

TEST(CompanionLog, FailuresAreIgnored) {
  zwtest::TempDir dir;
  zwtest::write_file(dir / "a-file", "");
  // APPDATA names a regular file, so no folder can be created below it.
  zwtest::EnvScope appdata("APPDATA", (dir / "a-file").string());
  zw::append_companion_log("syncing: pending inbox retry");  // the folder cannot be made
  EXPECT_EQ(zwtest::read_file(dir / "a-file"), "");

  zwtest::EnvScope writable("APPDATA", dir.path().string());
  fs::create_directories(dir / "ZestwickCompanion" / "companion.log");  // a folder where the file belongs
  zw::append_companion_log("syncing: pending inbox retry");
  // The failed append must leave the folder in place rather than replace it with a file.
  EXPECT_TRUE(fs::is_directory(dir / "ZestwickCompanion" / "companion.log"));
}
