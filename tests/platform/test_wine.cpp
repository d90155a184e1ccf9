#include <gtest/gtest.h>

#include <filesystem>

#include "platform/linux/wine_prefixes.hpp"
#include "platform/linux/wine_registry_file.hpp"
#include "support/helpers.hpp"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kWowKey = "Software\\Blizzard Entertainment\\World of Warcraft";

std::optional<std::string> lookup(std::string_view text, std::string_view key, std::string_view name) {
  std::string_view keys[] = {key};
  return zw::wine_registry_strings(text, keys, name)[0];
}

std::string reg_file(const std::string& install_path_line) {
  return "WINE REGISTRY Version 2\n"
         ";; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n\n#arch=win64\n\n"
         "[Software\\\\Blizzard Entertainment\\\\Battle.net] 1700000000\n"
         "#time=1da0a1b2c3d4e5f\n"
         "\"InstallPath\"=\"C:\\\\Wrong\"\n\n"
         "[Software\\\\Blizzard Entertainment\\\\World of Warcraft] 1700000001\n"
         "#time=1da0a1b2c3d4e60\n"
         "\"Other\"=dword:00000001\n" +
         install_path_line + "\n\n" +
         "[Software\\\\Blizzard Entertainment\\\\World of Warcraft\\\\Launcher] 1700000002\n"
         "\"InstallPath\"=\"C:\\\\Launcher\"\n";
}

}  // namespace

TEST(WineRegistryFile, ReadsTheStringValueWithEscapesUndone) {
  struct Case {
    std::string line;
    std::optional<std::string> value;
  } cases[] = {
      {R"("InstallPath"="C:\\Program Files (x86)\\World of Warcraft\\")",
       "C:\\Program Files (x86)\\World of Warcraft\\"},
      {R"("installpath"="D:\\WoW")", "D:\\WoW"},
      {R"("InstallPath"="C:\\Caf\x00e9\\\x4e2d\\\"q\"\\\101\t")", "C:\\Caf\u00e9\\\u4e2d\\\"q\"\\A\t"},
      {R"("InstallPath"="C:\\\xd83d\xde00")", "C:\\\U0001F600"},
      {R"("InstallPath"="C:\\\xd83dx")", "C:\\\uFFFDx"},
      {R"("InstallPath"="C:\\Gr\xc3\xbcn")", "C:\\Gr\u00c3\u00bcn"},
      {"\"InstallPath\"=\"C:\\\\Gr\xc3\xbcn\"", "C:\\Gr\u00fcn"},
      {R"("InstallPath"="")", ""},
      {R"("InstallPath"=str(2):"C:\\Expand")", std::nullopt},
      {R"("InstallPath"=hex:43,00)", std::nullopt},
      {R"("InstallPath"="C:\\unterminated)", std::nullopt},
      {R"("InstallPathX"="C:\\X")", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lookup(reg_file(c.line), kWowKey, "InstallPath"), c.value) << c.line;
  }
}

TEST(WineRegistryFile, KeyNamesCompareWithoutLetterCaseAndMustMatchWhole) {
  std::string text = "[SOFTWARE\\\\WOW6432Node\\\\blizzard entertainment\\\\world of warcraft] 1\r\n"
                     "\"InstallPath\"=\"C:\\\\Games\\\\WoW\"\r\n";
  EXPECT_EQ(lookup(text, "Software\\Wow6432Node\\Blizzard Entertainment\\World of Warcraft",
                                     "InstallPath"),
            "C:\\Games\\WoW");
  EXPECT_EQ(lookup(text, "Software\\Wow6432Node\\Blizzard Entertainment\\World of", "InstallPath"),
            std::nullopt);
  EXPECT_EQ(lookup(text, "Software\\Blizzard Entertainment\\World of Warcraft", "InstallPath"),
            std::nullopt);
  // Names written with escapes of other kinds compare by what they mean.
  std::string escaped = "[Software\\\\W\\x00f6W\\]] 1\n\"Install\\120ath\"=\"C:\\\\W\"\n";
  EXPECT_EQ(lookup(escaped, "Software\\W\u00f6W]", "InstallPath"), "C:\\W");
  EXPECT_EQ(lookup(escaped, "Software\\WoW]", "InstallPath"), std::nullopt);
  // A value of a later key is never taken for an earlier one.
  EXPECT_EQ(lookup(reg_file(""), kWowKey, "InstallPath"), std::nullopt);
  EXPECT_EQ(lookup("", kWowKey, "InstallPath"), std::nullopt);
}

