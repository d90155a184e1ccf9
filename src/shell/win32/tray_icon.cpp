/*
 * Puts the program's icon in the notification area, and turns what the user does there into calls
 * of on_item_ and on_balloon_click_. create() builds the menu, adds the icon and then hooks
 * handle() into the host window, through which the icon's callbacks arrive. Command ids follow the
 * order of tray_menu_items(), so creating the menu, changing a text and reading a choice all
 * depend on that order staying the same. The tooltip is kept in a member so that the icon can be
 * added again with its current text.
 */
#include "shell/win32/tray_icon.hpp"

#include <shellapi.h>

#include "common/windows_error.hpp"
#include "platform/windows/utf16.hpp"
#include "shell/win32/shell_log.hpp"

namespace zw::win32 {
namespace {

// Shares the host window's message numbers, so no other message of that window may use the same
// value.
constexpr UINT kTrayCallback = WM_APP + 2;
constexpr UINT kIconId = 1;
// Menu command ids: the item's place in the menu plus this.
constexpr UINT kFirstCommand = 100;

// A menu shows '&' as the mark of a mnemonic; the texts here have none.
std::wstring menu_text(const std::string& text) {
  std::wstring wide = platform::to_utf16(text).value_or(L"?");
  std::wstring out;
  for (wchar_t c : wide) {
    // "A & B" becomes "A && B", which the menu shows as "A & B"; a single '&' would vanish and
    // underline the next character.
    if (c == L'&') out += L'&';
    out += c;
  }
  return out;
}

// The window and the id together name the icon to the shell, so each call must start from the same
// pair.
NOTIFYICONDATAW icon_data(HWND hwnd) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = hwnd;
  data.uID = kIconId;
  return data;
}

// Copies `text` into a fixed field, cut to fit with its terminating zero.
template <std::size_t N>
void copy_field(wchar_t (&field)[N], const std::wstring& text) {
  // With a field of 64, a text of 100 characters keeps its first 63 and the zero takes the last
  // place.
  const std::size_t length = text.size() < N - 1 ? text.size() : N - 1;
  text.copy(field, length);
  field[length] = L'\0';
}

void copy_tip(NOTIFYICONDATAW& data, const std::wstring& tip) { copy_field(data.szTip, tip); }

}  // namespace

TrayIcon::TrayIcon(HostWindow& window, HICON icon, OnItem on_item)
    : window_(window), icon_(icon), on_item_(std::move(on_item)) {}

// When a step fails, the early return destroys the half-built object, whose destructor frees the
// menu if there is one.
Result<std::unique_ptr<TrayIcon>> TrayIcon::create(HostWindow& window, HICON icon, OnItem on_item) {
  std::unique_ptr<TrayIcon> tray(new TrayIcon(window, icon, std::move(on_item)));
  tray->menu_ = CreatePopupMenu();
  if (!tray->menu_) return fail("the tray menu could not be created: " + windows_error_text(GetLastError()));
  std::string listing;
  UINT command = kFirstCommand;
  for (const TrayMenuItem& item : tray_menu_items()) {
    // The ids run on from 100 in the order of the items: 100, 101, 102 and so on.
    AppendMenuW(tray->menu_, MF_STRING, command++, menu_text(std::string(item.text)).c_str());
    listing += (listing.empty() ? "" : " | ") + std::string(item.text);
  }
  tray->tooltip_ = platform::to_utf16(tray_tooltip(std::nullopt)).value_or(L"Zestwick Companion");
  tray->taskbar_created_ = RegisterWindowMessageW(L"TaskbarCreated");
  if (!tray->add_icon()) return fail("the tray icon could not be added");
  TrayIcon* self = tray.get();
  // The handler keeps the object's bare address. Moving the unique_ptr does not change it, but the
  // object must live as long as the window may call the handler.
  window.add_handler([self](UINT message, WPARAM wparam, LPARAM lparam) { return self->handle(message, wparam, lparam); });
  shell_log("tray: icon added; menu: " + listing);
  return tray;
}

TrayIcon::~TrayIcon() {
  NOTIFYICONDATAW data = icon_data(window_.handle());
  Shell_NotifyIconW(NIM_DELETE, &data);
  if (menu_) DestroyMenu(menu_);
}

bool TrayIcon::add_icon() {
  NOTIFYICONDATAW data = icon_data(window_.handle());
  // Under version 4 the shell leaves the standard tooltip out unless NIF_SHOWTIP asks for it.
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP;
  data.uCallbackMessage = kTrayCallback;
  data.hIcon = icon_;
  copy_tip(data, tooltip_);
  if (!Shell_NotifyIconW(NIM_ADD, &data)) return false;
  // The version can be set only on an icon that exists, and is needed after every add: handle()
  // reads its arguments in the version 4 layout.
  data.uVersion = NOTIFYICON_VERSION_4;
  Shell_NotifyIconW(NIM_SETVERSION, &data);
  return true;
}

