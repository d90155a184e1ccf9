#pragma once
// The command channel between the page and the program inside the web view:
// the page's window.webkit.messageHandlers.zestwick.postMessage() calls go to
// the CommandChannel and its answer resolves the page's promise; events reach
// the page as a script call on the main thread.
#include <functional>
#include <string>

#include <webkit2/webkit2.h>

#include "app/command_channel.hpp"
#include "app/commands.hpp"
#include "app/main_queue.hpp"

namespace zw::gtk {

inline constexpr const char* kChannelHandlerName = "zestwick";

// Routes the page's messages to `channel`, which must outlive `manager`.
void connect_page_channel(WebKitUserContentManager* manager, CommandChannel& channel);

// Events to the page. emit() may be called from any thread; the script runs on
// the main thread. Events sent before the web view exists are dropped.
class PageEvents final : public EventSink {
 public:
  explicit PageEvents(MainQueue& main) : main_(main) {}
  void attach(WebKitWebView* view) { view_ = view; }
  void set_trace(std::function<void(const std::string&)> trace) { trace_ = std::move(trace); }
  void emit(std::string_view name, const Json& payload) override;

 private:
  MainQueue& main_;
  WebKitWebView* view_ = nullptr;  // read and written on the main thread only
  std::function<void(const std::string&)> trace_;
};

}  // namespace zw::gtk
