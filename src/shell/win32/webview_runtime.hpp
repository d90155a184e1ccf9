#pragma once
// Whether the WebView2 runtime is installed, found as Microsoft documents it:
// the value "pv" of the runtime's client key
// {F3017226-FE2A-4295-8BDF-00C3A9A7E4C5} under
// SOFTWARE\WOW6432Node\Microsoft\EdgeUpdate\Clients in HKLM (per machine, the
// 32-bit view of 64-bit Windows), under SOFTWARE\Microsoft\EdgeUpdate\Clients in
// HKLM's 64-bit view, then in HKCU (per user). A missing or empty value, or
// "0.0.0.0", means not installed there.
#include <optional>
#include <string>

namespace zw::win32 {

struct WebViewRuntime {
  std::string version;  // as "pv" holds it, "120.0.2210.91"
  std::string found_in;  // "per machine" or "per user"
};

std::optional<WebViewRuntime> find_webview_runtime();

}  // namespace zw::win32
