#pragma once
// Reading a file that must be a regular file, whole or piece by piece.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "common/result.hpp"

namespace zw {

// A regular file open for reading.
class RegularFile {
 public:
  // The file at `path`, or none when it is missing or not a regular file (a
  // folder, a FIFO, a device). Never blocks on a FIFO swapped in meanwhile.
  // The failure is the system's error text.
  static Result<std::optional<RegularFile>> open(const std::filesystem::path& path);

  RegularFile(RegularFile&& other) noexcept : fd_(other.fd_), size_(other.size_) { other.fd_ = -1; }
  RegularFile& operator=(RegularFile&&) = delete;
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;
  ~RegularFile();

  // Reads up to `size` bytes into `buffer`: how many were read, 0 at the end,
  // or none on failure, with the system's error number left in errno.
  std::optional<std::size_t> read(char* buffer, std::size_t size) noexcept;

  // The size when it was opened (the file may change meanwhile).
  std::size_t size_when_opened() const { return size_; }

 private:
  RegularFile(int fd, std::size_t size) : fd_(fd), size_(size) {}
  int fd_;
  std::size_t size_;
};

// The bytes of `path`, or none when it is missing or not a regular file (a
// folder, a FIFO, a device). Never blocks on a FIFO swapped in meanwhile. The
// failure is the system's error text.
Result<std::optional<std::string>> read_regular_file(const std::filesystem::path& path);

}  // namespace zw
