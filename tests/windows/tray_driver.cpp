// zw-test-tray.exe: drives the notification area from inside the Wine prefix
// for the desktop program's tests.
//   zw-test-tray where      prints "X Y", the screen point at the middle of
//                           the first icon of Wine's own tray window (the
//                           test right-clicks there with the X pointer)
//   zw-test-tray choose N   waits for a popup menu to show, then picks its
//                           item N (1-based) with the keyboard: Down N times,
//                           then Return, posted to the menu window
//   zw-test-tray page-window
//                           shows a minimized window titled as a browser's
//                           window with the page ("Zestwick Companion - Test
//                           Browser"), prints "ready", and exits 0 once it is
//                           restored and in the foreground (1 after 60 s)
//   zw-test-tray taskbar-created
//                           broadcasts "TaskbarCreated", as Explorer does when
//                           it starts again
//   zw-test-tray balloon-click
//                           sends the program's tray icon the callback that
//                           Explorer sends when the user clicks its balloon
//                           (NIN_BALLOONUSERCLICK; Wine never sends it)
// Exits 0 on success, 1 when the window or the menu never showed.
#include <cstdio>
#include <cwchar>

#include <windows.h>
#include <shellapi.h>

namespace {

// Polls for a window, as a person would look for it; the limit only ends a
// run whose window never comes.
HWND wait_for_window(const wchar_t* window_class, const wchar_t* title, DWORD limit_ms) {
  const ULONGLONG end = GetTickCount64() + limit_ms;
  do {
    HWND window = FindWindowW(window_class, title);
    if (window && IsWindowVisible(window)) return window;
    Sleep(20);
  } while (GetTickCount64() < end);
  return nullptr;
}

int where() {
  HWND tray = wait_for_window(nullptr, L"Wine System Tray", 20000);
  if (!tray) {
    std::fprintf(stderr, "zw-test-tray: no tray window\n");
    return 1;
  }
  RECT rect{};
  GetWindowRect(tray, &rect);
  RECT client{};
  GetClientRect(tray, &client);
  POINT origin{0, 0};
  ClientToScreen(tray, &origin);
  // Icons sit in square cells as tall as the window's client area, from the left.
  const int cell = client.bottom - client.top;
  std::printf("%ld %ld\n", static_cast<long>(origin.x + cell / 2), static_cast<long>(origin.y + cell / 2));
  return 0;
}

int choose(int item) {
  HWND menu = wait_for_window(L"#32768", nullptr, 20000);
  if (!menu) {
    std::fprintf(stderr, "zw-test-tray: no menu showed\n");
    return 1;
  }
  for (int i = 0; i < item; ++i) {
    PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(menu, WM_KEYUP, VK_DOWN, 0xC0000000);
  }
  PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
  PostMessageW(menu, WM_KEYUP, VK_RETURN, 0xC0000000);
  return 0;
}

int page_window() {
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = DefWindowProcW;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = L"ZwTestBrowserWindow";
  RegisterClassW(&window_class);
  HWND window = CreateWindowExW(0, window_class.lpszClassName, L"Zestwick Companion - Test Browser",
                                WS_OVERLAPPEDWINDOW, 100, 100, 400, 300, nullptr, nullptr, window_class.hInstance, nullptr);
  if (!window) return 1;
  ShowWindow(window, SW_SHOWMINIMIZED);
  std::printf("ready\n");
  std::fflush(stdout);
  const ULONGLONG end = GetTickCount64() + 60000;
  while (GetTickCount64() < end) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    if (!IsIconic(window) && GetForegroundWindow() == window) {
      std::printf("forward\n");
      return 0;
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
  }
  return 1;
}

// The program's tray callback (version 4: the event in the low word of
// lParam, the icon id in the high word) to its hidden host window.
int balloon_click() {
  constexpr UINT kTrayCallback = WM_APP + 2;
  constexpr UINT kIconId = 1;
  HWND host = FindWindowW(L"ZestwickCompanionHost", nullptr);
  if (!host) {
    std::fprintf(stderr, "zw-test-tray: the program's window was not found\n");
    return 1;
  }
  return PostMessageW(host, kTrayCallback, 0, MAKELPARAM(NIN_BALLOONUSERCLICK, kIconId)) ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc == 2 && std::wcscmp(argv[1], L"where") == 0) return where();
  if (argc == 3 && std::wcscmp(argv[1], L"choose") == 0) return choose(_wtoi(argv[2]));
  if (argc == 2 && std::wcscmp(argv[1], L"page-window") == 0) return page_window();
  if (argc == 2 && std::wcscmp(argv[1], L"taskbar-created") == 0) {
    return PostMessageW(HWND_BROADCAST, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0) ? 0 : 1;
  }
  if (argc == 2 && std::wcscmp(argv[1], L"balloon-click") == 0) return balloon_click();
  std::fprintf(stderr, "usage: zw-test-tray where | choose N | page-window | taskbar-created | balloon-click\n");
  return 2;
}
