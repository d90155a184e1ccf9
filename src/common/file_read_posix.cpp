/*
 * Opens regular files and describes them by device, inode, modification time and size. open()
 * checks the path first and then the opened descriptor, because the path may lead elsewhere by the
 * time it is opened. The identity comes from that descriptor, so it describes the file that read()
 * will read.
 */
#include "common/file_read.hpp"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/paths.hpp"

namespace zw {

namespace {
// Seconds and nanoseconds are joined into one number: 5 s and 7 ns give 5000000007.
FileIdentity identity_from(const struct stat& st) {
  return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                      static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec,
                      static_cast<std::uint64_t>(st.st_size)};
}
}  // namespace

std::optional<FileIdentity> identity_of(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return identity_from(st);
}

Result<std::optional<RegularFile>> RegularFile::open(const std::filesystem::path& path) {
  std::error_code ec;
  auto status = std::filesystem::status(path, ec);
  // Tested before ec, since a missing path can set ec as well.
  if (status.type() == std::filesystem::file_type::not_found) return std::nullopt;
  if (ec) return fail(ec.message());
  if (status.type() != std::filesystem::file_type::regular) return std::nullopt;

  // Non-blocking, so a FIFO put in its place meanwhile cannot stall the open.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // The file may have vanished since the status check, which counts as missing too.
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    return fail(errno_text(errno));
  }
  // Owns the descriptor from here on, so each early return below closes it.
  RegularFile file(fd);
  struct stat st {};
  if (::fstat(fd, &st) != 0) return fail(errno_text(errno));
  if (!S_ISREG(st.st_mode)) return std::nullopt;
  file.identity_ = identity_from(st);
  return std::optional<RegularFile>(std::move(file));
}

RegularFile::~RegularFile() {
  if (handle_ != kNoHandle) ::close(static_cast<int>(handle_));
}

std::optional<std::size_t> RegularFile::read(char* buffer, std::size_t size) noexcept {
  for (;;) {
    ssize_t n = ::read(static_cast<int>(handle_), buffer, size);
    if (n >= 0) return static_cast<std::size_t>(n);
    // A read interrupted by a signal is repeated; other errors stay in errno for the caller.
    if (errno != EINTR) return std::nullopt;
  }
}

}  // namespace zw
