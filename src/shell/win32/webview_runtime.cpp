#include "shell/win32/webview_runtime.hpp"

#include <windows.h>

#include "platform/windows/utf16.hpp"

namespace zw::win32 {
namespace {

constexpr wchar_t kRuntimeClient[] = L"{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";

std::wstring pv_value(HKEY root, const std::wstring& key, DWORD view) {
  DWORD size = 0;
  const DWORD flags = RRF_RT_REG_SZ | view;
  if (RegGetValueW(root, key.c_str(), L"pv", flags, nullptr, nullptr, &size) != ERROR_SUCCESS || size == 0) return {};
  std::wstring text(size / sizeof(wchar_t), L'\0');
  if (RegGetValueW(root, key.c_str(), L"pv", flags, nullptr, text.data(), &size) != ERROR_SUCCESS) return {};
  text.resize(wcsnlen(text.c_str(), text.size()));
  return text;
}

}  // namespace

std::optional<WebViewRuntime> find_webview_runtime() {
  struct Place {
    HKEY root;
    const wchar_t* clients;
    DWORD view;
    const char* found_in;
  };
  const Place places[] = {
      {HKEY_LOCAL_MACHINE, L"SOFTWARE\\WOW6432Node\\Microsoft\\EdgeUpdate\\Clients\\", RRF_SUBKEY_WOW6464KEY, "per machine"},
      {HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\EdgeUpdate\\Clients\\", RRF_SUBKEY_WOW6464KEY, "per machine"},
      {HKEY_CURRENT_USER, L"SOFTWARE\\Microsoft\\EdgeUpdate\\Clients\\", 0, "per user"},
  };
  for (const Place& place : places) {
    const std::wstring version = pv_value(place.root, std::wstring(place.clients) + kRuntimeClient, place.view);
    if (version.empty() || version == L"0.0.0.0") continue;
    return WebViewRuntime{platform::to_utf8(version), place.found_in};
  }
  return std::nullopt;
}

}  // namespace zw::win32
