/*
 * Implements the lock with flock on a descriptor opened anew by each call, so two opens within one
 * process can conflict just as two processes do. A successful call hands the descriptor to the
 * returned FileLock, whose destructor closes it.
 */
#include "common/file_lock.hpp"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "common/paths.hpp"

namespace zw {

Result<FileLock> FileLock::acquire(const std::filesystem::path& path, Mode mode) {
  // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return fail(errno_text(errno));
  const int operation = mode == Mode::shared ? LOCK_SH : LOCK_EX;
  while (::flock(fd, operation) != 0) {
    if (errno == EINTR) continue;
    // Saved first, because close may change errno.
    int err = errno;
    ::close(fd);
    return fail(errno_text(err));
  }
  return FileLock(fd);
}

Result<std::optional<FileLock>> FileLock::try_acquire(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return fail(errno_text(errno));
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    int err = errno;
    ::close(fd);
    // A lock held elsewhere is a successful result with an empty optional, not a failure.
    if (err == EWOULDBLOCK) return std::optional<FileLock>();
    return fail(errno_text(err));
  }
  return std::optional<FileLock>(FileLock(fd));
}

FileLock::~FileLock() {
  if (handle_ != kNoHandle) ::close(static_cast<int>(handle_));  // closing the last descriptor releases the lock
}

}  // namespace zw
