#pragma once
// The window of the page when it is served over loopback: a browser window of
// the program's own. The browser named by %BROWSER% when set; else Microsoft
// Edge as an app window (no tabs or address bar) with a profile folder under
// %LOCALAPPDATA%\ZestwickCompanion; else the default browser. Closing that
// window is the window being hidden; showing it again opens the page anew
// unless a page is still connected. Every step is logged, with the page's
// address but never its key.
#include <atomic>
#include <chrono>
#include <optional>
#include <string>

#include "shell/page_host/page_request_rules.hpp"

namespace zw::win32 {

class PageWindow {
 public:
  explicit PageWindow(PageHostAddress address) : address_(std::move(address)) {}

  // Shows the page: opens a browser window unless a page is connected or one
  // was opened moments ago and has not connected yet (main thread).
  void show();
  // The number of connected pages changed (main thread).
  void pages_changed(int pages);
  // Whether a page is connected, that is, the window is on screen (any thread).
  bool shown() const { return connected_.load(); }

 private:
  void open();
  std::string address_for_log() const;

  PageHostAddress address_;
  int pages_ = 0;
  std::atomic<bool> connected_{false};
  std::optional<std::chrono::steady_clock::time_point> opened_at_;
};

}  // namespace zw::win32
