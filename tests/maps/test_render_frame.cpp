// The texture's frame, on every build (the Windows one runs this under Wine):
// where the map lands, transparency, and the documents that cannot be drawn.
#include <gtest/gtest.h>

#include "sync/maps/render.hpp"
#include "texture_pixels.hpp"

namespace {

using zwtest::kBlue;
using zwtest::kClear;
using zwtest::kRed;
using zwtest::texture_pixel;

std::string svg(int width, int height, const std::string& body) {
  return "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='" +
         std::to_string(width) + "' height='" + std::to_string(height) + "'>" + body + "</svg>";
}

// EXPECT rather than ASSERT, since a function that returns a value cannot use ASSERT. After a
// failure it hands back an empty string, so callers that cut into the bytes assert the size first.
std::string render(const std::string& text) {
  auto tga = zw::render_map_texture(text);
  EXPECT_TRUE(tga) << tga.error();
  return tga ? *tga : std::string();
}

}  // namespace

// A red top-left quarter on blue lands in the top 1024 x 576 pixels, its edge
// at texture pixel (512, 288) whatever the document's aspect ratio.
TEST(RenderMap, DocumentFillsTheTopOfTheTextureStretchedToSixteenByNine) {
  // One document is already 16:9 and the other is square, so only the second shows that the aspect
  // ratio is given up.
  struct Case {
    int width, height;
  };
  for (Case c : {Case{1920, 1080}, Case{1000, 1000}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    // Half of each side scales to the same edge: 960 * 1024 / 1920 = 512 and 500 * 1024 / 1000 =
    // 512 across, 540 * 576 / 1080 = 288 down.
    std::string tga = render(svg(c.width, c.height,
                                 "<rect width='100%' height='100%' fill='#0000ff'/>"
                                 "<rect width='" + std::to_string(c.width / 2) + "' height='" +
                                     std::to_string(c.height / 2) + "' fill='#ff0000'/>"));
    // 18 header bytes plus 1024 * 1024 pixels of 4 bytes.
    ASSERT_EQ(tga.size(), 4'194'322u);
    EXPECT_EQ(texture_pixel(tga, 0, 0), kRed);
    // The samples stay about two pixels off the edge, where anti-aliasing cannot blend red with
    // blue.
    EXPECT_EQ(texture_pixel(tga, 510, 286), kRed);
    EXPECT_EQ(texture_pixel(tga, 514, 286), kBlue);
    EXPECT_EQ(texture_pixel(tga, 510, 290), kBlue);
    EXPECT_EQ(texture_pixel(tga, 1023, 575), kBlue);
    // Row 576 is the first one below the map area.
    EXPECT_EQ(texture_pixel(tga, 0, 576), kClear);
    EXPECT_EQ(texture_pixel(tga, 1023, 1023), kClear);
  }
}

TEST(RenderMap, LowestRowsAreTransparentAndComeFirstInTheFile) {
  std::string tga = render(svg(1600, 900, "<rect width='100%' height='100%' fill='#ffffff'/>"));
  ASSERT_EQ(tga.size(), 4'194'322u);
  // 1024 - 576 = 448 rows lie below the map. The file stores rows bottom-up, so they directly
  // follow the 18-byte header.
  const std::string lower = tga.substr(18, 448u * 1024u * 4u);
  EXPECT_EQ(lower, std::string(lower.size(), '\0'));
  // The next row up in the file is the map's bottom row.
  EXPECT_EQ(texture_pixel(tga, 0, 575), (std::array<int, 4>{255, 255, 255, 255}));
}

TEST(RenderMap, HalfTransparentWhiteIsWrittenAtFullStrength) {
  std::string tga = render(svg(1024, 576, "<rect width='100%' height='100%' fill='#ffffff' fill-opacity='0.5'/>"));
  // Alpha is 0.5 * 255 rounded to 128. The colour stays 255; a premultiplied texture would hold
  // 128 there as well.
  EXPECT_EQ(texture_pixel(tga, 300, 300), (std::array<int, 4>{255, 255, 255, 128}));
}

TEST(RenderMap, UnusableDocumentsFail) {
  struct Case {
    const char* name;
    std::string text;
  };
  // Sizes are refused at both ends: 0 is too small and 16385 is the first whole number above the
  // limit.
  const Case cases[] = {
      {"not XML", "this is not a drawing"},
      {"not closed", "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><rect"},
      {"empty", ""},
      {"no size at all", "<svg xmlns='http://www.w3.org/2000/svg'><rect width='5' height='5'/></svg>"},
      {"zero width", svg(0, 900, "")},
      {"zero height", svg(1600, 0, "")},
      {"wider than 16384", svg(16385, 900, "")},
      {"taller than 16384", svg(1600, 20000, "")},
      {"empty viewBox", "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 0 0'/>"},
  };
  for (const Case& c : cases) {
    // Calls the renderer directly because the render helper reports a failed drawing as a test
    // failure.
    auto tga = zw::render_map_texture(c.text);
    EXPECT_FALSE(tga) << c.name;
  }
}

TEST(RenderMap, SizeFromViewBoxWhenWidthAndHeightAreMissing) {
  std::string tga = render(
      "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 200 100'>"
      "<rect width='100' height='100' fill='#ff0000'/></svg>");
  // The rectangle covers half of the 200 units, so its right edge lands at 512, between the two
  // samples; its full height reaches row 576, well below row 500.
  EXPECT_EQ(texture_pixel(tga, 500, 500), kRed);
  EXPECT_EQ(texture_pixel(tga, 530, 500), kClear);
}
