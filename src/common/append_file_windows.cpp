/*
 * Opens the file with append-only access, creating it when missing, and writes until no bytes are
 * left; empty input still creates the file.
 */
#include "common/append_file.hpp"

#include <windows.h>

#include "common/windows_error.hpp"

namespace zw {

Status append_to_file(const std::filesystem::path& path, std::string_view bytes) {
  // Append-only access: the system puts every write at the end as one piece.
  HANDLE file = ::CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return fail(windows_error_text(::GetLastError()));
  // Keeps the write's error, since CloseHandle may change the last error before it is turned into
  // text.
  DWORD err = ERROR_SUCCESS;
  while (!bytes.empty()) {
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) {
      err = ::GetLastError();
      break;
    }
    if (written == 0) break;
    bytes.remove_prefix(written);
  }
  ::CloseHandle(file);
  if (err != ERROR_SUCCESS) return fail(windows_error_text(err));
  return {};
}

}  // namespace zw
