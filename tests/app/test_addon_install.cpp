/*
 * Exercises the addon installer, the version comparison and the update run across detected game
 * clients, on real files in temporary folders. The installer tests plant files, links or obstacles
 * in a client folder, call install_addon and compare the resulting tree, file contents and
 * message. The update tests point the environment variables used for detection into a temporary
 * Wine prefix, place clients there and go through update_addons or run_command. Preferences
 * outlive a single call, so they are reset before and after each update test.
 */
#include <gtest/gtest.h>

#include <map>
#include <regex>

#include <sys/stat.h>

#include "app/addon_install.hpp"
#include "app/addon_payload.hpp"
#include "app/addon_versions.hpp"
#include "app/commands.hpp"
#include "app/prefs.hpp"
#include "support/helpers.hpp"
#include "sync/maps/tga.hpp"
#include "sync/state.hpp"

namespace fs = std::filesystem;
using zw::Json;

namespace {

// Compared byte for byte with what a first install writes, so a change to the installer's text has
// to be made here too. Once a sync has filled data.lua, a later install must not bring this text
// back.
const std::string kInitialDataLua =
    "-- Written by the Zestwick Companion app. Reload the UI to apply.\n"
    "ZestwickData = {\n"
    "  receivedAt = 0,\n"
    "  items = {},\n"
    "}\n";

// Unlike data.lua, this file is written again by each install, so an outdated copy in the client
// is brought back to exactly this text.
const std::string kDataToc =
    "## Interface: 16001\n"
    "## Title: Zestwick Data\n"
    "## Notes: Assignments and loot catalog delivered by the Zestwick Companion app\n"
    "## Author: Zestwick\n"
    "## DefaultState: Enabled\n"
    "data.lua\n";

// Every entry below `folder` (links not followed): files and links with their
// content or target, folders as "/".
std::map<std::string, std::string> tree(const fs::path& folder) {
  // With the error_code overloads a missing folder gives an empty map instead of an exception, and
  // an error on the way ends the walk with the entries found so far.
  std::map<std::string, std::string> entries;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    std::string rel = it->path().lexically_relative(folder).generic_string();
    // Links have to be tested first: is_directory follows them, so a link to a folder would
    // otherwise be recorded as "/" and its target lost.
    if (it->is_symlink()) {
      entries[rel] = "-> " + fs::read_symlink(it->path()).string();
    } else if (it->is_directory()) {
      entries[rel] = "/";
    } else {
      entries[rel] = zwtest::read_file(it->path());
    }
  }
  return entries;
}

class AddonInstall : public ::testing::Test {
 protected:
  // Members are initialised in the order they are declared, so dir must stay above the paths built
  // from it, and client above addon and data.
  zwtest::TempDir dir;
  fs::path client = dir / "World of Warcraft/_forever_";
  fs::path addon = client / "Interface/AddOns/Zestwick";
  fs::path data = client / "Interface/AddOns/ZestwickData";

  // Only the client folder itself is made; Interface and AddOns below it are left for the
  // installer to create.
  void SetUp() override { fs::create_directories(client); }

  std::string installed_message(const std::string& version) const {
    return "Addon " + version + " installed to " + addon.string();
  }

  // Describes the data addon after a first install. It doesn't hold once a sync has replaced
  // data.lua or a map slot.
  void expect_data_addon_skeleton() const {
    EXPECT_EQ(zwtest::read_file(data / "data.lua"), kInitialDataLua);
    EXPECT_EQ(zwtest::read_file(data / "ZestwickData.toc"), kDataToc);
    for (int slot = 1; slot <= 64; ++slot) {
      char name[16];
      // Slots are padded to two digits, so slot 5 is map05.tga and slot 64 is map64.tga.
      std::snprintf(name, sizeof name, "map%02d.tga", slot);
      EXPECT_EQ(zwtest::read_file(data / "maps" / name), zw::placeholder_tga()) << name;
    }
    // The exact total of 67 also catches extra entries, such as a temporary file that was not
    // renamed.
    EXPECT_EQ(tree(data).size(), 2u + 1u + 64u);  // data.lua, the toc, maps/ and its slots
  }
};

}  // namespace

