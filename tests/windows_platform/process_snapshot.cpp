// The process list through the tool-help snapshot: a program started as
// Wow.exe is seen running under that name and its process id.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/process_list.hpp"
#include "windows_test_support.hpp"

namespace {

bool listed(const std::vector<zw::ProcessEntry>& processes, const std::string& name, std::uint32_t pid) {
  return std::any_of(processes.begin(), processes.end(),
                     [&](const zw::ProcessEntry& p) { return p.exe_name == name && p.pid == pid; });
}

// Run only as the child below: waits until its standard input closes.
TEST(WowStandIn, DISABLED_WaitsUntilItsInputCloses) {
  char byte = 0;
  DWORD read = 0;
  while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), &byte, 1, &read, nullptr) && read > 0) {
  }
}

TEST(ProcessList, AStartedGameIsSeenUntilItEnds) {
  zwwin::TempFolder folder;
  const auto game = folder.path() / L"Wow.exe";
  std::filesystem::copy_file(zwwin::own_executable(), game);

  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE child_input = nullptr, our_end = nullptr;
  ASSERT_TRUE(CreatePipe(&child_input, &our_end, &inherit, 0));
  SetHandleInformation(our_end, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = child_input;
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  std::wstring command = L"\"" + game.native() +
                         L"\" --gtest_also_run_disabled_tests --gtest_filter=WowStandIn.* --gtest_brief=1";
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                             &startup, &process));
  CloseHandle(child_input);

  auto running = zw::list_processes();
  ASSERT_TRUE(running) << running.error();
  EXPECT_TRUE(listed(*running, "Wow.exe", process.dwProcessId));
  const std::string own_name = zwwin::own_executable().filename().string();
  EXPECT_TRUE(listed(*running, own_name, GetCurrentProcessId()));

  CloseHandle(our_end);  // the stand-in ends
  ASSERT_EQ(WaitForSingleObject(process.hProcess, 30'000), WAIT_OBJECT_0);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  auto after = zw::list_processes();
  ASSERT_TRUE(after) << after.error();
  EXPECT_FALSE(listed(*after, "Wow.exe", process.dwProcessId));
}

}  // namespace
