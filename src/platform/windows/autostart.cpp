// Start with Windows: the value "ZestwickCompanion" of the current user's Run
// key, holding the program's full path in double quotes (no arguments).
// Written and read through the registry API, so no console window appears.
#include "platform/autostart.hpp"

#include <windows.h>

#include "platform/windows/utf16.hpp"

namespace zw::platform {
namespace {

constexpr const wchar_t* kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const wchar_t* kValueName = L"ZestwickCompanion";

}  // namespace

Status write_autostart_entry(const std::filesystem::path& executable) {
  const std::wstring data = L"\"" + executable.native() + L"\"";
  const LSTATUS status =
      RegSetKeyValueW(HKEY_CURRENT_USER, kRunKey, kValueName, REG_SZ, data.c_str(),
                      static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
  if (status != ERROR_SUCCESS) return fail(system_error_text(static_cast<unsigned long>(status)));
  return {};
}

std::string_view autostart_name() { return "Start with Windows"; }

void remove_autostart_entry() { RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, kValueName); }

bool autostart_entry_exists() {
  return RegGetValueW(HKEY_CURRENT_USER, kRunKey, kValueName, RRF_RT_ANY, nullptr, nullptr, nullptr) ==
         ERROR_SUCCESS;
}

}  // namespace zw::platform
