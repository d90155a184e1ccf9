/*
 * Searches the registry for an installed WebView2 runtime and works out the folder its DLL is
 * loaded from. The places are tried in a fixed order, and the first that holds a usable version
 * text decides the outcome: that runtime is returned or, when too old, reported as an error. The
 * age check turns both version texts into four numbers and compares those. Nothing is cached, so
 * each call reads the registry again.
 */
#include "shell/win32/webview_runtime.hpp"

#include <array>
#include <charconv>
#include <optional>

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include "platform/windows/utf16.hpp"

namespace zw::win32 {
namespace {

constexpr wchar_t kRuntimeClient[] = L"{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";

// Asks for the size in bytes first, then reads into a buffer of that size. A failure at either
// call gives an empty text, which the caller treats like a missing value.
std::wstring registry_text(HKEY root, const std::wstring& key, const wchar_t* value, DWORD view) {
  DWORD size = 0;
  const DWORD flags = RRF_RT_REG_SZ | view;
  if (RegGetValueW(root, key.c_str(), value, flags, nullptr, nullptr, &size) != ERROR_SUCCESS || size == 0) return {};
  std::wstring text(size / sizeof(wchar_t), L'\0');
  if (RegGetValueW(root, key.c_str(), value, flags, nullptr, text.data(), &size) != ERROR_SUCCESS) return {};
  text.resize(wcsnlen(text.c_str(), text.size()));
  return text;
}

// Accepts exactly four numbers: "120.0.2210.91" gives {120, 0, 2210, 91}, while "120.0.2210" fails
// at the missing dot and "120.0.2210.91 beta" at the final end check. A number too large for
// unsigned fails as well.
std::optional<std::array<unsigned, 4>> version_numbers(std::string_view text) {
  std::array<unsigned, 4> parts{};
  const char* at = text.data();
  const char* end = text.data() + text.size();
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) {
      if (at == end || *at != '.') return std::nullopt;
      ++at;
    }
    auto [next, error] = std::from_chars(at, end, parts[i]);
    if (error != std::errc() || next == at) return std::nullopt;
    at = next;
  }
  if (at != end) return std::nullopt;
  return parts;
}

std::wstring known_folder(REFKNOWNFOLDERID id) {
  PWSTR path = nullptr;
  if (FAILED(SHGetKnownFolderPath(id, 0, nullptr, &path))) return {};
  std::wstring out = path;
  CoTaskMemFree(path);
  return out;
}

}  // namespace

bool webview_runtime_new_enough(std::string_view version) {
  auto have = version_numbers(version);
  auto oldest = version_numbers(kOldestWebViewRuntime);
  return have && oldest && *have >= *oldest;
}

Result<WebViewRuntime> find_webview_runtime() {
  struct Place {
    HKEY root;
    const wchar_t* edge_update;
    DWORD view;
    const char* found_in;
  };
  const Place places[] = {
      {HKEY_LOCAL_MACHINE, L"SOFTWARE\\WOW6432Node\\Microsoft\\EdgeUpdate\\", RRF_SUBKEY_WOW6464KEY, "per machine"},
      {HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\EdgeUpdate\\", RRF_SUBKEY_WOW6464KEY, "per machine"},
      {HKEY_CURRENT_USER, L"SOFTWARE\\Microsoft\\EdgeUpdate\\", 0, "per user"},
  };
  for (const Place& place : places) {
    const std::wstring base = place.edge_update;
    const std::wstring version = registry_text(place.root, base + L"Clients\\" + kRuntimeClient, L"pv", place.view);
    if (version.empty() || version == L"0.0.0.0") continue;
    WebViewRuntime runtime{platform::to_utf8(version), place.found_in, {}};
    if (!webview_runtime_new_enough(runtime.version)) {
      // Returning here means that an old runtime in an earlier place hides a newer one in a later
      // place.
      return fail("the WebView2 runtime " + runtime.version + " (" + runtime.found_in + ") is too old: " +
                  std::string(kOldestWebViewRuntime) + " or later is needed");
    }
    runtime.folder = registry_text(place.root, base + L"ClientState\\" + kRuntimeClient, L"EBWebView", place.view);
    if (runtime.folder.empty()) {
      const bool per_user = place.root == HKEY_CURRENT_USER;
      const std::wstring root = known_folder(per_user ? FOLDERID_LocalAppData : FOLDERID_ProgramFilesX86);
      if (!root.empty()) runtime.folder = root + L"\\Microsoft\\EdgeWebView\\Application\\" + version;
    }
    return runtime;
  }
  return fail("the WebView2 runtime is not installed");
}

}  // namespace zw::win32
