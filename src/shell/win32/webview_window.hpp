#pragma once
// The window "Zestwick Companion" with the page in the WebView2 runtime: a
// top-level window of the Linux window's sizes (760 x 800, at least 560 x 600)
// holding the runtime's controller, sized with it. The runtime is started
// without the loader DLL: its own EmbeddedBrowserWebView.dll is loaded from
// its folder and its environment-creation export called. The page's files
// are served from the program (WebResourceRequested on the page's own
// https origin) with the page's content security policy; calls arrive as web
// messages {"id", "command", "args"} and are answered, like events, with
// PostWebMessageAsJson: {"id", "reply": envelope} and {"event", "payload"}.
//
// Every failure on the way (the DLL, its export, any HRESULT) ends the web
// view for this run: `on_failure` is called once with the reason, on the main
// thread, and the program shows the page in a browser window instead. The
// object lives as long as the program, so a late callback of the runtime
// never finds it gone.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include <windows.h>

#include "common/embedded.hpp"
#include "common/json.hpp"
#include "common/result.hpp"
#include "shell/win32/webview_runtime.hpp"

namespace zw::win32 {

// The page's origin inside the web view; the name can never resolve.
inline constexpr std::string_view kWebViewPageOrigin = "https://app.zestwick.invalid";

class WebViewWindow {
 public:
  using Reply = std::function<void(std::string envelope_json)>;
  struct Options {
    HINSTANCE instance = nullptr;
    WebViewRuntime runtime;
    std::span<const EmbeddedFile> files;
    std::wstring user_data_folder;
    bool developer_tools = false;
    // A call from the page, its "id" included (main thread).
    std::function<void(Json message, Reply reply)> on_call;
    // Why the web view cannot be used (main thread, at most once).
    std::function<void(const std::string& reason)> on_failure;
  };

  // Creates the window and starts the runtime; the rest completes in the
  // runtime's callbacks. Fails at once when the runtime's DLL cannot be used.
  static Result<std::unique_ptr<WebViewWindow>> start(Options options);
  ~WebViewWindow();

  // Shows the window and brings it forward, once the page is in it (main thread).
  void show();
  // Sends one event to the page (main thread); dropped before the page is in.
  void emit(std::string_view name, const Json& payload);
  bool failed() const;
  // Whether the window is on screen (any thread).
  bool shown() const;

 private:
  WebViewWindow();
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace zw::win32
