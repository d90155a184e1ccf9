// The registry on Windows: RegGetValueW on the key opened in the 64-bit view
// and then in the 32-bit view, so a 64-bit program also sees what the game's
// 32-bit installer wrote under WOW6432Node. Only REG_SZ values count, as
// `reg query` lists them; reading through the API needs no console window.
#include "platform/registry.hpp"

#include <optional>
#include <string>

#include <windows.h>

#include "common/text.hpp"
#include "platform/windows/utf16.hpp"

namespace zw {
namespace {

struct HiveKey {
  HKEY hive;
  std::string_view path;  // the key below the hive
};

std::optional<HiveKey> split_hive(std::string_view key) {
  static const std::pair<std::string_view, HKEY> kHives[] = {
      {"HKCU\\", HKEY_CURRENT_USER},
      {"HKEY_CURRENT_USER\\", HKEY_CURRENT_USER},
      {"HKLM\\", HKEY_LOCAL_MACHINE},
      {"HKEY_LOCAL_MACHINE\\", HKEY_LOCAL_MACHINE},
  };
  for (const auto& [prefix, hive] : kHives) {
    if (key.size() > prefix.size() && iequals_ascii(key.substr(0, prefix.size()), prefix)) {
      return HiveKey{hive, key.substr(prefix.size())};
    }
  }
  return std::nullopt;
}

// The REG_SZ value `name` of `path` in one registry view; none when the key or
// value is missing, of another type (REG_EXPAND_SZ included), or unreadable.
std::optional<std::wstring> read_string(HKEY hive, const std::wstring& path, const std::wstring& name, REGSAM view) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(hive, path.c_str(), 0, KEY_QUERY_VALUE | view, &key) != ERROR_SUCCESS) return std::nullopt;
  std::optional<std::wstring> value;
  // The value may change between the size query and the read: try again then.
  for (int attempt = 0; attempt < 3 && !value; ++attempt) {
    DWORD bytes = 0;
    LSTATUS status = RegGetValueW(key, nullptr, name.c_str(), RRF_RT_REG_SZ | RRF_NOEXPAND, nullptr, nullptr, &bytes);
    if (status != ERROR_SUCCESS) break;
    std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    status = RegGetValueW(key, nullptr, name.c_str(), RRF_RT_REG_SZ | RRF_NOEXPAND, nullptr, text.data(), &bytes);
    if (status == ERROR_MORE_DATA) continue;
    if (status != ERROR_SUCCESS) break;
    text.resize(text.find(L'\0') == std::wstring::npos ? text.size() : text.find(L'\0'));
    value = std::move(text);
  }
  RegCloseKey(key);
  return value;
}

std::wstring_view trim_wide(std::wstring_view text) {
  constexpr std::wstring_view kSpace = L" \t\r\n\v\f";
  const auto first = text.find_first_not_of(kSpace);
  if (first == std::wstring_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

}  // namespace

std::vector<std::filesystem::path> registry_folder_values(std::span<const std::string> keys, std::string_view name) {
  std::vector<std::filesystem::path> folders;
  auto wide_name = platform::to_utf16(name);
  if (!wide_name) return folders;
  for (const std::string& key : keys) {
    auto hive_key = split_hive(key);
    if (!hive_key) continue;
    auto path = platform::to_utf16(hive_key->path);
    if (!path) continue;
    std::optional<std::wstring> seen;
    for (REGSAM view : {KEY_WOW64_64KEY, KEY_WOW64_32KEY}) {
      auto value = read_string(hive_key->hive, *path, *wide_name, view);
      if (!value) continue;
      std::wstring_view trimmed = trim_wide(*value);
      // Keys that the two views share give the same value twice: keep one.
      if (trimmed.empty() || (seen && *seen == trimmed)) continue;
      seen = std::wstring(trimmed);
      folders.emplace_back(*seen);
    }
  }
  return folders;
}

}  // namespace zw
