/*
 * Creates a file only under an unused name, writes it in chunks and deletes it again if writing or
 * closing fails.
 */
#include "common/new_file.hpp"

#include <algorithm>

#include <windows.h>

#include "common/windows_error.hpp"

namespace zw {

Result<bool> write_new_file(const std::filesystem::path& path, std::string_view bytes) {
  // The reparse flag makes a link count as an entry itself, instead of being followed to its
  // target.
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    DWORD err = ::GetLastError();
    if (err == ERROR_FILE_EXISTS || err == ERROR_ALREADY_EXISTS) return false;
    return fail(windows_error_text(err));
  }
  DWORD err = ERROR_SUCCESS;
  while (!bytes.empty()) {
    // WriteFile takes a 32-bit length, so larger data goes out in pieces of up to 1 GiB.
    DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr)) {
      err = ::GetLastError();
      break;
    }
    bytes.remove_prefix(written);
  }
  if (!::CloseHandle(file) && err == ERROR_SUCCESS) err = ::GetLastError();
  if (err != ERROR_SUCCESS) {
    ::DeleteFileW(path.c_str());
    return fail(windows_error_text(err));
  }
  return true;
}

}  // namespace zw
