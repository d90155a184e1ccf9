#include "common/append_file.hpp"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

#include "common/paths.hpp"

namespace zw {

Status append_to_file(const std::filesystem::path& path, std::string_view bytes) {
  // O_APPEND: every write lands at the end as one piece; the loop only resumes
  // a partial write.
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return fail(errno_text(errno));
  int err = 0;
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      err = n < 0 ? errno : EIO;
      break;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (err != 0) return fail(errno_text(err));
  return {};
}

}  // namespace zw
