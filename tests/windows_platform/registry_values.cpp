// Registry values through the registry API, written beforehand by the
// system's own `reg` program as an installer would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/game_roots.hpp"
#include "platform/registry.hpp"
#include "support/helpers.hpp"
#include "windows_test_support.hpp"

namespace {

// `reg add KEY /v NAME /t TYPE /d DATA /f` plus `extra` (such as /reg:32).
// `reg ARGS...` plus `extra` when given.
int reg(std::vector<std::string> args, const std::string& extra) {
  // The program name goes in front and `extra` at the end, after the arguments it modifies.
  args.insert(args.begin(), "reg.exe");
  if (!extra.empty()) args.push_back(extra);
  return zwtest::run_process(args).exit_code;
}

// A failing ASSERT leaves only this helper: the calling test is marked as failed but carries on.
void reg_add(const std::string& key, const std::string& name, const std::string& type, const std::string& data,
             const std::string& extra = "") {
  ASSERT_EQ(reg({"add", key, "/v", name, "/t", type, "/d", data, "/f"}, extra), 0) << key;
}

// Removes the key with everything below it; /f suppresses the question that would otherwise wait
// for input. The exit code is ignored.
void reg_delete_key(const std::string& key, const std::string& extra = "") { reg({"delete", key, "/f"}, extra); }

// Compares native wide paths, so characters outside ASCII do not depend on a code page.
std::vector<std::wstring> values(const std::vector<std::string>& keys) {
  std::vector<std::wstring> out;
  for (const auto& path : zw::registry_folder_values(keys, "InstallPath")) out.push_back(path.native());
  return out;
}

TEST(Registry, GameInstallPathIsReadTrimmedInKeyOrder) {
  const std::string user_key = "HKCU\\Software\\" + zwwin::unique_name("ZestwickTest") + "\\World of Warcraft";
  const std::string machine_key = "HKLM\\SOFTWARE\\" + zwwin::unique_name("ZestwickTest") + "\\World of Warcraft";
  // The outer spaces must go while the inner ones and the final backslash stay. The bytes C3 96
  // are the UTF-8 form of U+00D6, expected below as one wide character.
  reg_add(user_key, "InstallPath", "REG_SZ", "  D:\\Spiele\\World of Warcraft \xC3\x96land\\  ");
  reg_add(machine_key, "InstallPath", "REG_SZ", "E:\\WoW");
  const std::string missing_key = "HKLM\\SOFTWARE\\" + zwwin::unique_name("ZestwickTestMissing");
  // Results follow the order of the list, not the order of writing: the machine key comes first
  // although it was written second. The missing key and the unknown root HKXX are skipped without
  // ending the search.
  EXPECT_EQ(values({missing_key, machine_key, "HKXX\\Software\\Nothing", user_key}),
            (std::vector<std::wstring>{L"E:\\WoW", L"D:\\Spiele\\World of Warcraft \x00D6land\\"}));
  reg_delete_key(user_key);
  reg_delete_key(machine_key);
}

TEST(Registry, ValuesThatAreNotPlainStringsOrAreBlankCountForNothing) {
  const std::string key = "HKCU\\Software\\" + zwwin::unique_name("ZestwickTestTypes");
  const std::string expand = key + "\\Expand", number = key + "\\Number", blank = key + "\\Blank";
  reg_add(expand, "InstallPath", "REG_EXPAND_SZ", "C:\\Games\\WoW");
  reg_add(number, "InstallPath", "REG_DWORD", "7");
  // Trimming leaves nothing of the three spaces, so the value counts as absent.
  reg_add(blank, "InstallPath", "REG_SZ", "   ");
  EXPECT_EQ(values({expand, number, blank}), std::vector<std::wstring>{});
  // Deleting the parent key removes all three subkeys.
  reg_delete_key(key);
}

// A 32-bit installer's HKLM\SOFTWARE key is HKLM\SOFTWARE\WOW6432Node in the
// 64-bit view: both spellings find it, each once.
TEST(Registry, BothViewsAreRead) {
  const std::string name = zwwin::unique_name("ZestwickTestView");
  reg_add("HKLM\\SOFTWARE\\" + name, "InstallPath", "REG_SZ", "C:\\Games\\World of Warcraft", "/reg:32");
  // Comparing whole lists also catches a value reported twice, once for each view.
  EXPECT_EQ(values({"HKLM\\SOFTWARE\\" + name}), (std::vector<std::wstring>{L"C:\\Games\\World of Warcraft"}));
  EXPECT_EQ(values({"HKLM\\SOFTWARE\\WOW6432Node\\" + name}),
            (std::vector<std::wstring>{L"C:\\Games\\World of Warcraft"}));
  // The key was written in the 32-bit view, so it must be deleted there too. The empty result
  // afterwards shows that both reads came from this key.
  reg_delete_key("HKLM\\SOFTWARE\\" + name, "/reg:32");
  EXPECT_TRUE(values({"HKLM\\SOFTWARE\\" + name}).empty());
}

TEST(FixedRoots, AreTheGamesThreeFoldersInOrder) {
  std::vector<std::wstring> roots;
  for (const auto& root : zw::fixed_game_roots()) roots.push_back(root.native());
  EXPECT_EQ(roots, (std::vector<std::wstring>{L"C:\\Program Files (x86)\\World of Warcraft",
                                              L"C:\\Program Files\\World of Warcraft", L"D:\\World of Warcraft"}));
}

}  // namespace
