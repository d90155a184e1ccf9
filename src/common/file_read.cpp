/*
 * Reads a regular file whole through RegularFile, treating the size at opening only as a first
 * guess.
 */
#include "common/file_read.hpp"

#include <cerrno>

#include "common/paths.hpp"

namespace zw {

Result<std::optional<std::string>> read_regular_file(const std::filesystem::path& path) {
  auto file = RegularFile::open(path);
  if (!file) return fail(file.error());
  if (!*file) return std::nullopt;
  std::string bytes;
  bytes.resize((*file)->size_when_opened() + 1);  // one more byte sees a file that grew
  std::size_t size = 0;
  // Only a read of 0 bytes ends the loop. A 10-byte file gets an 11-byte buffer: the first read
  // can give 10, the next 0. A full buffer is doubled first, because asking for 0 bytes would look
  // like the end.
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
