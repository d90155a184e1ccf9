/*
 * Decides what a request to show the page does: raise the browser window that already has it, wait
 * for a browser still starting, or start one. show() makes that choice from the count that
 * pages_changed() last stored and from opened_at_, the time of the last start. Both are plain
 * members without a lock, so the two methods belong on one thread; connected_ is atomic because
 * shown() may be asked from others. open() works down its list of browsers and clears opened_at_
 * when none could be started.
 */
#include "shell/win32/page_window.hpp"

#include <filesystem>
#include <string_view>

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include "common/windows_error.hpp"
#include "platform/browser.hpp"
#include "platform/windows/utf16.hpp"
#include "shell/win32/shell_log.hpp"

namespace zw::win32 {
namespace {

// A browser that was started but whose page has not connected yet is given
// this long before "show" starts another one.
constexpr std::chrono::seconds kOpeningGrace{20};

// Asks twice: first for the size in bytes, then for the text. A missing value, one of another type
// and an empty one all come back as an empty string. A null value name reads the key's default
// value.
std::wstring registry_text(HKEY root, const wchar_t* key, const wchar_t* value) {
  DWORD size = 0;
  if (RegGetValueW(root, key, value, RRF_RT_REG_SZ, nullptr, nullptr, &size) != ERROR_SUCCESS || size == 0) return {};
  std::wstring text(size / sizeof(wchar_t), L'\0');
  if (RegGetValueW(root, key, value, RRF_RT_REG_SZ, nullptr, text.data(), &size) != ERROR_SUCCESS) return {};
  // The size counts the terminating zero: a path of 4 characters takes 10 bytes, so text starts
  // with 5 elements and is cut to 4 here. Otherwise the zero would end up inside the command line
  // and cut it short.
  text.resize(wcsnlen(text.c_str(), text.size()));
  return text;
}

// Edge's executable as Windows registers it for "start msedge".
std::wstring edge_executable() {
  static constexpr wchar_t key[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\msedge.exe";
  // The user's own registration wins over the machine's, and an entry whose file no longer exists
  // is passed over.
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    std::wstring path = registry_text(root, key, nullptr);
    if (!path.empty() && GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return path;
  }
  return {};
}

// Empty only when Windows cannot name the local data folder. An error while creating the folder is
// ignored and the path is returned all the same.
std::optional<std::filesystem::path> browser_profile_folder() {
  PWSTR local = nullptr;
  if (FAILED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &local))) return std::nullopt;
  std::filesystem::path folder = std::filesystem::path(local) / L"ZestwickCompanion" / L"browser";
  CoTaskMemFree(local);
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  return folder;
}

// Success means that the process was created, not that the page loaded; that is learned later,
// through pages_changed().
Status start_edge_app(const std::wstring& edge, const std::string& url) {
  auto wide_url = platform::to_utf16(url);
  if (!wide_url) return fail(wide_url.error());
  auto profile = browser_profile_folder();
  if (!profile) return fail("the local application data folder is unknown");
  // The URL and the folder hold no quotes; the folder may hold spaces.
  std::wstring command = L"\"" + edge + L"\" --app=" + *wide_url + L" --user-data-dir=\"" + profile->wstring() +
                         L"\" --window-size=760,800 --no-first-run --no-default-browser-check";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into the command line, so it gets the string's own buffer and not a
  // constant. With no program name given, it takes the program from the first quoted part.
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    return fail(windows_error_text(GetLastError()));
  }
  // Closing the handles does not end the browser; keeping them would leak two for every start.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return {};
}

// The browser window showing the page: a visible top-level window of another
// process titled with the page's title, alone (an app window) or followed by
// the browser's name (" - Microsoft Edge").
HWND find_page_browser_window() {
  // EnumWindows takes a plain function, so the lambda cannot capture; the result travels through
  // this struct's address instead.
  struct Search {
    HWND found = nullptr;
  } search;
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process == GetCurrentProcessId() || !IsWindowVisible(window)) return TRUE;
        wchar_t title[256];
        const int length = GetWindowTextW(window, title, 256);
        const std::wstring_view text(title, length > 0 ? static_cast<std::size_t>(length) : 0);
        constexpr std::wstring_view page_title = L"Zestwick Companion";
        // The separator must follow the title: "Zestwick Companion - Microsoft Edge" matches,
        // "Zestwick Companion notes" does not.
        if (text == page_title || text.starts_with(std::wstring(page_title) + L" - ") ||
            text.starts_with(std::wstring(page_title) + L" \u2014 ")) {
          reinterpret_cast<Search*>(data)->found = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace

std::string PageWindow::address_for_log() const { return address_.origin() + "/"; }

// While a page is connected no second browser is started, even if no window is found, as when
// another tab is in front and gives the window its title.
void PageWindow::show() {
  if (pages_ > 0) {
    shell_log("page: already open in the browser");
    // The tray's menu or a later launch was the last input, so this program
    // may hand the foreground to the browser's window.
    if (HWND window = find_page_browser_window()) {
      // Bringing a minimized window to the foreground would leave it minimized. Others are not
      // restored, since that would shrink a maximized one.
      if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
      SetForegroundWindow(window);
      shell_log("page: the browser window brought forward");
    }
    return;
  }
  // With a start at 0 s, a request at 5 s is dropped and one at 25 s opens a browser again, if no
  // page has connected.
  if (opened_at_ && std::chrono::steady_clock::now() - *opened_at_ < kOpeningGrace) {
    shell_log("page: still opening in the browser");
    return;
  }
  open();
}

// Logs only the steps between none and some: 0 to 1 is "connected", 1 to 2 is silent, 2 to 0 is
// "closed".
void PageWindow::pages_changed(int pages) {
  const int before = pages_;
  pages_ = pages;
  connected_ = pages > 0;
  // The connection ends the grace time, so a window closed soon afterwards can be opened again at
  // once.
  if (pages > 0) opened_at_.reset();
  if (before == 0 && pages > 0) shell_log("page: connected");
  if (before > 0 && pages == 0) shell_log("page: closed; the window is hidden");
}

void PageWindow::open() {
  opened_at_ = std::chrono::steady_clock::now();
  const std::string url = address_.page_url();
  auto on_browser_failure = [](const std::string& description) {
    shell_log("page: the browser failed: " + description);
  };
  // Without a buffer the call returns the size it would need, and 0 when the variable is not set.
  if (GetEnvironmentVariableW(L"BROWSER", nullptr, 0) == 0) {
    if (std::wstring edge = edge_executable(); !edge.empty()) {
      auto started = start_edge_app(edge, url);
      if (started) {
        shell_log("page: opened at " + address_for_log() + " in Microsoft Edge's app window");
        return;
      }
      shell_log("page: Microsoft Edge could not be started (" + started.error() + "); trying the default browser");
    }
    auto opened = platform::open_in_browser(url, on_browser_failure);
    if (opened) {
      shell_log("page: opened at " + address_for_log() + " in the default browser");
    } else {
      // Nothing is on its way, so the next show() may try again without waiting out the grace
      // time.
      opened_at_.reset();
      shell_log("page: no browser could be opened: " + opened.error());
    }
    return;
  }
  auto opened = platform::open_in_browser(url, on_browser_failure);
  if (opened) {
    shell_log("page: opened at " + address_for_log() + " in the browser named by BROWSER");
  } else {
    opened_at_.reset();
    shell_log("page: the browser named by BROWSER could not be started: " + opened.error());
  }
}

}  // namespace zw::win32