// The planted files mark the limits of the cleanup. Lua files missing from the payload go, at
// whatever depth and also with the extension in capitals, while other file types stay. Links stay
// as links even when named like a Lua file, and the cleanup doesn't descend into a linked folder.
TEST_F(AddonInstall, OverAnOlderAddonRemovesOnlyStaleLuaFiles) {
  zwtest::write_file(addon / "Zestwick.toc", "## Version: 0.17.9\n");
  zwtest::write_file(addon / "Retired.lua", "old");
  zwtest::write_file(addon / "Pages/RETIRED.LUA", "old");
  zwtest::write_file(addon / "Old/Deep/Gone.lua", "old");
  zwtest::write_file(addon / "Notes.txt", "kept");
  zwtest::write_file(addon / "Media/Old.tga", "kept");
  zwtest::write_file(dir / "elsewhere/keep.lua", "never touched");
  zwtest::write_file(dir / "elsewhere/folder/inner.lua", "never touched");
  fs::create_symlink(dir / "elsewhere/keep.lua", addon / "Linked.lua");
  fs::create_directory_symlink(dir / "elsewhere/folder", addon / "LinkedFolder");

  auto installed = zw::install_addon(client.string());
  ASSERT_TRUE(installed) << installed.error();
  EXPECT_EQ(*installed, installed_message(zw::shipped_version()));

  std::map<std::string, std::string> expected;
  // Starting from the whole payload makes the comparison work both ways: a payload file that was
  // not written fails it, and so does a stale file that survived.
  for (const auto& file : zw::addon_payload()) expected[std::string(file.path)] = std::string(file.bytes);
  expected["Notes.txt"] = "kept";
  expected["Media/Old.tga"] = "kept";
  expected["Linked.lua"] = "-> " + (dir / "elsewhere/keep.lua").string();
  expected["LinkedFolder"] = "-> " + (dir / "elsewhere/folder").string();
  std::map<std::string, std::string> files;
  for (const auto& [path, content] : tree(addon)) {
    // Folders are left out, so the test doesn't settle whether the emptied Old/Deep remains.
    if (content != "/") files[path] = content;
  }
  EXPECT_EQ(files, expected);
  EXPECT_EQ(zwtest::read_file(dir / "elsewhere/folder/inner.lua"), "never touched");
  expect_data_addon_skeleton();
}

