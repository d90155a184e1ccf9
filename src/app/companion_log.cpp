#include "app/companion_log.hpp"

#include <cerrno>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "common/paths.hpp"
#include "common/time.hpp"

namespace zw {

void append_companion_log(std::string_view message) {
  auto dir = companion_dir();
  if (!dir) return;
  std::error_code ec;
  fs::create_directories(*dir, ec);
  std::string line = format_rfc3339(now_utc());
  line += ' ';
  line += message;
  line += '\n';
  // The whole line in one write on an O_APPEND descriptor, so the lines of two
  // running instances never interleave; the loop only resumes a partial write.
  int fd = ::open((*dir / "companion.log").c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const char* p = line.data();
  std::size_t left = line.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  ::close(fd);
}

}  // namespace zw
