/*
 * Checks the add-on files built into the program. One test runs a hand-made list through the
 * ordering function; the other two hold the real payload against the add-on folder in the source
 * tree and against its own table of contents. The folder test therefore needs ZW_SOURCE_DIR to
 * exist when it runs.
 */
#include <gtest/gtest.h>

#include <map>

#include "app/addon_payload.hpp"
#include "support/helpers.hpp"
#include "wow/toc.hpp"

namespace fs = std::filesystem;

TEST(AddonPayload, TocFirstThenWhatItLoadsThenTheRestFolderByFolder) {
  const zw::EmbeddedFile files[] = {
      {"Core.lua", "core"},
      {"Extra.lua", "not in the table of contents"},
      {"Media/Banner.tga", "b"},
      {"Media/Fonts/Cinzel-Bold.ttf", "f"},
      {"Media/Fonts/Cinzel-OFL.txt", "l"},
      {"Media/Zestwick.tga", "z"},
      {"Pages/Bis.lua", "bis"},
      {"Pages/Assignments.lua", "a"},
      {"Window.lua", "w"},
      {"Zestwick.toc", "## Title: Zestwick\r\n## Version: 1.0\r\n\r\n# a comment\r\nWindow.lua\r\n  Pages\\Bis.lua  \r\n"
                       "Missing.lua\r\nCore.lua\r\nWindow.lua\r\nPages/Assignments.lua\r\n"},
  };
  std::vector<std::string_view> order;
  for (const auto& file : zw::order_addon_payload(files)) order.push_back(file.path);
  // Six entries in the table of contents shrink to four: the missing file and the second
  // Window.lua drop out, and the padded backslash path matches Pages/Bis.lua. In the rest, a
  // folder's own files precede its subfolders, so Media/Zestwick.tga comes ahead of Media/Fonts.
  EXPECT_EQ(order, (std::vector<std::string_view>{"Zestwick.toc", "Window.lua", "Pages/Bis.lua", "Core.lua",
                                                  "Pages/Assignments.lua", "Extra.lua", "Media/Banner.tga",
                                                  "Media/Zestwick.tga", "Media/Fonts/Cinzel-Bold.ttf",
                                                  "Media/Fonts/Cinzel-OFL.txt"}));
}

TEST(AddonPayload, HoldsEveryFileOfTheAddonFolderExactly) {
  std::map<std::string, std::string> on_disk;
  fs::path folder = fs::path(ZW_SOURCE_DIR) / "addon/Zestwick";
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    std::string rel = fs::relative(entry.path(), folder).generic_string();
    // Leaves out dot files and whatever lies in dot folders: the search catches them below the top
    // level, rel[0] at the top.
    if (entry.is_regular_file() && rel.find("/.") == std::string::npos && rel[0] != '.') {
      on_disk[rel] = zwtest::read_file(entry.path());
    }
  }
  auto payload = zw::addon_payload();
  ASSERT_FALSE(payload.empty());
  EXPECT_EQ(payload[0].path, "Zestwick.toc");
  std::map<std::string, std::string> shipped;
  for (const auto& file : payload) shipped[std::string(file.path)] = std::string(file.bytes);
  // The map folds equal paths into one key, so a duplicate shows as a smaller size.
  EXPECT_EQ(shipped.size(), payload.size()) << "a path is listed twice";
  EXPECT_EQ(shipped, on_disk);
}

TEST(AddonPayload, ShipsEveryFileTheTableOfContentsLoads) {
  auto payload = zw::addon_payload();
  const zw::EmbeddedFile* toc = zw::find_embedded(payload, "Zestwick.toc");
  ASSERT_NE(toc, nullptr);
  for (const std::string& path : zw::toc_files(toc->bytes)) {
    EXPECT_NE(zw::find_embedded(payload, path), nullptr) << path;
  }
}
