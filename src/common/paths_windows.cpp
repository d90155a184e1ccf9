#include "common/paths.hpp"

#include <algorithm>
#include <cstdlib>

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include "common/text.hpp"
#include "common/windows_error.hpp"

namespace zw {

std::string path_to_text(const fs::path& path) {
  // Unpaired UTF-16 surrogates have no UTF-8 form: they become U+FFFD.
  const std::wstring& wide = path.native();
  if (wide.empty()) return {};
  int size = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr,
                                   nullptr);
  std::string text(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  if (size > 0) {
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size, nullptr,
                          nullptr);
  }
  return text;
}

fs::path text_to_path(const std::string& text) {
  std::string valid = lossy_utf8(text);
  return fs::path(std::u8string(valid.begin(), valid.end()));
}

std::string env_text(const char* name) {
  // The wide environment, so values outside the ANSI code page come through.
  std::wstring wide_name(name, name + std::char_traits<char>::length(name));
  const wchar_t* v = ::_wgetenv(wide_name.c_str());
  return v ? path_to_text(fs::path(std::wstring(v))) : std::string();
}

Result<fs::path> app_data_dir() {
  if (const wchar_t* v = ::_wgetenv(L"APPDATA"); v && *v) return fs::path(v);
  PWSTR folder = nullptr;
  HRESULT result = ::SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &folder);
  if (FAILED(result) || !folder) {
    ::CoTaskMemFree(folder);
    return fail("APPDATA is not set");
  }
  fs::path path(folder);
  ::CoTaskMemFree(folder);
  return path;
}

Status write_file_atomically(const fs::path& target, std::string_view bytes, const fs::path& temp) {
  // A stale temporary file (or a link planted in its place) is removed, and
  // the new one is created exclusively, so the write never goes through a link.
  ::DeleteFileW(temp.c_str());  // what cannot be removed makes the exclusive create fail
  HANDLE file = ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_WRITE_THROUGH,
                              nullptr);
  if (file == INVALID_HANDLE_VALUE) return fail(windows_error_text(::GetLastError()));
  while (!bytes.empty()) {
    DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr)) {
      DWORD err = ::GetLastError();
      ::CloseHandle(file);
      return fail(windows_error_text(err));
    }
    bytes.remove_prefix(written);
  }
  if (!::FlushFileBuffers(file)) {
    DWORD err = ::GetLastError();
    ::CloseHandle(file);
    return fail(windows_error_text(err));
  }
  if (!::CloseHandle(file)) return fail(windows_error_text(::GetLastError()));
  // Replaces the target whole; returns only once the rename is on disk.
  if (!::MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return fail(windows_error_text(::GetLastError()));
  }
  return {};
}

}  // namespace zw
