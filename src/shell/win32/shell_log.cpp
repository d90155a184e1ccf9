#include "shell/win32/shell_log.hpp"

#include <cstdlib>
#include <mutex>
#include <string>

#include <windows.h>

#include "platform/windows/utf16.hpp"

namespace zw::win32 {

void shell_log(std::string_view line) {
  static std::mutex mutex;
  std::string text = "zestwick-companion: " + std::string(line) + "\n";
  std::lock_guard lock(mutex);
  // A program of the GUI subsystem has no console; the handle is whatever its
  // starter gave it (a file or a pipe under a test), else nothing is written.
  HANDLE out = GetStdHandle(STD_ERROR_HANDLE);
  if (out == nullptr || out == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

void fail_start(std::string_view error) {
  const std::string text = "error while running Zestwick Companion: " + std::string(error);
  shell_log(text);
  // Started from the desktop there is nowhere the line could be read: say it
  // in a message box instead.
  HANDLE out = GetStdHandle(STD_ERROR_HANDLE);
  if (out == nullptr || out == INVALID_HANDLE_VALUE) {
    auto wide = platform::to_utf16(text);
    if (wide) MessageBoxW(nullptr, wide->c_str(), L"Zestwick Companion", MB_OK | MB_ICONERROR);
  }
  std::_Exit(1);
}

}  // namespace zw::win32
