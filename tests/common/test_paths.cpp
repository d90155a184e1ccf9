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
    void (*plant)(const fs::path& temp, const fs::path& outside);
  } cases[] = {
      {"link to a file outside", [](const fs::path& t, const fs::path& o) { fs::create_symlink(o, t); }},
      {"dangling link", [](const fs::path& t, const fs::path& o) { fs::create_symlink(o.string() + ".new", t); }},
      {"stale temporary file", [](const fs::path& t, const fs::path&) { zwtest::write_file(t, "left over"); }},
  };
  for (const auto& c : cases) {
    zwtest::write_file(outside, "keep");
    const fs::path target = dir / "target.json";
    const fs::path temp = dir / "target.json.tmp";
    c.plant(temp, outside);
    ASSERT_TRUE(zw::write_file_atomically(target, "new", temp)) << c.name;
    EXPECT_EQ(zwtest::read_file(target), "new") << c.name;
    EXPECT_EQ(zwtest::read_file(outside), "keep") << c.name;
    EXPECT_FALSE(fs::exists(outside.string() + ".new")) << c.name;
    EXPECT_FALSE(fs::exists(fs::symlink_status(temp))) << c.name;
    fs::remove(target);
  }
}
