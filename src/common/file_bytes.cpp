#include "common/file_bytes.hpp"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zw {

std::optional<std::string> read_file_bytes(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  // A regular file of known size is read in one call (asking one byte more
  // than its size, so a short read shows the end); anything else, such as
  // procfs files that report no size, in 64 KiB steps until a read gives nothing.
  bool sized = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
  std::size_t step = sized ? static_cast<std::size_t>(st.st_size) + 1 : 65536;
  std::string bytes;
  for (;;) {
    std::size_t used = bytes.size();
    bytes.resize(used + step);
    ssize_t n = ::read(fd, bytes.data() + used, step);
    if (n < 0 && errno == EINTR) {
      bytes.resize(used);
      continue;
    }
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    bytes.resize(used + static_cast<std::size_t>(n));
    if (n == 0 || (sized && static_cast<std::size_t>(n) < step)) break;
    step = 65536;
  }
  ::close(fd);
  return bytes;
}

}  // namespace zw
