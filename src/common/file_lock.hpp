#pragma once
// An advisory lock between processes on a lock file (flock; LockFileEx on
// Windows), held until the object is destroyed. Only processes that take the same lock are kept out.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <utility>

#include "common/result.hpp"

namespace zw {

class FileLock {
 public:
  enum class Mode { shared, exclusive };

  // Opens (creating it when missing) the lock file at `path` and waits for the
  // lock. The failure is the system's error text.
  static Result<FileLock> acquire(const std::filesystem::path& path, Mode mode);

  // The same for an exclusive lock without waiting: none when another holder
  // (another process, or another open of the file) has it now.
  static Result<std::optional<FileLock>> try_acquire(const std::filesystem::path& path);

  FileLock(FileLock&& other) noexcept : handle_(std::exchange(other.handle_, kNoHandle)) {}
  FileLock& operator=(FileLock&&) = delete;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();

 private:
  // A file descriptor, or a Windows HANDLE.
  using Handle = std::intptr_t;
  static constexpr Handle kNoHandle = -1;
  explicit FileLock(Handle handle) : handle_(handle) {}
  Handle handle_;
};

}  // namespace zw
