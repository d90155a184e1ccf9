/*
 * Passes an event straight on to the page host and, when a web view is set, queues it for that one
 * too.
 */
#include "shell/win32/page_events.hpp"

#include <string>

namespace zw::win32 {

void PageEvents::emit(std::string_view name, const Json& payload) {
  page_host_.emit(name, payload);
  if (WebViewWindow* web_view = web_view_.load()) {
    // The queued lambda holds its own copies of name and payload, since the caller's may be gone
    // when it runs.
    main_.post([web_view, name = std::string(name), payload] { web_view->emit(name, payload); });
  }
}

}  // namespace zw::win32
