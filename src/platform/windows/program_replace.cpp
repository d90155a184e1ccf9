// The installing half of the update component on Windows: the release file is
// the program's installer, run passively over the installed copy (it moves the
// files of a running copy aside), then the program starts again.
#include <algorithm>
#include <string>

#include <windows.h>

#include "platform/program_replace.hpp"
#include "platform/windows/utf16.hpp"

namespace zw::platform {
namespace {

// An installer that has not ended by then is taken as stuck.
constexpr DWORD kInstallerTimeoutMs = 10 * 60 * 1000;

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

class Handle {
 public:
  explicit Handle(HANDLE h = INVALID_HANDLE_VALUE) : h_(h) {}
  ~Handle() { reset(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  void reset(HANDLE h = INVALID_HANDLE_VALUE) {
    if (h_ != INVALID_HANDLE_VALUE && h_ != nullptr) CloseHandle(h_);
    h_ = h;
  }
  HANDLE get() const { return h_; }
  HANDLE release() {
    HANDLE h = h_;
    h_ = INVALID_HANDLE_VALUE;
    return h;
  }
  bool valid() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }

 private:
  HANDLE h_;
};

// A folder of our own under the user's temporary folder, removed with what
// it holds when this goes.
class UpdateFolder {
 public:
  Status create() {
    std::wstring temp(MAX_PATH + 1, L'\0');
    const DWORD length = GetTempPathW(static_cast<DWORD>(temp.size()), temp.data());
    if (length == 0 || length > temp.size()) return fail("no temporary folder: " + system_error_text(GetLastError()));
    temp.resize(length);
    for (int attempt = 0; attempt < 16; ++attempt) {
      std::filesystem::path candidate = std::filesystem::path(temp) /
                                        (L"zestwick-update-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                         std::to_wstring(GetTickCount64()) + L"-" + std::to_wstring(attempt));
      // Created new, never reused: nobody else's file can be waiting in it.
      if (CreateDirectoryW(candidate.c_str(), nullptr)) {
        path_ = candidate;
        return {};
      }
      if (GetLastError() != ERROR_ALREADY_EXISTS) {
        return fail("cannot create a temporary folder: " + system_error_text(GetLastError()));
      }
    }
    return fail("cannot create a temporary folder");
  }
  ~UpdateFolder() {
    if (path_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Writes the installer whole, then opens it again for reading only, with
// nobody else allowed to write it until it has run: the file that runs is the
// file that was verified.
Result<HANDLE> write_installer(const std::filesystem::path& path, std::string_view bytes) {
  {
    Handle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return fail("cannot write the installer: " + system_error_text(GetLastError()));
    for (std::size_t written = 0; written < bytes.size();) {
      const DWORD chunk = static_cast<DWORD>((std::min)(bytes.size() - written, std::size_t{1} << 20));
      DWORD done = 0;
      if (!WriteFile(file.get(), bytes.data() + written, chunk, &done, nullptr) || done == 0) {
        return fail("cannot write the installer: " + system_error_text(GetLastError()));
      }
      written += done;
    }
  }
  Handle held(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!held.valid()) return fail("cannot open the installer: " + system_error_text(GetLastError()));
  std::string back(bytes.size(), '\0');
  for (std::size_t read = 0; read < back.size();) {
    const DWORD chunk = static_cast<DWORD>((std::min)(back.size() - read, std::size_t{1} << 20));
    DWORD done = 0;
    if (!ReadFile(held.get(), back.data() + read, chunk, &done, nullptr) || done == 0) {
      return fail("cannot read the installer back: " + system_error_text(GetLastError()));
    }
    read += done;
  }
  if (back != bytes) return fail("the installer changed on disk before it ran");
  return held.release();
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

// The release file of this entry is the signed installer.
std::string_view update_target() { return "windows-x86_64"; }

Status install_release(const std::filesystem::path& executable, std::string_view bytes) {
  if (GetFileAttributesW(executable.c_str()) == INVALID_FILE_ATTRIBUTES) {
    return fail(path_text(executable) + ": " + system_error_text(GetLastError()));
  }
  UpdateFolder folder;
  if (auto created = folder.create(); !created) return created;
  const std::filesystem::path installer = folder.path() / L"zestwick-companion-update.exe";
  auto held = write_installer(installer, bytes);
  if (!held) return fail(held.error());
  Handle keep_unchanged(*held);

  // The installer's own switches: /passive shows progress and asks nothing;
  // /D= (last, never quoted) installs over the running copy's folder.
  std::wstring command = L"\"" + installer.native() + L"\" /passive /D=" + executable.parent_path().native();
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(installer.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      folder.path().c_str(), &startup, &process)) {
    return fail("cannot start the installer: " + system_error_text(GetLastError()));
  }
  Handle process_handle(process.hProcess);
  CloseHandle(process.hThread);
  if (WaitForSingleObject(process.hProcess, kInstallerTimeoutMs) != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, 10'000);
    return fail("the installer did not finish");
  }
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  if (code != 0) return fail("the installer failed (exit code " + std::to_string(code) + ")");
  return {};
}

Status restart_program(const std::filesystem::path& executable) {
  std::wstring command = L"\"" + executable.native() + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  const std::wstring self = std::to_wstring(GetCurrentProcessId());
  SetEnvironmentVariableW(L"ZESTWICK_RESTARTED_FROM", self.c_str());
  const BOOL started = CreateProcessW(executable.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                      nullptr, &startup, &process);
  const DWORD error = GetLastError();
  SetEnvironmentVariableW(L"ZESTWICK_RESTARTED_FROM", nullptr);
  if (!started) return fail("cannot start " + path_text(executable) + ": " + system_error_text(error));
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  ExitProcess(0);
}

}  // namespace zw::platform