// A Lua file the installed table of contents loads but the payload lacks is
// stale only when the installed addon is not newer than the payload.
TEST_F(AddonInstall, KeepsTheLuaFilesANewerInstalledAddonLoads) {
  struct Case {
    std::string installed_version;
    bool kept;
  };
  // An equal version counts as not newer, and so does a table of contents without a version line.
  // Of the four cases only 9.0 protects the listed files.
  const Case cases[] = {{"0.17.9", false}, {zw::shipped_version(), false}, {"9.0", true}, {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("installed version '" + c.installed_version + "'");
    // Each case starts without the addon folder, so files kept by the case before can't affect it.
    fs::remove_all(addon);
    std::string toc = c.installed_version.empty() ? "" : "## Version: " + c.installed_version + "\r\n";
    // The entries carry Windows line ends, surrounding blanks and a backslash. They must still
    // match Future.lua and Pages/Future.lua on disk, or the 9.0 case would lose its files.
    zwtest::write_file(addon / "Zestwick.toc", toc + "Core.lua\r\nFuture.lua\r\n  Pages\\Future.lua  \r\n");
    zwtest::write_file(addon / "Future.lua", "newer");
    zwtest::write_file(addon / "Pages/Future.lua", "newer");
    zwtest::write_file(addon / "Unlisted.lua", "old");

    auto installed = zw::install_addon(client.string());
    ASSERT_TRUE(installed) << installed.error();
    EXPECT_EQ(fs::exists(addon / "Future.lua"), c.kept);
    EXPECT_EQ(fs::exists(addon / "Pages/Future.lua"), c.kept);
    // A newer version shields just the files its table of contents lists, so this one goes in all
    // four cases.
    EXPECT_FALSE(fs::exists(addon / "Unlisted.lua"));
    // The payload is written even over the newer 9.0. install_addon doesn't refuse to go back a
    // version; leaving newer addons alone is up to update_addons.
    for (const auto& file : zw::addon_payload()) {
      EXPECT_EQ(zwtest::read_file(addon / std::string(file.path)), file.bytes) << file.path;
    }
  }
}

TEST_F(AddonInstall, AnyPayloadIsWrittenWithItsFolders) {
  // The version in the message comes from the payload's own table of contents, 9.9.9 here, and not
  // from the shipped addon.
  const zw::EmbeddedFile payload[] = {
      {"Zestwick.toc", "## Title: Zestwick\n## Version: 9.9.9\nCore.lua\nPages\\Sub.lua\n"},
      {"Core.lua", "core"},
      {"Pages/Sub.lua", "new sub page"},
      {"Media/Fonts/Font.ttf", "font"},
  };
  zwtest::write_file(addon / "Pages/Sub.lua", "old sub page");
  zwtest::write_file(addon / "Pages/Gone.lua", "old");
  zwtest::write_file(addon / "Media/Fonts/stray.Lua", "old");
  auto installed = zw::install_addon(client.string(), payload);
  ASSERT_TRUE(installed) << installed.error();
  EXPECT_EQ(*installed, installed_message("9.9.9"));
  // Here the folders are compared as well, so the tree must hold these seven entries and nothing
  // else: no Gone.lua, no stray.Lua and no temporary file.
  EXPECT_EQ(tree(addon), (std::map<std::string, std::string>{{"Zestwick.toc", std::string(payload[0].bytes)},
                                                             {"Core.lua", "core"},
                                                             {"Pages", "/"},
                                                             {"Pages/Sub.lua", "new sub page"},
                                                             {"Media", "/"},
                                                             {"Media/Fonts", "/"},
                                                             {"Media/Fonts/Font.ttf", "font"}}));

  // A table of contents without a version line reads back as "?".
  const zw::EmbeddedFile unversioned[] = {{"Zestwick.toc", "## Title: Zestwick\n"}};
  EXPECT_EQ(zw::install_addon(client.string(), unversioned), installed_message("?"));
}

// A linked addon folder ends the install early but as a success: the caller gets a message instead
// of an error. Neither the link's target nor the client changes, and the data addon is not created
// either.
TEST_F(AddonInstall, LinkedAddonFolderIsLeftAlone) {
  zwtest::write_file(dir / "checkout/Zestwick.toc", "## Version: 0.1-dev\n");
  zwtest::write_file(dir / "checkout/Scratch.lua", "work in progress");
  fs::create_directories(addon.parent_path());
  fs::create_directory_symlink(dir / "checkout", addon);
  auto before = tree(dir / "checkout");

  auto installed = zw::install_addon(client.string());
  ASSERT_TRUE(installed) << installed.error();
  EXPECT_EQ(*installed, "Skipped: " + addon.string() + " is a link (development checkout), left untouched");
  EXPECT_EQ(tree(dir / "checkout"), before);
  EXPECT_FALSE(fs::exists(data));
}

TEST_F(AddonInstall, LinksHigherUpThePathAreNormal) {
  // Like Wine's drive links: the AddOns folder itself lives elsewhere.
  fs::create_directories(dir / "real/AddOns");
  fs::create_directories(client / "Interface");
  // Only a link at the Zestwick folder itself causes a skip. This one sits a level higher, so the
  // install follows it and both addons land in the real folder.
  fs::create_directory_symlink(dir / "real/AddOns", client / "Interface/AddOns");
  auto installed = zw::install_addon(client.string());
  ASSERT_TRUE(installed) << installed.error();
  EXPECT_EQ(*installed, installed_message(zw::shipped_version()));
  EXPECT_EQ(zwtest::read_file(dir / "real/AddOns/Zestwick/Zestwick.toc"),
            std::string(zw::addon_payload()[0].bytes));
  EXPECT_EQ(zwtest::read_file(dir / "real/AddOns/ZestwickData/data.lua"), kInitialDataLua);
}

// A file is first written under its name plus ".tmp". Simply opening that name would follow the
// planted link and overwrite outside.txt, so the link has to be out of the way before the bytes
// are written.
TEST_F(AddonInstall, LinksPlantedAtTemporaryNamesAreNotWrittenThrough) {
  zwtest::write_file(dir / "outside.txt", "keep");
  fs::create_directories(addon);
  fs::create_directories(data);
  fs::create_symlink(dir / "outside.txt", addon / "Zestwick.toc.tmp");
  fs::create_symlink(dir / "outside.txt", data / "ZestwickData.toc.tmp");
  auto installed = zw::install_addon(client.string());
  ASSERT_TRUE(installed) << installed.error();
  EXPECT_EQ(zwtest::read_file(dir / "outside.txt"), "keep");
  EXPECT_EQ(zwtest::read_file(addon / "Zestwick.toc"), std::string(zw::addon_payload()[0].bytes));
  EXPECT_EQ(zwtest::read_file(data / "ZestwickData.toc"), kDataToc);
}

// A file is replaced by a new one renamed over it, never written through: a
// link or a hard link standing where an addon file goes is replaced, and what
// it led to stays as it was.
TEST_F(AddonInstall, FilesAreReplacedNotWrittenThrough) {
  ASSERT_TRUE(zw::install_addon(client.string()));
  zwtest::write_file(dir / "linked.txt", "keep linked");
  zwtest::write_file(dir / "hard.txt", "keep hard");
  fs::remove(addon / "Zestwick.toc");
  fs::create_symlink(dir / "linked.txt", addon / "Zestwick.toc");
  fs::remove(data / "ZestwickData.toc");
  // A hard link shares its content with hard.txt, so writing in place would change both names. It
  // also isn't a symbolic link, so a check for links alone would not notice it.
  fs::create_hard_link(dir / "hard.txt", data / "ZestwickData.toc");
  const fs::path plain = addon / "Core.lua";
  ASSERT_TRUE(fs::exists(plain));
  zwtest::write_file(plain, "-- an older file");
  const auto inode_of = [](const fs::path& p) {
    struct stat st{};
    // lstat looks at the entry itself and not at a link's target; 0 stands for a file that can't
    // be examined.
    return ::lstat(p.c_str(), &st) == 0 ? st.st_ino : 0;
  };
  const auto plain_inode = inode_of(plain);

  ASSERT_TRUE(zw::install_addon(client.string()));
  EXPECT_EQ(zwtest::read_file(dir / "linked.txt"), "keep linked");
  EXPECT_EQ(zwtest::read_file(dir / "hard.txt"), "keep hard");
  // The count drops from two to one because the rename gave the toc's name to another file,
  // leaving hard.txt as the sole name of the old one.
  EXPECT_EQ(fs::hard_link_count(dir / "hard.txt"), 1u);
  EXPECT_FALSE(fs::is_symlink(addon / "Zestwick.toc"));
  EXPECT_EQ(zwtest::read_file(addon / "Zestwick.toc"), std::string(zw::addon_payload()[0].bytes));
  EXPECT_EQ(zwtest::read_file(data / "ZestwickData.toc"), kDataToc);
  // The new file is complete under its temporary name while the old one still exists, so the two
  // can't have the same inode number.
  EXPECT_NE(inode_of(plain), plain_inode);  // a new file took the name
  EXPECT_NE(zwtest::read_file(plain), "-- an older file");
}

// After the first install, data.lua and the map slots belong to the sync, and the installer only
// fills gaps. The rendered map05.tga survives, while the deleted map07.tga comes back as the
// placeholder.
TEST_F(AddonInstall, SecondInstallKeepsSyncedDataAndRewritesTheDataToc) {
  ASSERT_TRUE(zw::install_addon(client.string()));
  zwtest::write_file(data / "data.lua", "ZestwickData = { receivedAt = 1700000000, items = { { id = 'a' } } }\n");
  zwtest::write_file(data / "ZestwickData.toc", "## Interface: 1\n");
  zwtest::write_file(data / "maps/map05.tga", "a rendered map");
  fs::remove(data / "maps/map07.tga");

  ASSERT_TRUE(zw::install_addon(client.string()));
  EXPECT_EQ(zwtest::read_file(data / "data.lua"),
            "ZestwickData = { receivedAt = 1700000000, items = { { id = 'a' } } }\n");
  EXPECT_EQ(zwtest::read_file(data / "ZestwickData.toc"), kDataToc);
  EXPECT_EQ(zwtest::read_file(data / "maps/map05.tga"), "a rendered map");
  EXPECT_EQ(zwtest::read_file(data / "maps/map07.tga"), zw::placeholder_tga());
}

TEST_F(AddonInstall, FailuresNameTheStepAndWriteNothingOutside) {
  zwtest::write_file(dir / "file.txt", "x");
  // Each case blocks a different step, and the message must name that step, the system's reason
  // and the path concerned. The empty path has its own case because it would otherwise turn into a
  // relative Interface/AddOns in the working directory.
  struct Case {
    std::string path;
    std::function<void()> prepare;
    std::string error;
  } cases[] = {
      {"", [] {}, "mkdir failed: No such file or directory (no client folder given)"},
      {(dir / "missing").string(), [] {},
       "mkdir failed: No such file or directory (" + (dir / "missing/Interface").string() + ")"},
      {(dir / "file.txt").string(), [] {},
       "mkdir failed: Not a directory (" + (dir / "file.txt/Interface").string() + ")"},
      {client.string(), [&] { zwtest::write_file(addon, "a file"); }, "mkdir failed: File exists (" + addon.string() + ")"},
      {client.string(), [&] { fs::create_directories(addon / "Zestwick.toc"); },
       "write failed: Is a directory (" + (addon / "Zestwick.toc").string() + ")"},
      {client.string(), [&] { zwtest::write_file(data, "a file"); }, "mkdir failed: File exists (" + data.string() + ")"},
  };
  for (auto& c : cases) {
    // Clears the obstacle of the case before; prepare must run after this, since it plants its own
    // obstacle inside Interface.
    fs::remove_all(client / "Interface");
    c.prepare();
    auto installed = zw::install_addon(c.path);
    ASSERT_FALSE(installed) << c.path;
    EXPECT_EQ(installed.error(), c.error) << c.path;
  }
  // The installer creates folders from Interface downwards, never the client folder, so a mistyped
  // path fails instead of growing a new tree.
  EXPECT_FALSE(fs::exists(dir / "missing"));
  EXPECT_FALSE(fs::exists("Interface/AddOns"));
  // No temporary file is left behind by the failed write.
  EXPECT_FALSE(fs::exists(addon / "Zestwick.toc.tmp"));
}

TEST_F(AddonInstall, PayloadPathsNeverLeaveTheAddonFolder) {
  // The refused forms are a parent step at the start or end, an absolute path, an empty part, a
  // "." part, a backslash and an empty name.
  for (std::string_view bad : {"../Escape.lua", "/tmp/Absolute.lua", "Pages//Double.lua", "Pages/./Dot.lua",
                               "Pages\\Back.lua", "Pages/..", ""}) {
    const zw::EmbeddedFile payload[] = {{"Zestwick.toc", "## Version: 1.0\n"}, {bad, "x"}};
    auto installed = zw::install_addon(client.string(), payload);
    ASSERT_FALSE(installed) << bad;
    EXPECT_EQ(installed.error(), "write failed: unsafe file path " + std::string(bad));
    // The first payload entry is valid, yet not even Interface exists afterwards: all paths have
    // to be checked before the first write.
    EXPECT_FALSE(fs::exists(client / "Interface")) << bad;
  }
}

TEST(AddonVersions, ComparePartByPart) {
  struct Case {
    const char* a;
    const char* b;
    // True only when a is strictly older than b, so equal versions give false in both orders.
    bool older;
  } cases[] = {
      {"0.17.9", "0.18.2", true},   {"0.9.1", "0.18.0", true},     {"0.18", "0.18.0", false},
      {"0.18.0", "0.18", false},    {"0.18.2", "0.18.2", false},   {"1.0", "0.18.2", false},
      {" 0.18.1 ", "0.18.2", true}, {"0. 18 .3", "0.18.2", false}, {"+0.+19", "0.18.2", false},
      {"0.18.x", "0.18.1", true},   {"", "0.0.1", true},           {"", "0.0.0", false},
      {"0..5", "0.1", true},        {"-1.0", "0.1", true},         {"0.18.2-beta", "0.18.2", true},
      {"18446744073709551616", "1", true},  // overflow counts as 0
      {"18446744073709551615", "1", false},
      {"0.18.2.1", "0.18.2", false},
  };
  // Missing parts count as 0, which makes 0.18 equal to 0.18.0. Blanks around a part and a leading
  // plus are accepted, but a part that isn't wholly a number counts as 0: 0.18.2-beta is read as
  // 0.18.0 and so is older than 0.18.2.
  for (const auto& c : cases) EXPECT_EQ(zw::version_is_older(c.a, c.b), c.older) << c.a << " vs " << c.b;
}

namespace {

// AppContext needs an event sink, and these tests look only at the results of commands, so events
// are dropped.
struct NoEvents final : zw::EventSink {
  void emit(std::string_view, const Json&) override {}
};

// Clients inside a Wine prefix of their own, found by detection.
class UpdateAddons : public ::testing::Test {
 protected:
  zwtest::TempDir dir;
  // These initialisers read dir, so it has to stay declared above them. Pointing the variables
  // into it keeps detection away from the home folder and Wine prefix of whoever runs the tests.
  zwtest::EnvScope home_env{"HOME", (dir / "home").string()};
  zwtest::EnvScope prefix_env{"WINEPREFIX", (dir / "prefix").string()};
  zwtest::EnvScope appdata_env{"APPDATA", (dir / "appdata").string()};
  fs::path drive_c = dir / "prefix/drive_c";

  // A root or a switched-off autoInstallAddon set by one test would otherwise change which clients
  // the next one updates.
  void SetUp() override { zw::prefs_reset_for_tests(); }
  void TearDown() override { zw::prefs_reset_for_tests(); }

  // A client in the root `root` (below drive_c), with an addon of `version` when given.
  fs::path client(const std::string& root, const std::string& flavor, std::optional<std::string> version) {
    fs::path folder = drive_c / root / flavor;
    // Each client made for these tests gets a Wow.exe, here just the two letters that open a
    // Windows program.
    zwtest::write_file(folder / "Wow.exe", "MZ");
    // Without a version not even Interface is created, which lets a test tell later whether the
    // client was touched.
    if (version) zwtest::write_file(folder / "Interface/AddOns/Zestwick/Zestwick.toc", "## Version: " + *version + "\n");
    return folder;
  }

  // The line update_addons reports for a client: its flavor folder, then the message install_addon
  // gives for it.
  static std::string installed(const fs::path& folder, const std::string& flavor) {
    return flavor + ": Addon " + zw::shipped_version() + " installed to " +
           (folder / "Interface/AddOns/Zestwick").string();
  }
};

}  // namespace

TEST_F(UpdateAddons, InstallsWhereMissingOrOlder) {
  fs::path fresh = client("Program Files (x86)/World of Warcraft", "_forever_", std::nullopt);
  fs::path old = client("Program Files (x86)/World of Warcraft", "_classic_beta_", "0.17.9");
  client("Program Files/World of Warcraft", "_forever_", zw::shipped_version());
  zwtest::write_file(dir / "newer/_forever_/Wow.exe", "MZ");
  zwtest::write_file(dir / "newer/_forever_/Interface/AddOns/Zestwick/Zestwick.toc", "## Version: 999.0\n");
  // This client lies outside the Wine prefix, so it is named through the roots preference. The
  // inner braces around a single string make a JSON array with one entry.
  ASSERT_TRUE(zw::set_prefs(Json{{"roots", {(dir / "newer").string()}}}));

  // The comparison depends on order: within one root, _classic_beta_ is reported before _forever_.
  // The current client and the one at 999.0 yield no message.
  EXPECT_EQ(zw::update_addons(),
            (std::vector<std::string>{installed(old, "_classic_beta_"), installed(fresh, "_forever_")}));
  EXPECT_EQ(zwtest::read_file(dir / "newer/_forever_/Interface/AddOns/Zestwick/Zestwick.toc"), "## Version: 999.0\n");
  // Everything is current now.
  EXPECT_TRUE(zw::update_addons().empty());
}

// Turning autoInstallAddon off stops first installs but not updates: the client at 0.17.9 is
// updated, the one without an addon gets nothing and the one at 1.0 is left as it is.
TEST_F(UpdateAddons, WithoutAutoInstallOnlyOlderAddonsAreUpdated) {
  client("Program Files (x86)/World of Warcraft", "_forever_", std::nullopt);
  fs::path old = client("Program Files/World of Warcraft", "_forever_", "0.17.9");
  client("Program Files/World of Warcraft", "_classic_beta_", "1.0");
  ASSERT_TRUE(zw::set_prefs(Json{{"autoInstallAddon", false}}));

  EXPECT_EQ(zw::update_addons(), (std::vector<std::string>{installed(old, "_forever_")}));
  EXPECT_FALSE(fs::exists(drive_c / "Program Files (x86)/World of Warcraft/_forever_/Interface"));
}

TEST_F(UpdateAddons, FailuresAndLinksBecomeMessages) {
  fs::path broken = client("Program Files (x86)/World of Warcraft", "_forever_", std::nullopt);
  zwtest::write_file(broken / "Interface", "a file where the folder belongs");
  fs::path linked = client("Program Files/World of Warcraft", "_forever_", std::nullopt);
  // Version 0.1 is older than the shipped one, so the update is attempted and ends in the
  // installer's skip message.
  zwtest::write_file(dir / "checkout/Zestwick.toc", "## Version: 0.1\n");
  fs::create_directories(linked / "Interface/AddOns");
  fs::create_directory_symlink(dir / "checkout", linked / "Interface/AddOns/Zestwick");

  zw::CompanionState state;
  NoEvents events;
  zw::AppContext ctx{state, events};
  auto messages = zw::run_command(ctx, "update_addons", Json::object());
  ASSERT_TRUE(messages) << messages.error();
  // A failure in one client doesn't stop the run: the linked client after it is still handled, and
  // the command as a whole succeeds with both messages.
  EXPECT_EQ(*messages, Json::array({"_forever_: addon update failed: mkdir failed: File exists (" +
                                        (broken / "Interface").string() + ")",
                                    "_forever_: Skipped: " + (linked / "Interface/AddOns/Zestwick").string() +
                                        " is a link (development checkout), left untouched"}));
}

TEST_F(UpdateAddons, InstallCommandAndShippedVersionInStatus) {
  fs::path folder = client("Program Files/World of Warcraft", "_forever_", std::nullopt);
  zw::CompanionState state;
  NoEvents events;
  zw::AppContext ctx{state, events};
  auto message = zw::run_command(ctx, "install_addon", Json{{"installPath", folder.string()}});
  ASSERT_TRUE(message) << message.error();
  // The command names its client by path, so its message lacks the flavor; substr cuts the 11
  // characters of "_forever_: " from the expected line.
  EXPECT_EQ(*message, Json(installed(folder, "_forever_").substr(std::string("_forever_: ").size())));
  auto missing = zw::run_command(ctx, "install_addon", Json{{"installPath", (dir / "nowhere").string()}});
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "mkdir failed: No such file or directory (" + (dir / "nowhere/Interface").string() + ")");
  EXPECT_FALSE(zw::run_command(ctx, "install_addon", Json::object()));

  // The version is read from the source tree and not from shipped_version, so an embedded payload
  // that differs from the source is noticed.
  std::string toc = zwtest::read_file(std::string(ZW_SOURCE_DIR) + "/addon/Zestwick/Zestwick.toc");
  std::smatch version;
  // The group stops at a carriage return or line feed, so a file with Windows line ends doesn't
  // add a stray character to the version.
  ASSERT_TRUE(std::regex_search(toc, version, std::regex("## Version: *([^\r\n]+)")));
  auto status = zw::run_command(ctx, "get_status", Json::object());
  ASSERT_TRUE(status);
  EXPECT_EQ((*status)["addonVersion"], version[1].str());
  // The first install listed is the one client created here, which received the shipped addon
  // through the command above.
  EXPECT_EQ((*status)["installs"][0]["addonVersion"], version[1].str());
}
