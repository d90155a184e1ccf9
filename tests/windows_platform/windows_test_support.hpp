#pragma once
// Helpers of the Windows platform tests: temporary folders and real processes.
#include <filesystem>
#include <string>

#include <windows.h>

namespace zwwin {

// A fresh folder under the system's temporary folder, removed with its contents.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Runs `command_line` without a console window to its end; its exit code, or
// -1 when it could not be started.
int run_and_wait(std::wstring command_line);

// A name no other test run uses at the same time (for registry keys and
// credential names): `stem` followed by this process's id.
std::string unique_name(const std::string& stem);

// This test program's own executable.
std::filesystem::path own_executable();

}  // namespace zwwin
