#include <gtest/gtest.h>

#include "map_service.hpp"
#include "support/helpers.hpp"
#include "sync/maps/fonts.hpp"
#include "sync/maps/inline_pictures.hpp"
#include "sync/maps/render.hpp"
#include "texture_pixels.hpp"


namespace {

using zwtest::kBlue;
using zwtest::kClear;
using zwtest::kGreen;
using zwtest::kRed;
using zwtest::texture_pixel;

std::string svg(int width, int height, const std::string& body) {
  return "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='" +
         std::to_string(width) + "' height='" + std::to_string(height) + "'>" + body + "</svg>";
}

std::string render(const std::string& text) {
  auto tga = zw::render_map_texture(text);
  EXPECT_TRUE(tga) << tga.error();
  return tga ? *tga : std::string();
}


}  // namespace

// A red top-left quarter on blue lands in the top 1024 x 576 pixels, its edge
// at texture pixel (512, 288) whatever the document's aspect ratio.
TEST(RenderMap, DocumentFillsTheTopOfTheTextureStretchedToSixteenByNine) {
  struct Case {
    int width, height;
  };
  for (Case c : {Case{1920, 1080}, Case{1000, 1000}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    std::string tga = render(svg(c.width, c.height,
                                 "<rect width='100%' height='100%' fill='#0000ff'/>"
                                 "<rect width='" + std::to_string(c.width / 2) + "' height='" +
                                     std::to_string(c.height / 2) + "' fill='#ff0000'/>"));
    ASSERT_EQ(tga.size(), 4'194'322u);
    EXPECT_EQ(texture_pixel(tga, 0, 0), kRed);
    EXPECT_EQ(texture_pixel(tga, 510, 286), kRed);
    EXPECT_EQ(texture_pixel(tga, 514, 286), kBlue);
    EXPECT_EQ(texture_pixel(tga, 510, 290), kBlue);
    EXPECT_EQ(texture_pixel(tga, 1023, 575), kBlue);
    EXPECT_EQ(texture_pixel(tga, 0, 576), kClear);
    EXPECT_EQ(texture_pixel(tga, 1023, 1023), kClear);
  }
}

TEST(RenderMap, LowestRowsAreTransparentAndComeFirstInTheFile) {
  std::string tga = render(svg(1600, 900, "<rect width='100%' height='100%' fill='#ffffff'/>"));
  ASSERT_EQ(tga.size(), 4'194'322u);
  const std::string lower = tga.substr(18, 448u * 1024u * 4u);
  EXPECT_EQ(lower, std::string(lower.size(), '\0'));
  // The next row up in the file is the map's bottom row.
  EXPECT_EQ(texture_pixel(tga, 0, 575), (std::array<int, 4>{255, 255, 255, 255}));
}

TEST(RenderMap, HalfTransparentWhiteIsWrittenAtFullStrength) {
  std::string tga = render(svg(1024, 576, "<rect width='100%' height='100%' fill='#ffffff' fill-opacity='0.5'/>"));
  EXPECT_EQ(texture_pixel(tga, 300, 300), (std::array<int, 4>{255, 255, 255, 128}));
}

// Only data: pictures load: a picture in a real file and one on a listening
// HTTP server draw nothing, and the server is never asked.
TEST(RenderMap, OnlyDataPicturesAreLoaded) {
  zwtest::TempDir dir;
  zwtest::write_file(dir / "red.png", zwtest::solid_png(16, 16, 0xFF0000));
  zwtest::MapService server;
  server.set_file("/red.png", zwtest::solid_png(16, 16, 0xFF0000));
  const std::string file_url = "file://" + (dir / "red.png").string();
  std::string tga = render(svg(300, 100,
                               "<image x='0' width='100' height='100' href='" + file_url + "'/>"
                               "<image x='100' width='100' height='100' xlink:href='" + server.url() + "/red.png'/>"
                               "<image x='200' width='100' height='100' href='" +
                                   zw::picture_data_url(zwtest::solid_png(16, 16, 0x00FF00)) + "'/>"));
  EXPECT_EQ(texture_pixel(tga, 170, 288), kClear);  // the file picture
  EXPECT_EQ(texture_pixel(tga, 512, 288), kClear);  // the http picture
  EXPECT_EQ(texture_pixel(tga, 853, 288), kGreen);  // the data: picture
  EXPECT_TRUE(server.requests().empty());
}

TEST(RenderMap, UnusableDocumentsFail) {
  struct Case {
    const char* name;
    std::string text;
  };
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
    auto tga = zw::render_map_texture(c.text);
    EXPECT_FALSE(tga) << c.name;
  }
}

TEST(RenderMap, SizeFromViewBoxWhenWidthAndHeightAreMissing) {
  std::string tga = render(
      "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 200 100'>"
      "<rect width='100' height='100' fill='#ff0000'/></svg>");
  EXPECT_EQ(texture_pixel(tga, 500, 500), kRed);
  EXPECT_EQ(texture_pixel(tga, 530, 500), kClear);
}

// The generic sans-serif family draws with the font the system's fontconfig
// names for it.
TEST(RenderMap, SansSerifTextUsesTheSystemsSansSerifFont) {
  const std::string family = zw::font_family_for("sans-serif");
  ASSERT_FALSE(family.empty());
  auto text_in = [](const std::string& font) {
    return render(svg(400, 225, "<text x='10' y='120' font-size='90' font-family='" + font + "'>Raid 1</text>"));
  };
  const std::string generic = text_in("sans-serif");
  const std::string named = text_in(family);
  EXPECT_NE(generic, zw::encode_tga(zw::Canvas(1024, 1024))) << "the text drew nothing";
  EXPECT_EQ(generic, named);
}
