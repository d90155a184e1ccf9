// zw-test-url-browser.exe URL: the browser of the desktop program's tests
// under Wine (named by %BROWSER%). It opens nothing itself: it appends URL and
// a line break to the file %ZW_TEST_URL_LOG% in one write, and the test opens
// that address in Debian's Chromium. Exits 0 once written, 1 otherwise.
#include <cstdio>
#include <string>

#include <windows.h>

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zw-test-url-browser URL\n");
    return 2;
  }
  wchar_t log_path[MAX_PATH];
  if (GetEnvironmentVariableW(L"ZW_TEST_URL_LOG", log_path, MAX_PATH) == 0) return 1;
  const int size = WideCharToMultiByte(CP_UTF8, 0, argv[1], -1, nullptr, 0, nullptr, nullptr);
  std::string line(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, argv[1], -1, line.data(), size, nullptr, nullptr);
  line += "\n";
  HANDLE file = CreateFileW(log_path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  const BOOL ok = WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  CloseHandle(file);
  return ok && written == line.size() ? 0 : 1;
}
