#pragma once
// The events to the page, wherever it is shown: to every page connected to
// the loopback page host, and to the page in the web view (handed to the main
// thread, where the web view lives). Emitted from any thread.
#include <atomic>
#include <string_view>

#include "app/commands.hpp"
#include "shell/win32/host_window.hpp"
#include "shell/win32/webview_window.hpp"

namespace zw::win32 {

class PageEvents final : public EventSink {
 public:
  PageEvents(EventSink& page_host, HostWindow& main) : page_host_(page_host), main_(main) {}

  // The web view that also gets the events, or none (main thread).
  void set_web_view(WebViewWindow* web_view) { web_view_ = web_view; }

  void emit(std::string_view name, const Json& payload) override;

  // Whether the web view in use shows its window (any thread).
  bool web_view_shown() const {
    WebViewWindow* web_view = web_view_.load();
    return web_view && web_view->shown();
  }

 private:
  EventSink& page_host_;
  HostWindow& main_;
  std::atomic<WebViewWindow*> web_view_{nullptr};
};

}  // namespace zw::win32
