// Opening a URL on Windows: the program named by %BROWSER% when set (run
// directly with the URL as its one argument, waited for in the background so
// a failing exit is reported), otherwise the system's handler for the URL
// through ShellExecuteW. Only http and https URLs are handed over: the shell
// would run a program or open a file for any other text.
#include "platform/browser.hpp"

#include <string>
#include <thread>
#include <utility>

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include "common/text.hpp"
#include "platform/windows/utf16.hpp"

namespace zw::platform {
namespace {

bool is_web_url(std::string_view url) {
  auto starts = [&](std::string_view scheme) {
    return url.size() > scheme.size() && iequals_ascii(url.substr(0, scheme.size()), scheme);
  };
  return starts("http://") || starts("https://");
}

// One argument as the C runtime's command-line parser reads it back.
std::wstring quoted_argument(const std::wstring& argument) {
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, L'\\');
  out += L'"';
  return out;
}

std::wstring environment_value(const wchar_t* name) {
  const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) return {};
  std::wstring value(size, L'\0');
  const DWORD length = GetEnvironmentVariableW(name, value.data(), size);
  value.resize(length < size ? length : 0);
  return value;
}

Status start_browser_program(const std::wstring& program, const std::wstring& url, BrowserFailed on_failure) {
  std::wstring command = quoted_argument(program) + L" " + quoted_argument(url);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                      &process)) {
    return fail(to_utf8(program) + ": " + system_error_text(GetLastError()));
  }
  CloseHandle(process.hThread);
  const std::string name = to_utf8(program);
  // The browser may outlive the request; its end is looked at whenever it comes.
  std::thread([handle = process.hProcess, name, on_failure = std::move(on_failure)] {
    WaitForSingleObject(handle, INFINITE);
    DWORD code = 0;
    const BOOL known = GetExitCodeProcess(handle, &code);
    CloseHandle(handle);
    if (!on_failure || (known && code == 0)) return;
    on_failure(known ? name + " exited with status " + std::to_string(code) : name + " ended in an unknown way");
  }).detach();
  return {};
}

Status open_with_shell(const std::wstring& url) {
  // Some URL handlers are COM objects; the shell wants COM on the calling thread.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  SetLastError(ERROR_SUCCESS);
  const auto result = reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  const DWORD code = GetLastError();
  if (SUCCEEDED(com)) CoUninitialize();
  if (result > 32) return {};
  if (result == SE_ERR_NOASSOC) return fail("no program is set to open web links");
  return fail(system_error_text(code != ERROR_SUCCESS ? code : static_cast<DWORD>(result)));
}

}  // namespace

Status open_in_browser(const std::string& url, BrowserFailed on_failure) {
  if (!is_web_url(url)) return fail("not a web address: only http and https links are opened");
  auto wide_url = to_utf16(url);
  if (!wide_url) return fail(wide_url.error());
  const std::wstring browser = environment_value(L"BROWSER");
  if (!browser.empty()) return start_browser_program(browser, *wide_url, std::move(on_failure));
  return open_with_shell(*wide_url);
}

}  // namespace zw::platform
