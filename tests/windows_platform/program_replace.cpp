// Putting a new build in place of the program: also while it runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/program_replace.hpp"
#include "support/helpers.hpp"
#include "windows_test_support.hpp"

namespace {

std::string contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::vector<std::wstring> names_in(const std::filesystem::path& folder) {
  std::vector<std::wstring> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().native());
  std::sort(names.begin(), names.end());
  return names;
}

// The old file of a running program cannot be deleted; it stays beside as
// "<name>.old" until the system removes it, and no partial file is left.
TEST(ProgramReplace, ARunningProgramIsReplacedWhole) {
  zwtest::TempDir folder;
  const auto program = folder.path() / L"zestwick-companion.exe";
  // The program runs (waiting on its input) while it is replaced.
  zwwin::WaitingCopy running(program);
  ASSERT_TRUE(running.started());

  const std::string release(200'000, 'R');
  auto replaced = zw::platform::replace_executable(program, release);
  running.end();
  ASSERT_TRUE(replaced) << replaced.error();
  EXPECT_EQ(contents(program), release);
  EXPECT_EQ(names_in(folder.path()),
            (std::vector<std::wstring>{L"zestwick-companion.exe", L"zestwick-companion.exe.old"}));
  // A later update replaces the left-over old file.
  ASSERT_TRUE(zw::platform::replace_executable(program, "second"));
  EXPECT_EQ(contents(program), "second");
  EXPECT_EQ(names_in(folder.path()), std::vector<std::wstring>{L"zestwick-companion.exe"});
}

TEST(ProgramReplace, AMissingProgramFailsAndWritesNothing) {
  zwtest::TempDir folder;
  auto replaced = zw::platform::replace_executable(folder.path() / L"gone.exe", "new");
  ASSERT_FALSE(replaced);
  EXPECT_TRUE(replaced.error().starts_with(folder.path().string())) << replaced.error();
  EXPECT_TRUE(names_in(folder.path()).empty());
}

TEST(ProgramReplace, OnlyAProgramTheUserMayChangeCountsAsReplaceable) {
  zwtest::TempDir folder;
  const auto program = folder.path() / L"zestwick-companion.exe";
  std::ofstream(program, std::ios::binary) << "old";
  EXPECT_FALSE(zw::platform::package_managed(program, {}));
  SetFileAttributesW(program.c_str(), FILE_ATTRIBUTE_READONLY);
  EXPECT_TRUE(zw::platform::package_managed(program, {}));
  SetFileAttributesW(program.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_TRUE(zw::platform::package_managed(folder.path() / L"missing.exe", {}));
  EXPECT_TRUE(names_in(folder.path()) == std::vector<std::wstring>{L"zestwick-companion.exe"});
}

}  // namespace
