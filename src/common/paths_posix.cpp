#include "common/paths.hpp"

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

#include "common/text.hpp"

namespace zw {

std::string path_to_text(const fs::path& path) { return lossy_utf8(path.native()); }

fs::path text_to_path(const std::string& text) { return fs::path(text); }

std::string env_text(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

Result<fs::path> app_data_dir() {
  if (auto v = env_text("APPDATA"); !v.empty()) return fs::path(v);
  if (auto v = env_text("XDG_CONFIG_HOME"); !v.empty()) return fs::path(v);
  if (auto v = env_text("HOME"); !v.empty()) return fs::path(v) / ".config";
  return fail("APPDATA is not set");
}

Status write_file_atomically(const fs::path& target, std::string_view bytes, const fs::path& temp) {
  // A stale temporary file (or a link planted in its place) is removed, and
  // the new one is created exclusively, so the write never goes through a link.
  ::unlink(temp.c_str());  // what cannot be removed makes the exclusive create fail
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return fail(errno_text(errno));
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      return fail(errno_text(err));
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) {
    int err = errno;
    ::close(fd);
    return fail(errno_text(err));
  }
  if (::close(fd) != 0) return fail(errno_text(errno));
  if (::rename(temp.c_str(), target.c_str()) != 0) return fail(errno_text(errno));
  // Make the rename itself durable.
  int dir = ::open(target.parent_path().empty() ? "." : target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

}  // namespace zw
