// Putting a new build in place of the running program on Windows, and
// starting it again. A running executable cannot be overwritten but can be
// renamed: the old file moves aside to "<name>.old" and the new one takes its
// name; every move is written through to the disk.
#include <string>

#include <windows.h>

#include "platform/program_replace.hpp"
#include "platform/windows/utf16.hpp"

namespace zw::platform {
namespace {

std::string path_text(const std::filesystem::path& path) { return to_utf8(path.native()); }

// True when a new file can be created in `folder` (Program Files without
// administrator rights cannot).
bool folder_writable(const std::filesystem::path& folder) {
  const std::filesystem::path probe = folder / (L".zestwick-write-probe-" + std::to_wstring(GetCurrentProcessId()));
  HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

Status write_whole(const std::filesystem::path& path, std::string_view bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return fail("cannot write beside the program: " + system_error_text(GetLastError()));
  }
  for (std::size_t written = 0; written < bytes.size();) {
    const DWORD chunk = static_cast<DWORD>((std::min)(bytes.size() - written, std::size_t{1} << 20));
    DWORD done = 0;
    if (!WriteFile(file, bytes.data() + written, chunk, &done, nullptr) || done == 0) {
      const DWORD code = GetLastError();
      CloseHandle(file);
      DeleteFileW(path.c_str());
      return fail("write failed: " + system_error_text(code));
    }
    written += done;
  }
  if (!FlushFileBuffers(file)) {
    const DWORD code = GetLastError();
    CloseHandle(file);
    DeleteFileW(path.c_str());
    return fail("write failed: " + system_error_text(code));
  }
  CloseHandle(file);
  return {};
}

}  // namespace

// Windows has no package database to ask: a program the user may not replace
// (no write access to its folder or a read-only file) counts as managed.
bool package_managed(const std::filesystem::path& executable, const std::filesystem::path&) {
  const DWORD attributes = GetFileAttributesW(executable.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY)) return true;
  return !folder_writable(executable.parent_path());
}

std::string managed_install_refusal(const std::string& version) {
  return "this copy of Zestwick Companion is in a folder this user may not change; install " + version +
         " the way it was installed";
}

// The release file of this entry is the new program itself, put in place of
// the running one once its signature verifies (no installer is run).
std::string_view update_target() { return "windows-x86_64"; }

Status replace_executable(const std::filesystem::path& executable, std::string_view bytes) {
  if (GetFileAttributesW(executable.c_str()) == INVALID_FILE_ATTRIBUTES) {
    return fail(path_text(executable) + ": " + system_error_text(GetLastError()));
  }
  std::filesystem::path fresh = executable;
  fresh += L".update-" + std::to_wstring(GetCurrentProcessId());
  std::filesystem::path aside = executable;
  aside += L".old";
  DeleteFileW(fresh.c_str());  // left over from an update that failed
  if (auto written = write_whole(fresh, bytes); !written) return written;

  constexpr DWORD kMove = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
  if (!MoveFileExW(executable.c_str(), aside.c_str(), kMove)) {
    const DWORD code = GetLastError();
    DeleteFileW(fresh.c_str());
    return fail("cannot replace " + path_text(executable) + ": " + system_error_text(code));
  }
  if (!MoveFileExW(fresh.c_str(), executable.c_str(), kMove)) {
    const DWORD code = GetLastError();
    MoveFileExW(aside.c_str(), executable.c_str(), kMove);  // the old program back in its place
    DeleteFileW(fresh.c_str());
    return fail("cannot replace " + path_text(executable) + ": " + system_error_text(code));
  }
  // The old file may still be running; it goes when the system lets it.
  if (!DeleteFileW(aside.c_str())) MoveFileExW(aside.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
  return {};
}

Status restart_program(const std::filesystem::path& executable) {
  std::wstring command = L"\"" + executable.native() + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(executable.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    return fail("cannot start " + path_text(executable) + ": " + system_error_text(GetLastError()));
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  ExitProcess(0);
}

}  // namespace zw::platform
