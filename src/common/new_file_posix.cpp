/*
 * Creates a file exclusively and writes it whole, reporting an existing name as false, not as a
 * failure.
 */
#include "common/new_file.hpp"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

#include "common/paths.hpp"

namespace zw {

Result<bool> write_new_file(const std::filesystem::path& path, std::string_view bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (errno == EEXIST) return false;
    return fail(errno_text(errno));
  }
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  int err = 0;
  while (left > 0 && err == 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      // An interrupted write leaves `err` at 0, so the loop tries again.
      if (errno != EINTR) err = errno;
      continue;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  // Closing can report a delayed write error; an earlier error is kept.
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err != 0) {
    ::unlink(path.c_str());
    return fail(errno_text(err));
  }
  return true;
}

}  // namespace zw
