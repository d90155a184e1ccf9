/*
 * Reads family names out of real, renamed and broken font bytes, through a callback that serves
 * ranges of a string held in memory.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "support/helpers.hpp"
#include "support/renamed_font.hpp"
#include "sync/maps/font_names.hpp"

namespace {

std::vector<std::string> names_in(const std::string& file) {
  return zw::font_family_names([&](std::uint64_t offset, std::uint32_t size) {
    // substr() throws when the offset is past the end, so that case gives an empty read; a range
    // that runs over the end comes back short.
    return offset >= file.size() ? std::string() : file.substr(std::size_t(offset), size);
  });
}

bool has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

TEST(FontNames, FamiliesOfAFontFile) {
  const std::string dejavu = zwtest::read_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  EXPECT_TRUE(has(names_in(dejavu), "DejaVu Sans"));
  EXPECT_TRUE(has(names_in(zwtest::renamed_font(dejavu, "Segoe UI")), "Segoe UI"));
}

TEST(FontNames, NotAFontHasNoFamilies) {
  // The last input passes its length of 12 because a plain C string would stop at the first zero
  // byte.
  const std::string dejavu = zwtest::read_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  for (const std::string& file : {std::string(), std::string("not a font at all, just text"), dejavu.substr(0, 40),
                                  std::string("ttcf\0\0\0\0\xff\xff\xff\xff", 12)}) {
    EXPECT_TRUE(names_in(file).empty());
  }
}
