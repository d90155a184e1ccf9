// The process list through the tool-help snapshot: a program started as
// Wow.exe is seen running under that name and its process id.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/process_list.hpp"
#include "support/helpers.hpp"
#include "windows_test_support.hpp"

namespace {

bool listed(const std::vector<zw::ProcessEntry>& processes, const std::string& name, std::uint32_t pid) {
  return std::any_of(processes.begin(), processes.end(),
                     [&](const zw::ProcessEntry& p) { return p.exe_name == name && p.pid == pid; });
}

TEST(ProcessList, AStartedGameIsSeenUntilItEnds) {
  zwtest::TempDir folder;
  zwwin::WaitingCopy game(folder.path() / L"Wow.exe");
  ASSERT_TRUE(game.started());

  auto running = zw::list_processes();
  ASSERT_TRUE(running) << running.error();
  EXPECT_TRUE(listed(*running, "Wow.exe", game.pid()));
  const std::string own_name = zwtest::own_program().filename().string();
  EXPECT_TRUE(listed(*running, own_name, GetCurrentProcessId()));

  ASSERT_TRUE(game.end());
  auto after = zw::list_processes();
  ASSERT_TRUE(after) << after.error();
  EXPECT_FALSE(listed(*after, "Wow.exe", game.pid()));
}

}  // namespace
