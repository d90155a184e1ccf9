/*
 * Checks the Linux code that finds Wine prefixes, from the parsers up to the full search. The
 * first tests feed text to the readers of Wine registry files, Lutris YAML, Steam library lists
 * and Heroic JSON, and compare the results with literal values. The last two build a home folder
 * in a temporary directory, point HOME and WINEPREFIX at it and compare the whole list from
 * `wine_prefixes()`, order included. In those two a folder counts as a prefix once it holds
 * `drive_c`, so the fixtures create that folder and nothing more.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/linux/heroic_config.hpp"
#include "platform/linux/lutris_config.hpp"
#include "platform/linux/steam_library_folders.hpp"
#include "platform/linux/wine_prefixes.hpp"
#include "platform/linux/wine_registry_file.hpp"
#include "support/helpers.hpp"

namespace fs = std::filesystem;

namespace {

// Written with single backslashes, as callers name a key; the registry text itself doubles them,
// so a match needs the section header unescaped first.
constexpr std::string_view kWowKey = "Software\\Blizzard Entertainment\\World of Warcraft";

// The reader takes a list of keys and answers one optional per key in the same order, so a single
// key gives its answer in slot 0. It is empty when the key, the name or a string value is not
// found.
std::optional<std::string> lookup(std::string_view text, std::string_view key, std::string_view name) {
  std::string_view keys[] = {key};
  return zw::wine_registry_strings(text, keys, name)[0];
}

// Puts the given line into the wanted section between two decoys: an earlier key whose InstallPath
// is `C:\Wrong`, and a subkey of the wanted one with `C:\Launcher`. A reader that loses track of
// sections, or matches a key by its beginning, therefore returns a wrong path instead of passing
// by luck. An empty line leaves the wanted section without the value.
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
  // Lines in raw literals hold the file's own escapes, while the expected values are ordinary C++
  // strings. `\x00e9` is one UTF-16 unit and `\101` is octal 65, an A. The pair d83d de00 joins
  // into U+1F600, but d83d alone becomes U+FFFD and the x after it stays. The two Gr lines differ
  // on purpose: escaped `\xc3\xbc` means two characters, while the raw bytes c3 bc are one UTF-8
  // character. An empty string is a value; the `str(2)`, `hex` and unterminated forms give none.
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
  // The header differs from the wanted key in letter case and the lines end in CRLF, so a carriage
  // return left on a line would spoil the match or the value.
  std::string text = "[SOFTWARE\\\\WOW6432Node\\\\blizzard entertainment\\\\world of warcraft] 1\r\n"
                     "\"InstallPath\"=\"C:\\\\Games\\\\WoW\"\r\n";
  EXPECT_EQ(lookup(text, "Software\\Wow6432Node\\Blizzard Entertainment\\World of Warcraft",
                                     "InstallPath"),
            "C:\\Games\\WoW");
  // The wanted key is only the beginning of the one in the text, which must not be enough.
  EXPECT_EQ(lookup(text, "Software\\Wow6432Node\\Blizzard Entertainment\\World of", "InstallPath"),
            std::nullopt);
  // Without the Wow6432Node part this is a different key, although its last two parts agree.
  EXPECT_EQ(lookup(text, "Software\\Blizzard Entertainment\\World of Warcraft", "InstallPath"),
            std::nullopt);
  // Names written with escapes of other kinds compare by what they mean.
  std::string escaped = "[Software\\\\W\\x00f6W\\]] 1\n\"Install\\120ath\"=\"C:\\\\W\"\n";
  // In the header `\]` is a bracket that belongs to the name and the next one closes it, so the
  // key ends in `W]`. In the value name `\120` is octal 80, a P, which makes it InstallPath.
  EXPECT_EQ(lookup(escaped, "Software\\W\u00f6W]", "InstallPath"), "C:\\W");
  // Ignoring letter case does not extend to accents: ö and o remain different letters.
  EXPECT_EQ(lookup(escaped, "Software\\WoW]", "InstallPath"), std::nullopt);
  // A value of a later key is never taken for an earlier one.
  EXPECT_EQ(lookup(reg_file(""), kWowKey, "InstallPath"), std::nullopt);
  EXPECT_EQ(lookup("", kWowKey, "InstallPath"), std::nullopt);
}

TEST(WineRegistryFile, SeveralKeysInOnePass) {
  // B stands before A in the text, while the keys below ask for A first, so results in file order
  // would fail. The missing key keeps its empty slot; callers can pair results with keys by index.
  std::string text = "[Software\\\\B] 1\n\"InstallPath\"=\"C:\\\\B\"\n\n[Software\\\\A] 1\n\"InstallPath\"=\"C:\\\\A\"\n";
  std::string_view keys[] = {"Software\\A", "Software\\Missing", "Software\\B"};
  EXPECT_EQ(zw::wine_registry_strings(text, keys, "InstallPath"),
            (std::vector<std::optional<std::string>>{"C:\\A", std::nullopt, "C:\\B"}));
}

// The file is read in blocks of 256 KiB: the wanted section, a CRLF line and an
// over-long line land on and across block edges, and the result is the whole
// text's.
TEST(WineRegistryFile, ReadsAFileBlockByBlockAsAWhole) {
  zwtest::TempDir dir;
  // The case sizes are worked out from this number, so it has to change together with the reader's
  // block size.
  const std::size_t block = 256 * 1024;
  // The second key never occurs in the text; its slot has to stay empty in each case.
  std::string_view keys[] = {kWowKey, "Software\\Wow6432Node\\Blizzard Entertainment\\World of Warcraft"};
  const std::string section = "[Software\\\\Blizzard Entertainment\\\\World of Warcraft] 1\r\n\"InstallPath\"=\"C:\\\\WoW\"\r\n";
  struct Case {
    std::size_t filler;  // bytes before the section
    std::size_t long_line;  // an over-long value line in the filler, 0 for none
  } cases[] = {{0, 0}, {block - 60, 0}, {block - 30, 0}, {block - 1, 0}, {block, 0}, {3 * block + 7, 0},
               {block - 10, 2 * block + 100}, {5000, 3 * block}};
  for (const auto& c : cases) {
    std::string text = "WINE REGISTRY Version 2\n\n";
    // This one value line is longer than two blocks, so no single block can hold it. It belongs to
    // another key and has to be passed over without disturbing the section that follows.
    if (c.long_line) text += "[Software\\\\Long] 1\n\"Blob\"=\"" + std::string(c.long_line, 'x') + "\"\n\n";
    for (int i = 0; text.size() < c.filler; ++i) text += "[Software\\\\Classes\\\\K" + std::to_string(i) + "] 1\n@=\"v\"\n\n";
    text.resize(std::max(c.filler, text.size()), '\n');
    // The text ends without a newline, inside a later key that has an InstallPath too; that value
    // must not replace the one already found.
    text += section + "\n[Software\\\\After] 1\n\"InstallPath\"=\"C:\\\\Not\"";
    const fs::path file = dir.path() / "system.reg";
    zwtest::write_file(file, text);
    auto values = zw::wine_registry_file_strings(file, keys, "InstallPath");
    // Stops the test here if the file could not be read, since the lines below dereference the
    // result.
    ASSERT_TRUE(values) << c.filler;
    // The in-memory reader serves as the reference for the block reader. The literal check after
    // it is still needed, because both could agree on a wrong answer.
    EXPECT_EQ(*values, zw::wine_registry_strings(text, keys, "InstallPath")) << c.filler;
    EXPECT_EQ((*values)[0], "C:\\WoW") << c.filler << " " << c.long_line;
    EXPECT_EQ((*values)[1], std::nullopt);
  }
  // An unreadable file gives no list at all, unlike a readable file without the keys, which gives
  // a list of empty slots. Linux lets a directory be opened for reading and fails only at the
  // read, hence the second check.
  EXPECT_EQ(zw::wine_registry_file_strings(dir.path() / "missing.reg", keys, "InstallPath"), std::nullopt);
  EXPECT_EQ(zw::wine_registry_file_strings(dir.path(), keys, "InstallPath"), std::nullopt);
}

TEST(WineNativePath, DriveLettersMapIntoThePrefix) {
  const fs::path prefix = "/home/u/.wine";
  // C maps straight to `drive_c`, other letters to `dosdevices` with the letter in lower case. For
  // `C:\a\..\..\b\.\c` the first `..` removes `a`, the second has nothing left to remove and stays
  // at the drive's root, and the result is `drive_c/b/c`. The trailing backslash must vanish as
  // well, since `fs::path` treats `WoW/` and `WoW` as unequal. Network shares, a digit as drive,
  // relative paths and empty text have no native path.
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
  // Quotes and a trailing comment are removed, but `~` is handed back as written, so expanding it
  // is left to the caller. A key without a value counts as not set.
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

TEST(LutrisGamePrefix, ReadsThePrefixOfTheGameBlockOnly) {
  // What decides is being a direct child of the top-level `game` block, whatever the indent width:
  // `/nested` sits one level too deep and `/top` outside. A bare `~` is YAML's null and gives no
  // prefix, whereas `~/Wine Prefixes/wow` is an ordinary path. An empty quoted string also counts
  // as no prefix.
  struct Case {
    const char* yml;
    std::optional<std::string> prefix;
  } cases[] = {
      {"game:\n  exe: /g/bnet/drive_c/Battle.net.exe\n  prefix: /g/bnet\nname: Battle.net\nrunner: wine\n", "/g/bnet"},
      {"name: x\r\ngame:\r\n    prefix: '~/Wine Prefixes/wow'\r\nwine:\r\n    version: lutris\r\n", "~/Wine Prefixes/wow"},
      // Installer scripts carry their own game block, one level deeper.
      {"script:\n  game:\n    prefix: $GAMEDIR\ngame:\n  exe: a.exe\n", std::nullopt},
      {"game:\n  working_dir: /w\n  options:\n    prefix: /nested\n  prefix: /own\n", "/own"},
      {"wine:\n  prefix: /not-the-game-block\n", std::nullopt},
      {"game:\n  prefix: ~\n", std::nullopt},
      {"game:\n  prefix: ''\n", std::nullopt},
      {"game: {}\nprefix: /top\n", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(zw::lutris_game_prefix(c.yml), c.prefix) << c.yml;
}

TEST(SteamLibraryFolders, ReadsEveryNumberedLibrary) {
  // The `path` may come before or after other keys of its block, and its escapes are undone. The
  // number 228980 under `apps` is not a library, because it is nested deeper. In the older form
  // the byte order mark and the capitals in the root name are accepted, the keys that are not
  // numbers are ignored, and the empty path of "2" is dropped.
  struct Case {
    const char* vdf;
    std::vector<std::string> folders;
  } cases[] = {
      {"\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"/home/u/.local/share/Steam\"\n\t\t\"label\"\t\t\"\"\n"
       "\t\t\"apps\"\n\t\t{\n\t\t\t\"228980\"\t\t\"0\"\n\t\t}\n\t}\n"
       "\t\"1\"\n\t{\n\t\t\"label\"\t\t\"games\"\n\t\t\"path\"\t\t\"/mnt/Games \\\"SSD\\\"\\\\Steam\"\n\t}\n}\n",
       {"/home/u/.local/share/Steam", "/mnt/Games \"SSD\"\\Steam"}},
      // The older form: numbered keys with the path as their value, beside other settings.
      {"\xEF\xBB\xBF\"LibraryFolders\" { \"TimeNextStatsReport\" \"1700000000\" \"ContentStatsID\" \"-1\" "
       "\"1\" \"/mnt/old\" // a comment\n \"2\" \"\" }",
       {"/mnt/old"}},
      {"\"libraryfolders\" { \"contentstatsid\" { \"path\" \"/not/numbered\" } }", {}},
  };
  for (const auto& c : cases) {
    auto folders = zw::steam_library_folders(c.vdf);
    ASSERT_TRUE(folders) << c.vdf << ": " << folders.error();
    EXPECT_EQ(*folders, c.folders) << c.vdf;
  }
}

TEST(SteamLibraryFolders, MalformedListsFailWithWhere) {
  struct Case {
    std::string vdf;
    std::string error;
  } cases[] = {
      {"\"libraryfolders\"\n{\n\"1\" { \"path\" \"/mnt/a\" }\n", "missing } on line 4"},
      {"\"libraryfolders\" { \"1\" \"/mnt/a }\n", "unterminated text on line 1"},
      {"\"libraryfolders\" { }\n}\n", "unexpected } on line 2"},
      {"\"libraryfolders\" { \"1\" { path \"/mnt/a\" } }", "expected a quoted key on line 1"},
      {"\"libraryfolders\" { \"1\" }", "expected a quoted value or { on line 1"},
      {"\"libraryfolders\" { \"1\" \"C:\\q\" }", "unknown escape \\q on line 1"},
      {"\"libraryfolders\" { \"1\"", "missing value on line 1"},
      {"\"libraryfolders\" \"x\"", "not a library folder list"},
      {"\"other\" { \"1\" \"/mnt/a\" }", "not a library folder list"},
      {"", "not a library folder list"},
      {"\"libraryfolders\" " + std::string(40, '{'), "expected a quoted key on line 1"},
      {"\"libraryfolders\" " + [] {
         // Each level needs a key to be valid, otherwise the parser stops at the second brace with
         // "expected a quoted key", as the case above shows. The 40 levels must stay above the
         // parser's depth limit.
         std::string deep;
         for (int i = 0; i < 40; ++i) deep += "{ \"k\" ";
         return deep;
       }(),
       "blocks nested too deep on line 1"},
  };
  for (const auto& c : cases) {
    auto folders = zw::steam_library_folders(c.vdf);
    ASSERT_FALSE(folders) << c.vdf;
    EXPECT_EQ(folders.error(), c.error) << c.vdf;
  }
}

TEST(HeroicWinePrefixes, ReadsEachGamesPrefix) {
  // Top-level members that are not objects, such as `version`, are settings and not games. An
  // empty, non-string or absent `winePrefix` skips that game without failing the rest, and `~` is
  // returned unexpanded.
  auto prefixes = zw::heroic_wine_prefixes(
      R"({"version":"v0","explicit":true,"Fortnite":{"winePrefix":"/h/Prefixes/default/Fortnite","wineVersion":{}},)"
      R"("b":{"winePrefix":""},"c":{"winePrefix":7},"d":{"autoInstallDxvk":true},"e":{"winePrefix":"~/P/e"}})");
  ASSERT_TRUE(prefixes) << prefixes.error();
  EXPECT_EQ(*prefixes, (std::vector<std::string>{"/h/Prefixes/default/Fortnite", "~/P/e"}));
  // Text cut off before its last brace, an array at the top and empty text are failures, not empty
  // lists.
  for (const char* bad : {"{\"g\":{\"winePrefix\":\"/x\"}", "[{\"winePrefix\":\"/x\"}]", ""}) {
    EXPECT_FALSE(zw::heroic_wine_prefixes(bad)) << bad;
  }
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
  // Created in the order b, a but expected as a, b below, so the search must sort and not rely on
  // the order in which the directory is read.
  fs::path lutris_b = prefix(dir / "lutris/b-game");
  fs::path lutris_a = prefix(dir / "lutris/a-game");
  fs::create_directories(dir / "lutris/not-a-prefix");
  prefix(home / "Games/ignored-because-lutris-moved-its-folder");
  // Moves the Lutris game folder away from `~/Games`, so the prefix just created there must stay
  // out of the list until this file is removed further down.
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
    // WINEPREFIX now names the same folder as `~/.wine`, which must appear once, at the front.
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

// Every launcher layout in one home: each prefix found once, in the documented
// order, whatever the number of ways it is reached; broken configuration skipped.
TEST(WinePrefixes, LauncherPrefixesEachOnce) {
  zwtest::TempDir dir;
  const fs::path home = dir / "home";
  auto prefix = [](const fs::path& p) {
    fs::create_directories(p / "drive_c");
    return p;
  };
  // Numbers the libraries from 0 as their keys. Paths are inserted without escaping, so they must
  // not contain quotes or backslashes.
  auto vdf = [](const std::vector<fs::path>& libraries) {
    std::string text = "\"libraryfolders\"\n{\n";
    for (std::size_t i = 0; i < libraries.size(); ++i) {
      text += "\t\"" + std::to_string(i) + "\"\n\t{\n\t\t\"path\"\t\t\"" + libraries[i].string() + "\"\n\t}\n";
    }
    return text + "}\n";
  };

  // Steam: the native installation with its own library and one on another
  // disk listed only in libraryfolders.vdf; ~/.steam/steam links to it.
  const fs::path steam = home / ".local/share/Steam";
  fs::path proton_game = prefix(steam / "steamapps/compatdata/2000000001/pfx");
  fs::path named = prefix(steam / "steamapps/compatdata/NonSteamLaunchers/pfx");
  fs::create_directories(steam / "steamapps/compatdata/228980");  // a tool's folder without a prefix
  const fs::path library = dir / "mnt/SteamLibrary";
  fs::path second_library_game = prefix(library / "steamapps/compatdata/3000000002/pfx");
  // The list names the installation itself as well as the second disk, so its own library is
  // reached both directly and through the list, and again through the link below.
  zwtest::write_file(steam / "steamapps/libraryfolders.vdf", vdf({steam, library}));
  fs::create_directories(home / ".steam");
  fs::create_directory_symlink(steam, home / ".steam/steam");
  // The Flatpak installation has a malformed list: its own library still counts.
  const fs::path flatpak_steam = home / ".var/app/com.valvesoftware.Steam/.local/share/Steam";
  fs::path flatpak_game = prefix(flatpak_steam / "steamapps/compatdata/4000000004/pfx");
  prefix(dir / "mnt/Unlisted/steamapps/compatdata/5/pfx");
  // The closing brace is missing, so the list as a whole is rejected: the Unlisted prefix must not
  // be found, although its path comes before the error.
  zwtest::write_file(flatpak_steam / "steamapps/libraryfolders.vdf",
                     "\"libraryfolders\" { \"1\" { \"path\" \"" + (dir / "mnt/Unlisted").string() + "\" }\n");
  // A compatdata entry whose prefix is a dangling link is skipped.
  fs::create_directories(steam / "steamapps/compatdata/2000000009");
  fs::create_directory_symlink(dir / "gone", steam / "steamapps/compatdata/2000000009/pfx");

  // Heroic: prefixes one and two levels below its prefix folder, one more
  // only in a game configuration (Flatpak), one configuration malformed.
  const fs::path heroic_prefixes = home / "Games/Heroic/Prefixes";
  fs::path heroic_top = prefix(heroic_prefixes / "Hades");
  fs::path heroic_runner = prefix(heroic_prefixes / "default/Fortnite");
  fs::path heroic_elsewhere = prefix(dir / "wine/heroic-bnet");
  zwtest::write_file(home / ".var/app/com.heroicgameslauncher.hgl/config/heroic/GamesConfig/bnet.json",
                     R"({"bnet":{"winePrefix":")" + heroic_elsewhere.string() + R"("},"version":"v0"})");
  zwtest::write_file(home / ".config/heroic/GamesConfig/Fortnite.json",
                     R"({"Fortnite":{"winePrefix":")" + heroic_runner.string() + R"("}})");  // found twice
  // Cut off in the middle of a string; the other configurations in the same folder must still be
  // read.
  zwtest::write_file(home / ".config/heroic/GamesConfig/broken.json", R"({"broken":{"winePrefix":")");

  // Lutris: a game whose prefix lies outside the game folder, one whose prefix
  // is in it (found twice), one in the Flatpak's configuration.
  const fs::path lutris_games = home / "Games";
  fs::path lutris_outside = prefix(dir / "wine/lutris-wow");
  fs::path lutris_flatpak = prefix(dir / "wine/lutris-flatpak");
  zwtest::write_file(home / ".config/lutris/games/wow-1700000000.yml",
                     "game:\n  exe: x.exe\n  prefix: " + lutris_outside.string() + "\nrunner: wine\n");
  // Lutris configurations are searched before Heroic's folder, so this entry is what puts the
  // Hades prefix first in the expected list. Its file name also sorts before `wow-1700000000.yml`,
  // which places it ahead of `lutris_outside`.
  zwtest::write_file(home / ".config/lutris/games/heroic-again.yml", "game:\n  prefix: " + heroic_top.string() + "\n");
  zwtest::write_file(home / ".var/app/net.lutris.Lutris/config/lutris/games/f.yml",
                     "game:\n  prefix: \"" + lutris_flatpak.string() + "\"\n");

  zwtest::EnvScope home_env("HOME", home.string());
  // Unset, so that a value from the surrounding environment cannot add an entry at the front.
  zwtest::EnvScope prefix_env("WINEPREFIX", std::nullopt);
  EXPECT_EQ(zw::wine_prefixes(), (std::vector<fs::path>{
                                     // Lutris: ~/Games holds only Heroic's folder, no prefix; then the game configurations
                                     heroic_top, lutris_outside, lutris_flatpak,
                                     // Steam: native (numeric and named ids), its listed library, Flatpak
                                     proton_game, named, second_library_game, flatpak_game,
                                     // Heroic: its prefix folder, then the game configurations
                                     heroic_runner, heroic_elsewhere}));
}
