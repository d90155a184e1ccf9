#pragma once
// Notifications as the tray icon's balloon: any thread hands the notice to the
// main thread, which owns the icon, and waits for its answer.
#include "app/main_queue.hpp"
#include "app/notice_sender.hpp"
#include "shell/win32/tray_icon.hpp"

namespace zw::win32 {

class BalloonNotices final : public NoticeSender {
 public:
  explicit BalloonNotices(MainQueue& main_thread) : main_thread_(main_thread) {}
  // The icon the balloons come from, once the tray exists (main thread).
  void attach(TrayIcon* icon) { icon_ = icon; }
  Status show(const Notice& notice) override;

 private:
  MainQueue& main_thread_;
  TrayIcon* icon_ = nullptr;  // read and written on the main thread only
};

}  // namespace zw::win32
