#pragma once
// An advisory lock between processes on a lock file (flock), held until the
// object is destroyed. Only processes that take the same lock are kept out.
#include <filesystem>
#include <utility>

#include "common/result.hpp"

namespace zw {

class FileLock {
 public:
  enum class Mode { shared, exclusive };

  // Opens (creating it when missing) the lock file at `path` and waits for the
  // lock. The failure is the system's error text.
  static Result<FileLock> acquire(const std::filesystem::path& path, Mode mode);

  FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileLock& operator=(FileLock&&) = delete;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();

 private:
  explicit FileLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace zw
