// Installing a verified release on Windows: it is the installer, run passively.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/program_replace.hpp"
#include "support/helpers.hpp"
#include "windows_test_support.hpp"

namespace {

// Binary mode keeps line endings and program bytes unchanged. A file that cannot be opened yields
// an empty string, so a comparison with expected text fails instead of throwing.
std::string contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Sorted because directory iteration has no guaranteed order, which makes the result comparable
// with a fixed list.
std::vector<std::wstring> names_in(const std::filesystem::path& folder) {
  std::vector<std::wstring> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().native());
  std::sort(names.begin(), names.end());
  return names;
}

// Looks only for folders carrying this process's id, so those of other processes do not count. The
// hyphen after the id matters: for process 12 the prefix ends in "12-" and does not match a folder
// of process 123.
std::vector<std::wstring> update_folders() {
  wchar_t temp[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
  std::vector<std::wstring> found;
  for (const auto& entry : std::filesystem::directory_iterator(std::wstring(temp, length))) {
    const std::wstring name = entry.path().filename().native();
    if (name.starts_with(L"zestwick-update-" + std::to_wstring(GetCurrentProcessId()) + L"-")) found.push_back(name);
  }
  return found;
}

// The release runs as the installer: passively, into the folder of the
// installed program (a path with spaces, unquoted and last, as the installer
// reads /D=), and its failure is the update's failure. Nothing downloaded is
// left in the temporary folder.
TEST(ProgramReplace, TheReleaseRunsAsAPassiveInstallerIntoTheProgramsFolder) {
  zwtest::TempDir root;
  const auto folder = root.path() / L"Zestwick Companion";
  std::filesystem::create_directories(folder);
  const auto program = folder / L"zestwick-companion.exe";
  std::ofstream(program, std::ios::binary) << "installed";

  // The release is handed over as bytes, not as a path, so install_release has to put it on disk
  // before it can run it.
  auto installed = zw::platform::install_release(program, contents(ZW_INSTALLER_STAND_IN));
  ASSERT_FALSE(installed);
  EXPECT_EQ(installed.error(), "the installer failed (exit code 3)");
  // The comparison covers the whole argument text, so quotes around the folder or anything after
  // it would fail the test.
  EXPECT_EQ(contents(folder / L"installer-args.txt"), "/passive /D=" + folder.string());
  EXPECT_EQ(contents(program), "installed");
  EXPECT_TRUE(update_folders().empty());
}

TEST(ProgramReplace, AReleaseThatIsNoProgramFailsAndLeavesNothing) {
  zwtest::TempDir folder;
  const auto program = folder.path() / L"zestwick-companion.exe";
  std::ofstream(program, std::ios::binary) << "installed";
  // Plain text cannot be started as a program, so the error comes from the start itself and not
  // from an exit code.
  auto installed = zw::platform::install_release(program, "this is not a program");
  ASSERT_FALSE(installed);
  EXPECT_TRUE(installed.error().starts_with("cannot start the installer: ")) << installed.error();
  EXPECT_EQ(names_in(folder.path()), std::vector<std::wstring>{L"zestwick-companion.exe"});
  EXPECT_TRUE(update_folders().empty());
}

TEST(ProgramReplace, AMissingProgramFailsAndRunsNothing) {
  zwtest::TempDir folder;
  // The release here is a program that can run, so the failure can only be put down to the missing
  // target; the empty folder afterwards shows that no installer wrote its arguments there.
  auto installed = zw::platform::install_release(folder.path() / L"gone.exe", contents(ZW_INSTALLER_STAND_IN));
  ASSERT_FALSE(installed);
  EXPECT_TRUE(installed.error().starts_with(folder.path().string())) << installed.error();
  EXPECT_TRUE(names_in(folder.path()).empty());
}

// The same file is checked writable and then read-only, so the attribute alone changes the answer.
// A missing file also counts as package managed.
TEST(ProgramReplace, OnlyAProgramTheUserMayChangeCountsAsReplaceable) {
  zwtest::TempDir folder;
  const auto program = folder.path() / L"zestwick-companion.exe";
  std::ofstream(program, std::ios::binary) << "old";
  EXPECT_FALSE(zw::platform::package_managed(program, {}));
  SetFileAttributesW(program.c_str(), FILE_ATTRIBUTE_READONLY);
  EXPECT_TRUE(zw::platform::package_managed(program, {}));
  // Cleared again because the read-only attribute can get in the way of deleting the file.
  SetFileAttributesW(program.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_TRUE(zw::platform::package_managed(folder.path() / L"missing.exe", {}));
  // The checks must not leave a trial file of their own beside the program.
  EXPECT_TRUE(names_in(folder.path()) == std::vector<std::wstring>{L"zestwick-companion.exe"});
}

}  // namespace

namespace {

// Run only as the child of the restart test: restarts into ZW_RESTART_TARGET.
TEST(RestartStandIn, DISABLED_RestartsIntoTheTarget) {
  const char* target = std::getenv("ZW_RESTART_TARGET");
  ASSERT_NE(target, nullptr);
  auto restarted = zw::platform::restart_program(target);
  // Reached only if restart_program returns. That fails the child's run, so the parent would not
  // see exit code 0.
  FAIL() << "restart answered: " << (restarted ? std::string("nothing") : restarted.error());
}

// Restart starts the installed program and ends this one with exit code 0;
// the new process is told which one it replaces.
TEST(ProgramReplace, RestartStartsTheProgramAndEnds) {
  zwtest::TempDir root;
  const auto folder = root.path() / L"Zestwick Companion";
  std::filesystem::create_directories(folder);
  const auto program = folder / L"zestwick-companion.exe";
  std::filesystem::copy_file(ZW_INSTALLER_STAND_IN, program);
  // The child inherits this variable, because CreateProcessW below gets no environment block of
  // its own.
  zwtest::EnvScope target("ZW_RESTART_TARGET", program.string());

  // The path is quoted since it may contain spaces. The command is a std::wstring because
  // CreateProcessW may write into the buffer it is given.
  std::wstring command = L"\"" + zwtest::own_program().native() +
                         L"\" --gtest_also_run_disabled_tests --gtest_filter=RestartStandIn.* --gtest_brief=1";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                             &startup, &child));
  ASSERT_EQ(WaitForSingleObject(child.hProcess, 60'000), static_cast<DWORD>(WAIT_OBJECT_0));
  // Starts at 1 so that a failed GetExitCodeProcess cannot pass for success.
  DWORD code = 1;
  GetExitCodeProcess(child.hProcess, &code);
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);
  EXPECT_EQ(code, 0u);

  // The restarted program writes its note once it runs.
  const auto note = folder / L"restarted-from.txt";
  // The restarted program runs on after the child has ended and there is no handle to wait on, so
  // the test polls for its note: 600 rounds of 50 ms, about 30 seconds at most.
  for (int i = 0; i < 600 && !std::filesystem::exists(note); ++i) Sleep(50);
  // The process id is a plain number in `child` and stays usable after the handles are closed.
  EXPECT_EQ(contents(note), std::to_string(child.dwProcessId));
}

}  // namespace
