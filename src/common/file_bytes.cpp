#include "common/file_bytes.hpp"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/paths.hpp"

namespace zw {
namespace {

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Reads `fd` to its end; none on a read error, with errno kept. A regular file
// of known size is read in one call (asking one byte more than its size, so a
// short read shows the end); anything else, such as procfs files that report
// no size, in 64 KiB steps until a read gives nothing.
std::optional<std::string> read_to_end(int fd, const struct stat* st) {
  bool sized = st && S_ISREG(st->st_mode) && st->st_size > 0;
  std::size_t step = sized ? static_cast<std::size_t>(st->st_size) + 1 : 65536;
  std::string bytes;
  for (;;) {
    std::size_t used = bytes.size();
    bytes.resize(used + step);
    ssize_t n = ::read(fd, bytes.data() + used, step);
    if (n < 0 && errno == EINTR) {
      bytes.resize(used);
      continue;
    }
    if (n < 0) return std::nullopt;
    bytes.resize(used + static_cast<std::size_t>(n));
    if (n == 0 || (sized && static_cast<std::size_t>(n) < step)) break;
    step = 65536;
  }
  return bytes;
}

}  // namespace

std::optional<std::string> read_file_bytes(const std::filesystem::path& path) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return std::nullopt;
  struct stat st {};
  return read_to_end(fd.get(), ::fstat(fd.get(), &st) == 0 ? &st : nullptr);
}

Result<std::optional<std::string>> read_regular_file(const std::filesystem::path& path) {
  std::error_code ec;
  auto status = std::filesystem::status(path, ec);
  if (status.type() == std::filesystem::file_type::not_found) return std::nullopt;
  if (ec) return fail(ec.message());
  if (status.type() != std::filesystem::file_type::regular) return std::nullopt;

  // Non-blocking, so a FIFO put in its place meanwhile cannot stall the open.
  Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    return fail(errno_text(errno));
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return fail(errno_text(errno));
  if (!S_ISREG(st.st_mode)) return std::nullopt;
  auto bytes = read_to_end(fd.get(), &st);
  if (!bytes) return fail(errno_text(errno));
  return bytes;
}

}  // namespace zw
