/*
 * Checks that the version string the program reports for the shipped addon equals the one in the
 * addon's .toc source, and that zw::toc_version takes the first matching line's value.
 */
#include <gtest/gtest.h>

#include <regex>

#include "app/addon_payload.hpp"
#include "support/helpers.hpp"
#include "wow/toc.hpp"

TEST(ShippedAddon, VersionIsTheTocVersionLine) {
  std::string toc = zwtest::read_file(std::string(ZW_SOURCE_DIR) + "/addon/Zestwick/Zestwick.toc");
  std::smatch m;
  // The capture stops at CR or LF, so CRLF line ends do not slip into the version.
  ASSERT_TRUE(std::regex_search(toc, m, std::regex("## Version: *([^\r\n]+)")));
  EXPECT_EQ(zw::shipped_version(), m[1].str());
}

// An empty value gives an empty string; a lower-case key or a missing colon gives no version at
// all.
TEST(TocVersion, Lines) {
  struct Case {
    const char* text;
    std::optional<std::string> version;
  } cases[] = {
      {"## Title: X\n## Version: 0.18.2\n", "0.18.2"},
      {"## Version: 1.0\r\n## Version: 2.0\r\n", "1.0"},
      {"   ## Version:   3.1 beta  \n", "3.1 beta"},
      {"## Version:\n", ""},
      {"## version: 1.0\n", std::nullopt},
      {"## Version\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(zw::toc_version(c.text), c.version) << c.text;
}
