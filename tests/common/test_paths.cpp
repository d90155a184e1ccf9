/*
 * Runs zw::write_file_atomically with the temporary name already taken, then checks the target,
 * the file outside and the temporary name. The cases share one folder, so each rewrites
 * outside.txt first and removes the target at the end.
 */
#include <gtest/gtest.h>

#include "common/paths.hpp"
#include "support/helpers.hpp"

namespace fs = std::filesystem;

// Whatever sits where the temporary file goes, the write lands in the target
// alone: a planted link is replaced, never written through.
TEST(WriteFileAtomically, NeverWritesThroughWhatSitsAtTheTemporaryName) {
  zwtest::TempDir dir;
  const fs::path outside = dir / "outside.txt";
  struct Case {
    const char* name;
    void (*plant)(const fs::path& temp, const fs::path& outside, std::error_code& ec);
  } cases[] = {
      {"link to a file outside",
       [](const fs::path& t, const fs::path& o, std::error_code& ec) { fs::create_symlink(o, t, ec); }},
      {"dangling link",
       [](const fs::path& t, const fs::path& o, std::error_code& ec) { fs::create_symlink(o.string() + ".new", t, ec); }},
      {"stale temporary file",
       [](const fs::path& t, const fs::path&, std::error_code&) { zwtest::write_file(t, "left over"); }},
  };
  std::string not_made;
  for (const auto& c : cases) {
    zwtest::write_file(outside, "keep");
    const fs::path target = dir / "target.json";
    const fs::path temp = dir / "target.json.tmp";
    std::error_code ec;
    c.plant(temp, outside, ec);
    // Where links cannot be made, the case is noted and the loop goes on, so the stale file case
    // still runs; the skip is reported only after the loop.
    if (ec == std::errc::function_not_supported) {
      not_made += std::string(not_made.empty() ? "" : ", ") + c.name;
      continue;
    }
    ASSERT_FALSE(ec) << c.name << ": " << ec.message();
    ASSERT_TRUE(zw::write_file_atomically(target, "new", temp)) << c.name;
    EXPECT_EQ(zwtest::read_file(target), "new") << c.name;
    EXPECT_EQ(zwtest::read_file(outside), "keep") << c.name;
    // This file would appear if the write had opened the dangling link.
    EXPECT_FALSE(fs::exists(outside.string() + ".new")) << c.name;
    // symlink_status does not follow links, so a dangling link left behind would still be found.
    EXPECT_FALSE(fs::exists(fs::symlink_status(temp))) << c.name;
    fs::remove(target);
  }
  if (!not_made.empty()) GTEST_SKIP() << "links cannot be made here, cases not run: " << not_made;
}
