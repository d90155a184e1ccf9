#pragma once
// Helpers of the Windows platform tests (the general ones, temporary folders
// and processes, are in support/helpers.hpp).
#include <cstdint>
#include <filesystem>
#include <string>

#include <windows.h>

namespace zwwin {

// A name no other test run uses at the same time (for registry keys and
// credential names): `stem` followed by this process's id.
std::string unique_name(const std::string& stem);

// A copy of this test program put at `path` and started there, running only
// the stand-in case that waits until its standard input closes: a program
// that runs under the name and in the file the test chose.
class WaitingCopy {
 public:
  explicit WaitingCopy(const std::filesystem::path& path);
  ~WaitingCopy();
  WaitingCopy(const WaitingCopy&) = delete;
  WaitingCopy& operator=(const WaitingCopy&) = delete;

  bool started() const { return process_.hProcess != nullptr; }
  std::uint32_t pid() const { return process_.dwProcessId; }
  // Closes its input and waits for its end; false when it did not end within 30 s.
  bool end();

 private:
  PROCESS_INFORMATION process_{};
  HANDLE input_ = nullptr;
};

}  // namespace zwwin
