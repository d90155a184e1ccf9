/*
 * Implements the lock with LockFileEx over the whole range of a file opened anew by each call.
 * acquire waits for a conflicting holder, while try_acquire reports one as an empty optional. On
 * success the handle passes to the returned FileLock, whose destructor closes it; on failure it is
 * closed before returning.
 */
#include "common/file_lock.hpp"

#include <windows.h>

#include "common/windows_error.hpp"

namespace zw {

Result<FileLock> FileLock::acquire(const std::filesystem::path& path, Mode mode) {
  // The lock file itself, never what a link in its place points to; every
  // process may open it at once, the lock is what keeps them apart.
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return fail(windows_error_text(::GetLastError()));
  // The zeroed structure sets the range's start to offset 0. The length below is the largest two
  // DWORDs can express, and a range may reach past the end of the file, so an empty lock file
  // works.
  OVERLAPPED whole_file{};
  const DWORD flags = mode == Mode::shared ? 0 : LOCKFILE_EXCLUSIVE_LOCK;
  if (!::LockFileEx(file, flags, 0, MAXDWORD, MAXDWORD, &whole_file)) {
    // Read before CloseHandle, which may replace the last error.
    DWORD err = ::GetLastError();
    ::CloseHandle(file);
    return fail(windows_error_text(err));
  }
  return FileLock(reinterpret_cast<Handle>(file));
}

Result<std::optional<FileLock>> FileLock::try_acquire(const std::filesystem::path& path) {
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return fail(windows_error_text(::GetLastError()));
  OVERLAPPED whole_file{};
  if (!::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole_file)) {
    DWORD err = ::GetLastError();
    ::CloseHandle(file);
    // Both codes mean that the lock could not be had at once, so they count as held elsewhere;
    // other errors are real failures.
    if (err == ERROR_LOCK_VIOLATION || err == ERROR_IO_PENDING) return std::optional<FileLock>();
    return fail(windows_error_text(err));
  }
  return std::optional<FileLock>(FileLock(reinterpret_cast<Handle>(file)));
}

FileLock::~FileLock() {
  // Closing the handle releases the lock.
  if (handle_ != kNoHandle) ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

}  // namespace zw
