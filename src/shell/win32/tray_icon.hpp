#pragma once
// The tray icon in the notification area (Shell_NotifyIconW, version 4) and
// its five-item menu, shown where the system asks (the icon's context-menu
// callback, TrackPopupMenuEx). The icon is added again when Explorer
// restarts ("TaskbarCreated"). Each change of a text is logged, so a test
// can read what the menu says (another process cannot read a menu's texts).
// Notifications show as the icon's balloon; clicking one opens the window.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <windows.h>

#include "app/tray.hpp"
#include "common/result.hpp"
#include "shell/win32/host_window.hpp"

namespace zw::win32 {

class TrayIcon final : public TrayView {
 public:
  using OnItem = std::function<void(std::string_view id)>;
  // Adds the icon with the tooltip "Zestwick Companion"; fails when the
  // system refuses it.
  static Result<std::unique_ptr<TrayIcon>> create(HostWindow& window, HICON icon, OnItem on_item);
  ~TrayIcon() override;

  void set_item_text(std::string_view id, const std::string& text) override;
  void set_tooltip(const std::string& text) override;

  // Shows a balloon from the icon (NIF_INFO) with the program's icon; the call
  // and its texts are logged. Main thread.
  Status show_balloon(const std::string& title, const std::string& text);
  // What clicking a balloon does (NIN_BALLOONUSERCLICK).
  void on_balloon_click(std::function<void()> handler) { on_balloon_click_ = std::move(handler); }

 private:
  TrayIcon(HostWindow& window, HICON icon, OnItem on_item);
  bool add_icon();
  std::optional<LRESULT> handle(UINT message, WPARAM wparam, LPARAM lparam);
  void show_menu(int x, int y);

  HostWindow& window_;
  HICON icon_;
  OnItem on_item_;
  std::function<void()> on_balloon_click_;
  HMENU menu_ = nullptr;
  std::wstring tooltip_;
  UINT taskbar_created_ = 0;
};

}  // namespace zw::win32
