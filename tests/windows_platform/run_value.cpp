// Start with Windows: the current user's Run value, set, read and cleared.
#include <gtest/gtest.h>

#include <string>

#include <windows.h>

#include "platform/autostart.hpp"
#include "platform/executable.hpp"

namespace {

constexpr const wchar_t* kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

std::optional<std::wstring> run_value() {
  wchar_t data[4096] = {};
  DWORD bytes = sizeof data;
  if (RegGetValueW(HKEY_CURRENT_USER, kRunKey, L"ZestwickCompanion", RRF_RT_REG_SZ, nullptr, data, &bytes) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  return std::wstring(data);
}

TEST(RunValue, SetReadAndCleared) {
  zw::platform::remove_autostart_entry();
  EXPECT_FALSE(zw::platform::autostart_entry_exists());

  const std::filesystem::path program = L"C:\\Program Files\\Zestwick \x00D6\\zestwick-companion.exe";
  ASSERT_TRUE(zw::platform::write_autostart_entry(program));
  EXPECT_TRUE(zw::platform::autostart_entry_exists());
  EXPECT_EQ(run_value(), L"\"C:\\Program Files\\Zestwick \x00D6\\zestwick-companion.exe\"");

  // Enabling again after a move rewrites the path.
  auto self = zw::platform::running_executable();
  ASSERT_TRUE(self) << self.error();
  ASSERT_TRUE(zw::platform::write_autostart_entry(*self));
  EXPECT_EQ(run_value(), L"\"" + self->native() + L"\"");

  zw::platform::remove_autostart_entry();
  EXPECT_FALSE(zw::platform::autostart_entry_exists());
  EXPECT_EQ(run_value(), std::nullopt);
  zw::platform::remove_autostart_entry();  // a missing value is fine
  EXPECT_FALSE(zw::platform::autostart_entry_exists());
}

TEST(RunningExecutable, IsThisProgramsFullPath) {
  auto self = zw::platform::running_executable();
  ASSERT_TRUE(self) << self.error();
  EXPECT_TRUE(self->is_absolute());
  EXPECT_EQ(self->extension(), L".exe");
  EXPECT_TRUE(std::filesystem::exists(*self));
  EXPECT_EQ(zw::platform::desktop_program_name(), L"zestwick-companion.exe");
}

}  // namespace
