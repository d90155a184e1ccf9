/*
 * Opens regular files and identifies them by volume, file index, write time and size. open()
 * checks the path first and then the opened handle, because the path may lead elsewhere by the
 * time it is opened. The identity is taken from that same handle. read() turns Windows failures
 * into errno values, which read_regular_file turns into its error text.
 */
#include "common/file_read.hpp"

#include <algorithm>
#include <cerrno>

#include <windows.h>

#include "common/windows_error.hpp"

namespace zw {

namespace {
FileIdentity identity_from(const BY_HANDLE_FILE_INFORMATION& info) {
  // Windows reports 64-bit values as two halves: high 1 and low 5 give 4294967301. The high half
  // is widened before the shift, which would otherwise exceed its 32 bits.
  auto join = [](DWORD high, DWORD low) { return (std::uint64_t{high} << 32) | low; };
  return FileIdentity{info.dwVolumeSerialNumber, join(info.nFileIndexHigh, info.nFileIndexLow),
                      static_cast<std::int64_t>(join(info.ftLastWriteTime.dwHighDateTime,
                                                     info.ftLastWriteTime.dwLowDateTime)) * 100,
                      join(info.nFileSizeHigh, info.nFileSizeLow)};
}
}  // namespace

std::optional<FileIdentity> identity_of(const std::filesystem::path& path) {
  // No access asked for: only the file's information is read. Backup semantics
  // let a folder be opened too.
  HANDLE handle = ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  bool known = ::GetFileInformationByHandle(handle, &info);
  ::CloseHandle(handle);
  if (!known) return std::nullopt;
  return identity_from(info);
}

Result<std::optional<RegularFile>> RegularFile::open(const std::filesystem::path& path) {
  std::error_code ec;
  auto status = std::filesystem::status(path, ec);
  // Tested before ec, since a missing path can set ec as well.
  if (status.type() == std::filesystem::file_type::not_found) return std::nullopt;
  if (ec) return fail(ec.message());
  if (status.type() != std::filesystem::file_type::regular) return std::nullopt;

  // Others may keep writing, renaming or deleting it while it is read, as on
  // other systems.
  HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    DWORD err = ::GetLastError();
    // The file may have vanished since the status check, which counts as missing, not as a
    // failure.
    if (err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND) return std::nullopt;
    return fail(windows_error_text(err));
  }
  // Owns the handle from here on, so each early return below closes it. The error text is still
  // built before that close, as a return value is computed before locals are destroyed.
  RegularFile file(reinterpret_cast<Handle>(handle));
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(handle, &info)) return fail(windows_error_text(::GetLastError()));
  // Repeats the regular-file test on what was really opened: devices, pipes and folders give none.
  if (::GetFileType(handle) != FILE_TYPE_DISK || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return std::nullopt;
  }
  file.identity_ = identity_from(info);
  return std::optional<RegularFile>(std::move(file));
}

RegularFile::~RegularFile() {
  if (handle_ != kNoHandle) ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

std::optional<std::size_t> RegularFile::read(char* buffer, std::size_t size) noexcept {
  DWORD got = 0;
  // ReadFile takes a 32-bit count, so one call asks for at most 1 GiB: a 3 GiB request can return
  // 1 GiB, and the caller must call again until it gets 0.
  DWORD want = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
  if (::ReadFile(reinterpret_cast<HANDLE>(handle_), buffer, want, &got, nullptr)) return got;
  // Readers report errno, as they do on other systems.
  errno = ::GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
  return std::nullopt;
}

}  // namespace zw
