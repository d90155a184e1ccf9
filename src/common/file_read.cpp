#include "common/file_read.hpp"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/paths.hpp"

namespace zw {

Result<std::optional<RegularFile>> RegularFile::open(const std::filesystem::path& path) {
  std::error_code ec;
  auto status = std::filesystem::status(path, ec);
  if (status.type() == std::filesystem::file_type::not_found) return std::nullopt;
  if (ec) return fail(ec.message());
  if (status.type() != std::filesystem::file_type::regular) return std::nullopt;

  // Non-blocking, so a FIFO put in its place meanwhile cannot stall the open.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    return fail(errno_text(errno));
  }
  RegularFile file(fd, 0);
  struct stat st {};
  if (::fstat(fd, &st) != 0) return fail(errno_text(errno));
  if (!S_ISREG(st.st_mode)) return std::nullopt;
  file.size_ = static_cast<std::size_t>(st.st_size);
  return std::optional<RegularFile>(std::move(file));
}

RegularFile::~RegularFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::optional<std::size_t> RegularFile::read(char* buffer, std::size_t size) noexcept {
  for (;;) {
    ssize_t n = ::read(fd_, buffer, size);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) return std::nullopt;
  }
}

Result<std::optional<std::string>> read_regular_file(const std::filesystem::path& path) {
  auto file = RegularFile::open(path);
  if (!file) return fail(file.error());
  if (!*file) return std::nullopt;
  std::string bytes;
  bytes.resize((*file)->size_when_opened() + 1);  // one more byte sees a file that grew
  std::size_t size = 0;
  for (;;) {
    if (size == bytes.size()) bytes.resize(bytes.size() * 2);
    auto n = (*file)->read(bytes.data() + size, bytes.size() - size);
    if (!n) return fail(errno_text(errno));
    if (*n == 0) break;
    size += *n;
  }
  bytes.resize(size);
  return std::optional<std::string>(std::move(bytes));
}

}  // namespace zw