TEST(WineRegistryFile, SeveralKeysInOnePass) {
  std::string text = "[Software\\\\B] 1\n\"InstallPath\"=\"C:\\\\B\"\n\n[Software\\\\A] 1\n\"InstallPath\"=\"C:\\\\A\"\n";
  std::string_view keys[] = {"Software\\A", "Software\\Missing", "Software\\B"};
  EXPECT_EQ(zw::wine_registry_strings(text, keys, "InstallPath"),
            (std::vector<std::optional<std::string>>{"C:\\A", std::nullopt, "C:\\B"}));
}

TEST(WineNativePath, DriveLettersMapIntoThePrefix) {
  const fs::path prefix = "/home/u/.wine";
  struct Case {
    const char* windows;
    std::optional<fs::path> native;
  } cases[] = {
      {"C:\\Program Files (x86)\\World of Warcraft", prefix / "drive_c/Program Files (x86)/World of Warcraft"},
      {"c:\\Games\\\\WoW\\", prefix / "drive_c/Games/WoW"},
      {"D:\\World of Warcraft", prefix / "dosdevices/d:/World of Warcraft"},
      {"Z:/home/u/Games", prefix / "dosdevices/z:/home/u/Games"},
      {"C:", prefix / "drive_c"},
      {"C:\\a\\..\\..\\b\\.\\c", prefix / "drive_c/b/c"},
      {"\\\\server\\share\\WoW", std::nullopt},
      {"1:\\WoW", std::nullopt},
      {"WoW", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(zw::wine_native_path(prefix, c.windows), c.native) << c.windows;
}

TEST(LutrisGamePath, ReadsTheSettingFromSystemYml) {
  struct Case {
    const char* yml;
    std::optional<std::string> path;
  } cases[] = {
      {"system:\n  game_path: /home/u/My Games\n  prefer_system_libs: true\n", "/home/u/My Games"},
      {"system:\n  game_path: '/srv/games'\n", "/srv/games"},
      {"system:\n  game_path: \"~/Lutris Games\" # moved\n", "~/Lutris Games"},
      {"system:\n  game_path: /srv/g # moved\n", "/srv/g"},
      {"system:\n  game_path:\n", std::nullopt},
      {"system:\n  disable_runtime: false\n", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(zw::lutris_game_path(c.yml), c.path) << c.yml;
}

TEST(WinePrefixes, KnownPlacesInOrderEachOnce) {
  zwtest::TempDir dir;
  const fs::path home = dir / "home";
  auto prefix = [](const fs::path& p) {
    fs::create_directories(p / "drive_c");
    return p;
  };
  fs::path own = prefix(dir / "own prefix");
  fs::path wine = prefix(home / ".wine");
  fs::path lutris_b = prefix(dir / "lutris/b-game");
  fs::path lutris_a = prefix(dir / "lutris/a-game");
  fs::create_directories(dir / "lutris/not-a-prefix");
  prefix(home / "Games/ignored-because-lutris-moved-its-folder");
  zwtest::write_file(home / ".config/lutris/system.yml", "system:\n  game_path: " + (dir / "lutris").string() + "\n");
  fs::path bottle = prefix(home / ".local/share/bottles/bottles/WoW");
  fs::path flatpak_bottle = prefix(home / ".var/app/com.usebottles.bottles/data/bottles/bottles/Games");
  // The same prefix reached twice (a link to ~/.wine) is listed once.
  fs::create_directory_symlink(wine, home / ".local/share/bottles/bottles/Alias");

  zwtest::EnvScope home_env("HOME", home.string());
  {
    zwtest::EnvScope prefix_env("WINEPREFIX", own.string());
    EXPECT_EQ(zw::wine_prefixes(), (std::vector<fs::path>{own, wine, lutris_a, lutris_b, bottle, flatpak_bottle}));
  }
  {
    zwtest::EnvScope prefix_env("WINEPREFIX", wine.string());
    EXPECT_EQ(zw::wine_prefixes(), (std::vector<fs::path>{wine, lutris_a, lutris_b, bottle, flatpak_bottle}));
  }
  // Without a Lutris setting its default folder ~/Games is used; without any place, nothing.
  fs::remove(home / ".config/lutris/system.yml");
  zwtest::EnvScope prefix_env("WINEPREFIX", std::nullopt);
  EXPECT_EQ(zw::wine_prefixes(), (std::vector<fs::path>{wine, home / "Games/ignored-because-lutris-moved-its-folder",
                                                         bottle, flatpak_bottle}));
  zwtest::EnvScope empty_home("HOME", (dir / "nobody").string());
  EXPECT_TRUE(zw::wine_prefixes().empty());
}
