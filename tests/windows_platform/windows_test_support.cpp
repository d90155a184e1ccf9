#include "windows_test_support.hpp"

#include <gtest/gtest.h>

#include "support/helpers.hpp"

namespace zwwin {

// Run only in a WaitingCopy: waits until its standard input closes.
TEST(WowStandIn, DISABLED_WaitsUntilItsInputCloses) {
  char byte = 0;
  DWORD read = 0;
  while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), &byte, 1, &read, nullptr) && read > 0) {
  }
}

std::string unique_name(const std::string& stem) { return stem + std::to_string(GetCurrentProcessId()); }

WaitingCopy::WaitingCopy(const std::filesystem::path& path) {
  std::filesystem::copy_file(zwtest::own_program(), path);
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE child_input = nullptr;
  if (!CreatePipe(&child_input, &input_, &inherit, 0)) return;
  SetHandleInformation(input_, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = child_input;
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  std::wstring command = L"\"" + path.native() +
                         L"\" --gtest_also_run_disabled_tests --gtest_filter=WowStandIn.* --gtest_brief=1";
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                      &process_)) {
    process_ = {};
  }
  CloseHandle(child_input);
}

bool WaitingCopy::end() {
  if (input_) CloseHandle(input_);
  input_ = nullptr;
  if (!process_.hProcess) return true;
  const bool ended = WaitForSingleObject(process_.hProcess, 30'000) == WAIT_OBJECT_0;
  if (!ended) TerminateProcess(process_.hProcess, 1);
  CloseHandle(process_.hThread);
  CloseHandle(process_.hProcess);
  process_ = {};
  return ended;
}

WaitingCopy::~WaitingCopy() { end(); }

}  // namespace zwwin
