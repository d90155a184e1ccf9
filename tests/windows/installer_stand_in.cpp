// An installer that installs nothing: writes the command line it was given
// (after its own name) to "installer-args.txt" in the folder its /D= names, and
// ends with exit code 3, as an installer that failed does.
// Started without /D= it stands for a restarted program: writes the value of
// ZESTWICK_RESTARTED_FROM to "restarted-from.txt" beside itself, exit code 0.
#include <string>

#include <windows.h>

namespace {

bool write_utf8(const std::wstring& path, const std::wstring& text) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                       nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), utf8.data(), size, nullptr, nullptr);
  DWORD written = 0;
  const bool ok = WriteFile(file, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
  CloseHandle(file);
  return ok;
}

int restarted() {
  std::wstring self(32768, L'\0');
  self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
  std::wstring from(64, L'\0');
  from.resize(GetEnvironmentVariableW(L"ZESTWICK_RESTARTED_FROM", from.data(), static_cast<DWORD>(from.size())));
  return write_utf8(self.substr(0, self.rfind(L'\\')) + L"\\restarted-from.txt", from) ? 0 : 5;
}

}  // namespace

int wmain() {
  std::wstring line = GetCommandLineW();
  // The program's own name, quoted by whoever started it.
  std::size_t rest = line.starts_with(L"\"") ? line.find(L'"', 1) + 1 : line.find(L' ');
  std::wstring args = rest == std::wstring::npos ? std::wstring() : line.substr(rest);
  while (args.starts_with(L" ")) args.erase(0, 1);
  const auto folder_at = args.find(L"/D=");
  if (folder_at == std::wstring::npos) return restarted();
  return write_utf8(args.substr(folder_at + 3) + L"\\installer-args.txt", args) ? 3 : 5;
}
