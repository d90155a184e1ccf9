/*
 * Checks how the embedded page is served: request paths are decoded and matched against a table of
 * files, the content type follows from the extension, and site.js is answered with text made for
 * the build. A small table stands in for the real page.
 */
#include <gtest/gtest.h>

#include "app/page_assets.hpp"
#include "common/build_config.hpp"

namespace {

const zw::EmbeddedFile kFiles[] = {
    {"channel.js", "export function invoke() {}"},
    {"fonts/Inter Variable.woff2", "wOF2"},
    {"index.html", "<!doctype html>"},
    {"site.js", "export const siteHost = \"default.example\";"},
    {"style.css", "body{}"},
};

}  // namespace

TEST(PageAssets, RequestPathsNameEmbeddedFiles) {
  struct Case {
    const char* url_path;
    const char* bytes;  // nullptr: not found
    const char* type;
  } cases[] = {
      {"/", "<!doctype html>", "text/html"},
      {"", "<!doctype html>", "text/html"},
      {"/index.html", "<!doctype html>", "text/html"},
      {"/channel.js", "export function invoke() {}", "text/javascript"},
      {"/style.css", "body{}", "text/css"},
      {"/fonts/Inter%20Variable.woff2", "wOF2", "font/woff2"},
      {"/missing.js", nullptr, nullptr},
      {"/../index.html", nullptr, nullptr},
      {"/fonts/../index.html", nullptr, nullptr},
      {"/%2e%2e/index.html", nullptr, nullptr},
      {"/index.html%", nullptr, nullptr},
      {"/index.html%zz", nullptr, nullptr},
      {"/INDEX.HTML", nullptr, nullptr},
  };
  // Paths are percent-decoded before the lookup, so %20 finds the font with a space in its name
  // and %2e%2e is treated like "..". A broken escape such as % or %zz finds nothing, and names
  // must match in case.
  for (const auto& c : cases) {
    auto asset = zw::find_page_asset(kFiles, c.url_path);
    if (!c.bytes) {
      EXPECT_FALSE(asset) << c.url_path;
      // Skips the comparisons below, where bytes and type would be null.
      continue;
    }
    ASSERT_TRUE(asset) << c.url_path;
    EXPECT_EQ(asset->bytes, c.bytes) << c.url_path;
    EXPECT_EQ(asset->content_type, c.type) << c.url_path;
  }
}

TEST(PageAssets, ContentTypesByExtension) {
  // The extension is matched without regard to case, unlike the file names above.
  EXPECT_EQ(zw::page_content_type("logo.SVG"), "image/svg+xml");
  EXPECT_EQ(zw::page_content_type("a/b/module.mjs"), "text/javascript");
  EXPECT_EQ(zw::page_content_type("font.woff"), "font/woff");
  EXPECT_EQ(zw::page_content_type("README"), "application/octet-stream");
  // Only the last extension counts: this is a .map file, not a script, and an unknown extension
  // gets the same general type as none.
  EXPECT_EQ(zw::page_content_type("archive.js.map"), "application/octet-stream");
}

// The page names the site of the build, whatever host the folder's file
// holds, and the start-up switch and a game folder as the system's users know them.
TEST(PageAssets, SiteModuleNamesTheBuildsSiteHostStartUpSwitchAndFolderExample) {
#ifdef _WIN32
  const std::string autostart = "Start with Windows";
  const std::string folder = "D:\\\\Games\\\\World of Warcraft";  // as a JavaScript string literal
#else
  const std::string autostart = "Start at login";
  const std::string folder = "~/Games/World of Warcraft";
#endif
  auto asset = zw::find_page_asset(kFiles, "/site.js");
  ASSERT_TRUE(asset);
  // The whole text is compared, so nothing of the table's own site.js, with its default.example
  // host, may remain in the answer.
  EXPECT_EQ(asset->bytes, std::string("export const siteHost = \"") + zw::build::kSiteHost + "\";\n" +
                              "export const autostartName = \"" + autostart + "\";\n" +
                              "export const gameFolderExample = \"" + folder + "\";\n");
  EXPECT_EQ(asset->content_type, "text/javascript");
}
