// The running program's executable on Windows: GetModuleFileNameW, with a
// buffer that grows for long paths.
#include "platform/executable.hpp"

#include <string>

#include <windows.h>

#include "platform/windows/utf16.hpp"

namespace zw::platform {

// GetModuleFileNameW cuts a path that does not fit and returns the buffer's full size, so the
// buffer doubles from 260 units (520, 1040 and so on) until the length is smaller. The last try
// has 33280 units; failing that, the path is an error.
Result<std::filesystem::path> running_executable() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    SetLastError(ERROR_SUCCESS);
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return fail(system_error_text(GetLastError()));
    // The error code is cleared before the call, so an insufficient-buffer code seen here belongs
    // to this call.
    if (length < buffer.size() && GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
      buffer.resize(length);
      return std::filesystem::path(buffer);
    }
    if (buffer.size() >= 32768) return fail("the program's path is too long");
    buffer.resize(buffer.size() * 2);
  }
}

std::filesystem::path desktop_program_name() { return L"zestwick-companion.exe"; }

std::uint32_t current_process_id() { return static_cast<std::uint32_t>(::GetCurrentProcessId()); }

}  // namespace zw::platform
