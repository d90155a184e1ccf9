#pragma once
// The WebView2 runtime, found as Microsoft documents it: the value "pv" of
// the runtime's client key {F3017226-FE2A-4295-8BDF-00C3A9A7E4C5} under
// SOFTWARE\WOW6432Node\Microsoft\EdgeUpdate\Clients in HKLM (per machine, the
// 32-bit view of 64-bit Windows), under SOFTWARE\Microsoft\EdgeUpdate\Clients in
// HKLM's 64-bit view, then in HKCU (per user). A missing or empty value, or
// "0.0.0.0", means not installed there. Its folder is the "EBWebView" value of
// the runtime's ClientState key beside it, else the installer's own place
// (Program Files (x86) per machine, the local application data folder per
// user) with the version as the last part.
#include <string>
#include <string_view>

#include "common/result.hpp"

namespace zw::win32 {

struct WebViewRuntime {
  std::string version;   // as "pv" holds it, "120.0.2210.91"
  std::string found_in;  // "per machine" or "per user"
  std::wstring folder;   // the version's folder, which holds EBWebView\x64\EmbeddedBrowserWebView.dll
};

// The oldest runtime with every interface this program uses.
inline constexpr std::string_view kOldestWebViewRuntime = "86.0.616.0";

// Whether a version text ("120.0.2210.91") is at least kOldestWebViewRuntime;
// a text that is not four numbers is not.
bool webview_runtime_new_enough(std::string_view version);

// The runtime to use, or why there is none: "the WebView2 runtime is not
// installed", or that the installed one is too old.
Result<WebViewRuntime> find_webview_runtime();

}  // namespace zw::win32