// Counts the ids along with the items to find the one to change; an unknown id changes and logs
// nothing.
void TrayIcon::set_item_text(std::string_view id, const std::string& text) {
  UINT command = kFirstCommand;
  for (const TrayMenuItem& item : tray_menu_items()) {
    if (item.id == id) {
      ModifyMenuW(menu_, command, MF_BYCOMMAND | MF_STRING, command, menu_text(text).c_str());
      shell_log("tray: item " + std::string(id) + " reads \"" + text + "\"");
      return;
    }
    ++command;
  }
}

void TrayIcon::set_tooltip(const std::string& text) {
  // A text that cannot be converted leaves the previous tooltip in place.
  tooltip_ = platform::to_utf16(text).value_or(tooltip_);
  NOTIFYICONDATAW data = icon_data(window_.handle());
  data.uFlags = NIF_TIP | NIF_SHOWTIP;
  copy_tip(data, tooltip_);
  Shell_NotifyIconW(NIM_MODIFY, &data);
  shell_log("tray: tooltip reads \"" + text + "\"");
}

// Modifies the existing icon, so it is refused when the icon is not in the taskbar.
Status TrayIcon::show_balloon(const std::string& title, const std::string& text) {
  NOTIFYICONDATAW data = icon_data(window_.handle());
  data.uFlags = NIF_INFO;
  copy_field(data.szInfoTitle, platform::to_utf16(title).value_or(L"Zestwick Companion"));
  copy_field(data.szInfo, platform::to_utf16(text).value_or(L"?"));
  // The program's own icon in the balloon.
  data.dwInfoFlags = NIIF_USER;
  data.hBalloonIcon = icon_;
  const bool shown = Shell_NotifyIconW(NIM_MODIFY, &data);
  shell_log("tray: balloon \"" + title + "\": \"" + text + "\"" + (shown ? "" : " refused"));
  if (!shown) return fail("the tray icon's balloon was refused: " + windows_error_text(GetLastError()));
  return {};
}

std::optional<LRESULT> TrayIcon::handle(UINT message, WPARAM wparam, LPARAM lparam) {
  // Registration gives 0 when it fails, and 0 is also WM_NULL, which show_menu() posts to this
  // window; without the second test that would pass for a new taskbar.
  if (message == taskbar_created_ && taskbar_created_ != 0) {
    // A new taskbar has no icons; one that still shows ours would refuse a
    // second add, so the old one goes first.
    NOTIFYICONDATAW old = icon_data(window_.handle());
    Shell_NotifyIconW(NIM_DELETE, &old);
    shell_log(add_icon() ? "tray: icon added again after the taskbar restarted"
                         : "tray: the icon could not be added again after the taskbar restarted");
    return std::nullopt;  // a broadcast: let others see it too
  }
  if (message != kTrayCallback) return std::nullopt;
  // Version 4: the event in the low word, the anchor point in wparam.
  if (LOWORD(lparam) == WM_CONTEXTMENU) {
    // The coordinates are signed: on a screen left of the main one 0xFFF6 means -10, not 65526.
    show_menu(static_cast<short>(LOWORD(wparam)), static_cast<short>(HIWORD(wparam)));
  } else if (LOWORD(lparam) == NIN_BALLOONUSERCLICK) {
    shell_log("tray: balloon clicked");
    if (on_balloon_click_) on_balloon_click_();
  }
  return 0;
}

void TrayIcon::show_menu(int x, int y) {
  // The menu closes when the user clicks elsewhere only if the program's
  // window is in the foreground while it shows.
  SetForegroundWindow(window_.handle());
  shell_log("tray: menu shown");
  // TPM_RETURNCMD makes the call wait and return the chosen id, or 0 when the menu is dismissed,
  // instead of sending a WM_COMMAND.
  const UINT flags = TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON |
                     (GetSystemMetrics(SM_MENUDROPALIGNMENT) ? TPM_RIGHTALIGN : TPM_LEFTALIGN);
  const int chosen = static_cast<int>(TrackPopupMenuEx(menu_, flags, x, y, window_.handle(), nullptr));
  // Windows needs a message to the window after a tray menu, or the next menu may close as soon as
  // it appears.
  PostMessageW(window_.handle(), WM_NULL, 0, 0);
  if (chosen < static_cast<int>(kFirstCommand)) {
    shell_log("tray: menu closed without a choice");
    return;
  }
  const auto items = tray_menu_items();
  // The id gives the place back: 102 - 100 = 2, the third item.
  const std::size_t index = static_cast<std::size_t>(chosen) - kFirstCommand;
  if (index >= items.size()) return;
  shell_log("tray: chose " + std::string(items[index].id));
  on_item_(items[index].id);
}

}  // namespace zw::win32
