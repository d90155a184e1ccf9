/*
 * Builds throw-away Wine prefixes, launcher configurations, registry files and user-added folders
 * on disk, then compares what zw::detect_installs returns with the exact list expected. The
 * Detection fixture points HOME and APPDATA into a temporary folder and resets the preferences
 * around each test, so a result depends on what that test laid down. A test arranges its folders
 * first, then the roots, then calls detection; many call it again after a change, since a result
 * is a snapshot and does not follow the disk. Expected lists are ordered, so they check sorting
 * and duplicate removal as well as discovery. The later tests pass a detected install on to the
 * data writer and the addon installer, or look at its running flag.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/addon_install.hpp"
#include "app/prefs.hpp"
#include "common/paths.hpp"
#include "game_process.hpp"
#include "platform/linux/proc_processes.hpp"
#include "support/helpers.hpp"
#include "sync/write.hpp"
#include "wow/detect.hpp"

namespace fs = std::filesystem;
using zw::Json;

namespace {

// A home folder of its own with no Wine prefix yet, and preferences of its own.
class Detection : public ::testing::Test {
 protected:
  // Must stay the first member: the scopes below build their values from it, and members are
  // initialised in declaration order. Destruction runs in reverse, so the folder also outlives
  // them.
  zwtest::TempDir dir;
  zwtest::EnvScope home_env{"HOME", (dir / "home").string()};
  zwtest::EnvScope prefix_env{"WINEPREFIX", std::nullopt};
  zwtest::EnvScope appdata_env{"APPDATA", (dir / "appdata").string()};

  // Creates the home folder but no .wine inside it, so a test has a prefix only after it calls
  // wine() or builds one by hand.
  void SetUp() override {
    fs::create_directories(home());
    zw::prefs_reset_for_tests();
  }
  // The reset runs on both sides of a test, so roots set by one test reach neither the next one
  // nor a test outside this fixture.
  void TearDown() override { zw::prefs_reset_for_tests(); }

  fs::path home() const { return dir / "home"; }

  // ~/.wine as a prefix; C: is its drive_c.
  fs::path wine() const {
    // Creating a folder that already exists is no error, so wine() can be called repeatedly within
    // one expression or test. The first call is what brings the prefix into being, though the
    // method is const and reads like a plain getter.
    fs::create_directories(home() / ".wine/drive_c");
    return home() / ".wine";
  }

  // A client folder with the given entries (files), created under `root`.
  static fs::path client(const fs::path& root, const std::string& flavor,
                         const std::vector<std::string>& files = {"Wow.exe"}) {
    // The flavor folder is created even when `files` is empty, which gives a client folder without
    // an executable.
    fs::create_directories(root / flavor);
    // Two bytes of content are enough, because detection is expected to judge an executable by its
    // name.
    for (const auto& f : files) zwtest::write_file(root / flavor / f, "MZ");
    return root / flavor;
  }

  // Without the file, the account still gets its SavedVariables folder, and that folder is what
  // makes it count as an account.
  static void account(const fs::path& client_folder, const std::string& name, bool with_file) {
    fs::path sv = client_folder / "WTF/Account" / name / "SavedVariables";
    fs::create_directories(sv);
    if (with_file) zwtest::write_file(sv / "Zestwick.lua", "ZestwickDB = {}\n");
  }

  static void set_user_roots(const std::vector<std::string>& roots) {
    // ASSERT_TRUE returns only from this helper: a failure is recorded, but the calling test runs
    // on with the roots it had.
    ASSERT_TRUE(zw::set_prefs(Json{{"roots", roots}}));
  }

  // Keeps detection's own order, so comparing the result checks the sorting too.
  static std::vector<std::string> paths(const std::vector<zw::ClientInstall>& installs) {
    std::vector<std::string> out;
    for (const auto& i : installs) out.push_back(i.path);
    return out;
  }
};

std::string text(const fs::path& p) { return p.string(); }

}  // namespace

// Nothing but the prefix's d: link leads to this client: there is no registry file and no user
// root, and the folder lies outside drive_c.
TEST_F(Detection, ClientOnlyOnDriveDOfAPrefix) {
  fs::path games = dir / "mnt/games";
  fs::create_directories(wine() / "dosdevices");
  // The link is made before its target exists, which Linux allows; client() on the next line
  // creates the target.
  fs::create_directory_symlink(games, wine() / "dosdevices/d:");
  client(games / "World of Warcraft", "_forever_");

  auto installs = zw::detect_installs();
  ASSERT_EQ(installs.size(), 1u);
  // The path is expected as spelled through the d: link, not resolved to the mnt/games folder
  // behind it.
  fs::path expected = wine() / "dosdevices/d:/World of Warcraft/_forever_";
  Json full = zw::install_to_json(installs[0]);
  // Taken out before the exact comparison because its value comes from the live process list and
  // not from the files laid down here.
  full.erase("running");
  // With no WTF folder, account and svPath are null while svPaths is an empty array. addonDir is
  // filled in although that folder does not exist; addonVersion is what tells that no addon is
  // there.
  EXPECT_EQ(full, (Json{{"client", "_forever_"},
                        {"path", text(expected)},
                        {"addonDir", text(expected / "Interface/AddOns/Zestwick")},
                        {"addonVersion", nullptr},
                        {"svPath", nullptr},
                        {"svPaths", Json::array()},
                        {"account", nullptr},
                        {"executable", "Wow.exe"}}));
  Json short_form = zw::install_to_short_json(installs[0]);
  std::vector<std::string> keys;
  for (const auto& [key, value] : short_form.items()) keys.push_back(key);
  // The short form leaves out addonDir, svPaths and account. The names are listed alphabetically
  // because items() walks the object's keys in that order.
  EXPECT_EQ(keys, (std::vector<std::string>{"addonVersion", "client", "executable", "path", "running", "svPath"}));
}

TEST_F(Detection, NoPrefixesAndNoRootsFindsNothing) {
  EXPECT_TRUE(zw::detect_installs().empty());
  fs::create_directories(home() / ".wine");  // a folder without drive_c is no prefix
  // A complete client lies right below .wine, so a search that walked the folder instead of its
  // drives would find it and fail the test.
  client(home() / ".wine/Program Files/World of Warcraft", "_forever_");
  EXPECT_TRUE(zw::detect_installs().empty());
}

// All three clients have the same flavor name, so the expected order comes from the roots alone:
// the fixed folder of ~/.wine, then its registry, then the Bottles prefix. The fixed folder is
// also named in user.reg and must still appear once.
TEST_F(Detection, RegistryRootsFromEveryPrefixInKeyOrder) {
  // ~/.wine: HKCU names the fixed root again, with a trailing backslash; HKLM's
  // 32-bit view names another folder with a non-ASCII name in Wine's escapes.
  fs::path c = wine() / "drive_c";
  client(c / "Program Files (x86)/World of Warcraft", "_forever_");
  client(c / "Games/W\u00f6W", "_forever_");
  // Backslashes are escaped twice, once for C++ and once for the registry format: four here are
  // two in the file and one in the value. The value therefore ends in a single backslash, which
  // must not make it a different folder.
  zwtest::write_file(wine() / "user.reg",
                     "WINE REGISTRY Version 2\n\n[Software\\\\Blizzard Entertainment\\\\World of Warcraft] 1\n"
                     "\"InstallPath\"=\"C:\\\\Program Files (x86)\\\\World of Warcraft\\\\\"\n");
  // The value has two spaces at either end that must be trimmed, and its \x00f6 escape must become
  // the same letter as in the folder created above, or the second client is not found.
  zwtest::write_file(wine() / "system.reg",
                     "WINE REGISTRY Version 2\n\n"
                     "[Software\\\\Wow6432Node\\\\Blizzard Entertainment\\\\World of Warcraft] 1\n"
                     "\"InstallPath\"=\"  C:\\\\Games\\\\W\\x00f6W  \"\n");
  // A Bottles prefix whose HKLM 64-bit key names its own D: drive.
  fs::path bottle = home() / ".local/share/bottles/bottles/Battle";
  // Needed although the game is on D:, since a folder without drive_c does not count as a prefix.
  fs::create_directories(bottle / "drive_c");
  fs::create_directories(bottle / "dosdevices");
  fs::create_directory_symlink(dir / "disk", bottle / "dosdevices/d:");
  client(dir / "disk/Blizzard/WoW", "_forever_");
  zwtest::write_file(bottle / "system.reg",
                     "[Software\\\\Blizzard Entertainment\\\\World of Warcraft] 1\n"
                     "\"InstallPath\"=\"D:\\\\Blizzard\\\\WoW\"\n");

  EXPECT_EQ(paths(zw::detect_installs()),
            (std::vector<std::string>{text(c / "Program Files (x86)/World of Warcraft/_forever_"),
                                      text(c / "Games/W\u00f6W/_forever_"),
                                      text(bottle / "dosdevices/d:/Blizzard/WoW/_forever_")}));
}

TEST_F(Detection, ClientsInLauncherPrefixesWithBrokenConfigurationBeside) {
  // A Proton prefix in a second Steam library listed only in libraryfolders.vdf,
  // its registry naming the fixed root again; a Heroic prefix named by its game
  // configuration and also linked from Lutris's game folder.
  fs::path library = dir / "ssd/SteamLibrary";
  // This library lies outside the home folder, so the Proton client can be reached only through
  // the libraryfolders.vdf entry written below.
  fs::path proton = library / "steamapps/compatdata/2871234567/pfx";
  fs::path proton_client = client(proton / "drive_c/Program Files (x86)/World of Warcraft", "_forever_");
  zwtest::write_file(proton / "system.reg",
                     "[Software\\\\Wow6432Node\\\\Blizzard Entertainment\\\\World of Warcraft] 1\n"
                     "\"InstallPath\"=\"C:\\\\Program Files (x86)\\\\World of Warcraft\"\n");
  zwtest::write_file(home() / ".local/share/Steam/steamapps/libraryfolders.vdf",
                     "\"libraryfolders\" { \"1\" { \"path\" \"" + library.string() + "\" } }\n");
  fs::path heroic = dir / "heroic/bnet";
  client(heroic / "drive_c/Program Files/World of Warcraft", "_classic_beta_");
  // The pieces join to {"bnet":{"winePrefix":"<path>"}}, with the quotes around the path supplied
  // by the two raw strings.
  zwtest::write_file(home() / ".config/heroic/GamesConfig/bnet.json", R"({"bnet":{"winePrefix":")" + heroic.string() + R"("}})");
  fs::create_directories(home() / "Games");
  // Gives the Heroic prefix a second path. The client must be listed once, and the expected
  // spelling is the one through this link, not the one in the Heroic configuration.
  fs::create_directory_symlink(heroic, home() / "Games/bnet");
  // Malformed configuration beside them answers nothing and stops nothing.
  zwtest::write_file(home() / ".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/libraryfolders.vdf",
                     "\"libraryfolders\" { \"1\" ");
  // Cut off in the middle of a value, so the JSON parser must fail on this file while bnet.json
  // beside it is still used.
  zwtest::write_file(home() / ".config/heroic/GamesConfig/aaa.json", "{\"aaa\": {\"winePrefix\": ");
  zwtest::write_file(home() / ".config/lutris/games/broken.yml", "game:\n  prefix: [unclosed\n");

  // _classic_beta_ comes first because results are sorted by flavor name, whichever launcher they
  // came from.
  EXPECT_EQ(paths(zw::detect_installs()),
            (std::vector<std::string>{text(home() / "Games/bnet/drive_c/Program Files/World of Warcraft/_classic_beta_"),
                                      text(proton_client)}));
}

TEST_F(Detection, OneClientReachedThroughSeveralRootsIsListedOnce) {
  fs::path root = wine() / "drive_c/Program Files/World of Warcraft";
  fs::path found = client(root, "_forever_");
  // A second name for the same folder, differing only in case. It needs a file system that tells
  // letter case apart.
  fs::create_directory_symlink(root, wine() / "drive_c/Program Files/WORLD OF WARCRAFT");
  fs::create_directories(wine() / "dosdevices");
  // A relative link is resolved from the folder that holds it, so ../drive_c means the prefix's
  // own drive_c.
  fs::create_directory_symlink("../drive_c", wine() / "dosdevices/c:");
  // Two distinct folders whose paths differ only in letter case count as one
  // client, as they would on the game's own file system.
  client(dir / "games/WoW", "_forever_");
  client(dir / "games/wow", "_forever_");
  // The first four roots are the same folder spelled with a trailing slash, a doubled slash, the
  // upper-case link and the c: link. The client keeps the spelling found through the fixed root;
  // of the last two, the one listed first stays.
  set_user_roots({text(root) + "/", text(wine() / "drive_c//Program Files/World of Warcraft"),
                  text(wine() / "drive_c/Program Files/WORLD OF WARCRAFT"),
                  text(wine() / "dosdevices/c:/Program Files/World of Warcraft"), text(dir / "games/WoW"),
                  text(dir / "games/wow")});
  EXPECT_EQ(paths(zw::detect_installs()), (std::vector<std::string>{text(found), text(dir / "games/WoW/_forever_")}));
}

TEST_F(Detection, ExecutableRule) {
  struct Case {
    std::vector<std::string> files;
    // No value means that no client may be listed at all, not a client with an empty executable.
    std::optional<std::string> executable;
  } cases[] = {
      {{"WowError.exe"}, std::nullopt},
      {{"WowError.exe", "Wow.exe"}, "Wow.exe"},
      {{"WOWCLASSIC.EXE"}, "WOWCLASSIC.EXE"},
      {{"wow-64-error-reporter.exe", "Launcher.exe", "Wow.exe.bak", "MyWow.exe"}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const auto& c : cases) {
    // A new root for each case, so the files of an earlier case cannot satisfy a later one.
    zwtest::TempDir root;
    client(root.path(), "_forever_", c.files);
    set_user_roots({text(root.path())});
    auto installs = zw::detect_installs();
    if (!c.executable) {
      // The count identifies the failing case: those without a usable executable have 1, 4 and 0
      // files.
      EXPECT_TRUE(installs.empty()) << c.files.size() << " files";
      continue;
    }
    ASSERT_EQ(installs.size(), 1u);
    EXPECT_EQ(installs[0].executable, c.executable);
  }
}

// _retail_ and _classic_ hold a Wow.exe too but must not be listed. The accepted names match in
// any letter case and are reported as they are spelled on disk.
TEST_F(Detection, FlavorFoldersAndOrder) {
  fs::path fixed = wine() / "drive_c/Program Files (x86)/World of Warcraft";
  client(fixed, "_forever_");
  client(fixed, "_retail_");
  client(fixed, "_classic_");
  // Has an accepted name but is a plain file, so detection must check the type as well as the
  // name.
  zwtest::write_file(fixed / "_classic_beta_", "a file, not a client folder");
  fs::path user = dir / "user root";
  client(user, "_Forever_");
  client(user, "_CLASSIC_BETA_");
  set_user_roots({text(user)});

  std::vector<std::pair<std::string, std::string>> found;
  for (const auto& i : zw::detect_installs()) found.emplace_back(i.client, i.path);
  // Sorted by name, byte-wise; among equal names the fixed root comes first.
  EXPECT_EQ(found, (std::vector<std::pair<std::string, std::string>>{
                       {"_CLASSIC_BETA_", text(user / "_CLASSIC_BETA_")},
                       {"_Forever_", text(user / "_Forever_")},
                       {"_forever_", text(fixed / "_forever_")},
                   }));
}

TEST_F(Detection, AccountsAndSavedVariables) {
  fs::path root = dir / "root";
  fs::path c = client(root, "_forever_");
  // ALPHA has only the folder and BETA also has the file, so expecting BETA below shows that an
  // account with a file is preferred to one without.
  account(c, "ALPHA", false);
  account(c, "BETA", true);
  fs::create_directories(c / "WTF/Account/NOSV");  // no SavedVariables folder: no account
  // The account-wide folder is never an account, even holding the file.
  zwtest::write_file(c / "WTF/Account/SavedVariables/Zestwick.lua", "ZestwickDB = {}\n");
  // With this nested folder, "SavedVariables" looks just like an account that has a file, so only
  // its name can rule it out.
  zwtest::write_file(c / "WTF/Account/SavedVariables/SavedVariables/Zestwick.lua", "ZestwickDB = {}\n");
  set_user_roots({text(root)});

  auto installs = zw::detect_installs();
  ASSERT_EQ(installs.size(), 1u);
  fs::path beta = c / "WTF/Account/BETA/SavedVariables/Zestwick.lua";
  EXPECT_EQ(installs[0].account, "BETA");
  EXPECT_EQ(installs[0].sv_path, text(beta));
  EXPECT_EQ(installs[0].sv_paths, std::vector<fs::path>{beta});

  // Without any file: the first listed account, its (missing) file, no paths.
  fs::remove(beta);
  std::string first_listed;
  // The order of a directory listing is unspecified, so the test reads it from the same folder
  // instead of assuming ALPHA. The name check passes over NOSV and SavedVariables, which are
  // listed here as well.
  for (const auto& e : fs::directory_iterator(c / "WTF/Account")) {
    std::string name = e.path().filename().string();
    if (name == "ALPHA" || name == "BETA") {
      first_listed = name;
      break;
    }
  }
  installs = zw::detect_installs();
  ASSERT_EQ(installs.size(), 1u);
  EXPECT_EQ(installs[0].account, first_listed);
  // sv_path names the file that would belong to the account even when it is missing, whereas
  // sv_paths lists only files that exist.
  EXPECT_EQ(installs[0].sv_path, text(c / "WTF/Account" / first_listed / "SavedVariables/Zestwick.lua"));
  EXPECT_TRUE(installs[0].sv_paths.empty());

  // Several files: every one, sorted.
  account(c, "GAMMA", true);
  // ALPHA's folder is already there; this call only adds the file.
  account(c, "ALPHA", true);
  installs = zw::detect_installs();
  ASSERT_EQ(installs.size(), 1u);
  EXPECT_EQ(installs[0].sv_paths, (std::vector<fs::path>{c / "WTF/Account/ALPHA/SavedVariables/Zestwick.lua",
                                                         c / "WTF/Account/GAMMA/SavedVariables/Zestwick.lua"}));
  // Both accounts have a file and either may be chosen. BETA, whose file was removed, may not.
  EXPECT_TRUE(installs[0].account == "ALPHA" || installs[0].account == "GAMMA");
}

// A folder name that is not UTF-8 (here Latin-1) stays the folder on disk:
// only the JSON forms show it as text, and what is written lands inside it.
TEST_F(Detection, FolderNamesThatAreNotUtf8KeepTheirBytes) {
  // A Wine prefix below a folder with a Latin-1 byte in its name.
  fs::path prefix = dir / "caf\xE9" / "prefix";
  // The environment passes the folder as raw bytes. set_user_roots would put it into JSON, whose
  // strings are UTF-8 and cannot hold a lone 0xE9.
  zwtest::EnvScope prefix_here("WINEPREFIX", prefix.string());
  fs::path root = prefix / "drive_c/Program Files/World of Warcraft";
  fs::path c = client(root, "_forever_");
  account(c, "ACC", true);

  auto installs = zw::detect_installs();
  ASSERT_EQ(installs.size(), 1u);
  // Compares with the path itself, not its text form, so a replaced byte would show up as a
  // difference.
  EXPECT_EQ(installs[0].path, c);
  EXPECT_EQ(installs[0].sv_path, c / "WTF/Account/ACC/SavedVariables/Zestwick.lua");
  EXPECT_EQ(zw::install_to_json(installs[0])["path"], zw::path_to_text(c));
  // These three bytes are U+FFFD in UTF-8, the mark that the text form has lost the original byte
  // and cannot lead back to the folder.
  EXPECT_NE(zw::path_to_text(c).find("\xEF\xBF\xBD"), std::string::npos);

  // Neither addon folder exists yet, so the writer here and the installer below must create
  // theirs, and must do so from the raw path.
  ASSERT_TRUE(zw::write_data_file(installs[0], {Json{{"id", "a1"}}}, Json::object()));
  EXPECT_TRUE(fs::is_regular_file(c / "Interface/AddOns/ZestwickData/data.lua"));
  EXPECT_TRUE(zw::verify_data_file(installs[0]));
  auto installed = zw::install_addon(installs[0].path);
  ASSERT_TRUE(installed) << installed.error();
  EXPECT_TRUE(fs::is_regular_file(c / "Interface/AddOns/Zestwick/Zestwick.toc"));
  // Nothing appeared under the name with U+FFFD in place of the byte.
  EXPECT_FALSE(fs::exists(zw::text_to_path(zw::path_to_text(prefix))));
}

TEST_F(Detection, InstalledAddonVersion) {
  fs::path root = dir / "root";
  fs::path c = client(root, "_forever_");
  set_user_roots({text(root)});
  fs::path toc = c / "Interface/AddOns/Zestwick/Zestwick.toc";
  struct Case {
    std::optional<std::string> toc;
    std::optional<std::string> version;
  } cases[] = {
      {std::nullopt, std::nullopt},
      {"## Title: Zestwick\r\n## Version: 0.17.9\r\nCore.lua\r\n", "0.17.9"},
      {"## Title: Zestwick\n", std::nullopt},
      {"## Version:\n", ""},
  };
  for (const auto& c2 : cases) {
    // Removing a file that is not there is no error, which the first round relies on.
    fs::remove(toc);
    if (c2.toc) zwtest::write_file(toc, *c2.toc);
    auto installs = zw::detect_installs();
    ASSERT_EQ(installs.size(), 1u);
    EXPECT_EQ(installs[0].addon_version, c2.version);
  }
}

TEST_F(Detection, RunningFollowsARealGameProcess) {
  fs::path root = wine() / "drive_c/Program Files (x86)/World of Warcraft";
  // A unique name keeps any other process on the machine from being taken for this game.
  const std::string exe = zwtest::unique_game_exe_name();
  // Created without files, so the executable detected below can only be the one at the path given
  // to GameProcess.
  fs::path c = client(root, "_forever_", {});
  {
    zwtest::GameProcess game(c / exe, "C:\\Program Files (x86)\\World of Warcraft\\_forever_\\" + exe);
    auto installs = zw::detect_installs();
    ASSERT_EQ(installs.size(), 1u);
    EXPECT_EQ(installs[0].executable, exe);
    EXPECT_TRUE(installs[0].running);
    EXPECT_EQ(zw::install_to_short_json(installs[0])["running"], true);
  }
  // The game object ended with the block above. Its file is still expected to be detected, so only
  // the running flag changes.
  auto installs = zw::detect_installs();
  ASSERT_EQ(installs.size(), 1u);
  EXPECT_FALSE(installs[0].running);
}

// A process list that cannot be taken never reads as "game not running".
TEST_F(Detection, FailedProcessListCountsEveryClientAsRunning) {
  fs::path c = wine() / "drive_c";
  client(c / "Program Files (x86)/World of Warcraft", "_forever_");
  client(c / "Program Files/World of Warcraft", "_classic_beta_", {"WowB.exe"});
  // A folder that does not exist makes taking the process list fail.
  zw::set_process_root_for_tests(dir / "no-proc");
  auto installs = zw::detect_installs();
  // Put back before the first assertion: a failing ASSERT leaves the test at once, and later tests
  // would then keep the broken root.
  zw::set_process_root_for_tests("/proc");
  ASSERT_TRUE(zw::list_processes());
  ASSERT_EQ(installs.size(), 2u);
  for (const auto& install : installs) EXPECT_TRUE(install.running) << install.path;
}
