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
