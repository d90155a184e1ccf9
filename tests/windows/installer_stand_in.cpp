// An installer that installs nothing: writes the command line it was given
// (after its own name) to "installer-args.txt" in the folder its /D= names, and
// ends with exit code 3, as an installer that failed does.
#include <string>

#include <windows.h>

int wmain() {
  std::wstring line = GetCommandLineW();
  // The program's own name, quoted by whoever started it.
  std::size_t rest = line.starts_with(L"\"") ? line.find(L'"', 1) + 1 : line.find(L' ');
  std::wstring args = rest == std::wstring::npos ? std::wstring() : line.substr(rest);
  while (args.starts_with(L" ")) args.erase(0, 1);
  const auto folder_at = args.find(L"/D=");
  if (folder_at == std::wstring::npos) return 4;
  const std::wstring out = args.substr(folder_at + 3) + L"\\installer-args.txt";
  HANDLE file = CreateFileW(out.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 5;
  const int size = WideCharToMultiByte(CP_UTF8, 0, args.c_str(), static_cast<int>(args.size()), nullptr, 0, nullptr,
                                       nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, args.c_str(), static_cast<int>(args.size()), utf8.data(), size, nullptr, nullptr);
  DWORD written = 0;
  WriteFile(file, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
  CloseHandle(file);
  return 3;
}
