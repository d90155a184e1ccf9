#pragma once
// Reading a file that must be a regular file, whole or piece by piece.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "common/result.hpp"

namespace zw {

// Which file a path led to, and its state: equal identities mean the same file,
// unchanged (as far as the system's times and sizes tell).
struct FileIdentity {
  std::uint64_t device = 0;       // the file system (volume)
  std::uint64_t file = 0;         // the file within it (inode, file index)
  std::int64_t modified_ns = 0;   // last modification, in the system's own epoch
  std::uint64_t size = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The identity of what `path` leads to (links followed; folders too), or none
// when it cannot be found.
std::optional<FileIdentity> identity_of(const std::filesystem::path& path);

// A regular file open for reading.
class RegularFile {
 public:
  // The file at `path`, or none when it is missing or not a regular file (a
  // folder, a FIFO, a device). Never blocks on a FIFO swapped in meanwhile.
  // The failure is the system's error text.
  static Result<std::optional<RegularFile>> open(const std::filesystem::path& path);

  RegularFile(RegularFile&& other) noexcept : handle_(other.handle_), identity_(other.identity_) {
    other.handle_ = kNoHandle;
  }
  RegularFile& operator=(RegularFile&&) = delete;
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;
  ~RegularFile();

  // Reads up to `size` bytes into `buffer`: how many were read, 0 at the end,
  // or none on failure, with the system's error number left in errno.
  std::optional<std::size_t> read(char* buffer, std::size_t size) noexcept;

  // The size when it was opened (the file may change meanwhile).
  std::size_t size_when_opened() const { return static_cast<std::size_t>(identity_.size); }

  // The file and its state when it was opened.
  const FileIdentity& identity_when_opened() const { return identity_; }

 private:
  // A file descriptor, or a Windows HANDLE.
  using Handle = std::intptr_t;
  static constexpr Handle kNoHandle = -1;
  explicit RegularFile(Handle handle) : handle_(handle) {}
  Handle handle_;
  FileIdentity identity_;
};

// The bytes of `path`, or none when it is missing or not a regular file (a
// folder, a FIFO, a device). Never blocks on a FIFO swapped in meanwhile. The
// failure is the system's error text.
Result<std::optional<std::string>> read_regular_file(const std::filesystem::path& path);

}  // namespace zw
