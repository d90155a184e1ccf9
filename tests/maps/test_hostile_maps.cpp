// Hostile maps, on every build (the Windows one runs this under Wine): each
// fails with a text or draws without what it may not have.
#include <gtest/gtest.h>

#include "common/minisign.hpp"
#include "support/helpers.hpp"
#include "sync/maps/inline_pictures.hpp"
#include "sync/maps/render.hpp"
#include "texture_pixels.hpp"

namespace {

using zwtest::texture_pixel;

// A real 1 x 1 PNG.
constexpr std::string_view kPng =
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==";

// The root and the groups are open around the rect together, so nested(255) holds 256 open
// elements and nested(256) holds 257, one on each side of the limit tested below.
std::string nested(int groups) {
  std::string text = "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>";
  for (int n = 0; n < groups; ++n) text += "<g>";
  text += "<rect width='50' height='50' fill='#ff0000'/>";
  for (int n = 0; n < groups; ++n) text += "</g>";
  return text + "</svg>";
}

// The green rect fills x 300 to 400 and the body is meant for the 300 units to its left. Green on
// the right then shows that the map was drawn even when the body gave nothing.
std::string framed(const std::string& body) {
  return "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='400' "
         "height='100'><rect x='300' width='100' height='100' fill='#00ff00'/>" +
         body + "</svg>";
}

// `links` groups each drawing the one before through a <use> held
// `inner_groups` groups deep, the last drawn once.
std::string use_chain(int links, int inner_groups = 0) {
  // u0 is the red rect, and each later group reaches the one before it by reference, so drawing
  // the last enters the whole chain. The shifts of 0.001 add up to just 0.2 units over 200 links,
  // which leaves the rect practically in place.
  std::string text = "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'><defs>"
                     "<rect id='u0' width='50' height='50' fill='#ff0000'/>";
  for (int n = 1; n <= links; ++n) {
    text += "<g id='u" + std::to_string(n) + "'>";
    for (int g = 0; g < inner_groups; ++g) text += "<g>";
    text += "<use href='#u" + std::to_string(n - 1) + "' x='0.001'/>";
    for (int g = 0; g < inner_groups; ++g) text += "</g>";
    text += "</g>";
  }
  return text + "</defs><use href='#u" + std::to_string(links) + "'/></svg>";
}

// Patterns each filled with the one before, `links` deep.
std::string pattern_chain(int links) {
  // Each tile is completely covered by the pattern before it, down to the solid red p0, so the
  // final rect is plain red whatever the depth.
  std::string text = "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'><defs>"
                     "<pattern id='p0' width='10' height='10' patternUnits='userSpaceOnUse'>"
                     "<rect width='10' height='10' fill='#ff0000'/></pattern>";
  for (int n = 1; n <= links; ++n) {
    text += "<pattern id='p" + std::to_string(n) +
            "' width='10' height='10' patternUnits='userSpaceOnUse'><rect width='10' height='10' "
            "fill='url(#p" + std::to_string(n - 1) + ")'/></pattern>";
  }
  return text + "</defs><rect width='50' height='50' fill='url(#p" + std::to_string(links) + ")'/></svg>";
}

}  // namespace

TEST(HostileMaps, FailWithTheirTexts) {
  struct Case {
    const char* name;
    std::string text;
    std::string failure;  // the text, or its start
  };
  // The use and pattern chains are shallow as XML: with 100 inner groups an element sits little
  // more than 100 deep, well under the nesting limit. What fails them is depth through references:
  // 6 links of 102 elements each (the group, its 100 inner groups and the use) put 612 inside one
  // another.
  const Case cases[] = {
      {"a huge canvas", "<svg xmlns='http://www.w3.org/2000/svg' width='1000000' height='1000000'/>",
       "map size out of range"},
      {"a huge viewBox", "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 1e9 1e9'/>", "map size out of range"},
      {"nesting deeper than 256 elements", nested(256), "map could not be parsed: "},
      {"nesting far deeper", nested(20000), "map could not be parsed: "},
      // Drawing each link enters the one before: the renderer's stack runs out.
      {"a chain of 3000 uses", use_chain(3000), "map could not be parsed: references nested too deeply"},
      {"a short chain of uses each 100 groups deep", use_chain(6, 100),
       "map could not be parsed: references nested too deeply"},
      {"a chain of 3000 patterns", pattern_chain(3000), "map could not be parsed: references nested too deeply"},
  };
  for (const Case& c : cases) {
    auto tga = zw::render_map_texture(c.text);
    // Must stop the test here, since error() below may be read only when there is no texture.
    ASSERT_FALSE(tga) << c.name;
    // Compares the start only, because the texts ending in a colon are followed by details of the
    // parse failure.
    EXPECT_TRUE(tga.error().starts_with(c.failure)) << c.name << ": " << tga.error();
  }
}

TEST(HostileMaps, ReferencesAsDeepAsAllowedStillDraw) {
  // The passing side of the reference limit. 200 links of a group and a use make 400 elements
  // inside one another, and 4 links of 102 make 408, against the 612 that are refused above.
  for (const std::string& text : {use_chain(200), use_chain(4, 100), pattern_chain(100)}) {
    auto tga = zw::render_map_texture(text);
    ASSERT_TRUE(tga) << tga.error();
    EXPECT_EQ(texture_pixel(*tga, 100, 100), zwtest::kRed);
  }
}

// A reference cycle is the renderer's to refuse; the depth check neither
// loops on it nor counts it as deep.
TEST(HostileMaps, ReferenceCycleEndsWithoutHanging) {
  auto tga = zw::render_map_texture(
      "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'><rect width='50' height='50' "
      "fill='#ff0000'/><g id='a'><use href='#b'/></g><g id='b'><use href='#a'/></g></svg>");
  // Either outcome is accepted, a refusal or a texture. If there is a texture, the rect in front
  // of the cycle must still be in it.
  if (tga) {
    EXPECT_EQ(texture_pixel(*tga, 100, 100), zwtest::kRed);
  }
}

TEST(HostileMaps, NestingAsDeepAsAllowedStillDraws) {
  // One group fewer than the smallest nesting that fails above.
  auto tga = zw::render_map_texture(nested(255));
  ASSERT_TRUE(tga) << tga.error();
  EXPECT_EQ(texture_pixel(*tga, 100, 100), zwtest::kRed);
  // The rect covers only the left half of the drawing, so a point this far right must stay
  // transparent.
  EXPECT_EQ(texture_pixel(*tga, 800, 100), zwtest::kClear);
}

// Pictures that are not pictures, and references to anything but data:, draw
// nothing; the rest of the map still draws.
TEST(HostileMaps, BadAndExternalPicturesDrawNothing) {
  zwtest::TempDir dir;
  // The picture and the SVG really exist on disk. If the renderer followed a file reference it
  // would find something to draw, so an empty area shows that the reference was refused and not
  // merely broken.
  zwtest::write_file(dir / "red.png", zw::decode_base64(kPng).value());
  zwtest::write_file(dir / "other.svg",
                     "<svg xmlns='http://www.w3.org/2000/svg'><rect id='r' width='100' height='100' fill='red'/></svg>");
  struct Case {
    const char* name;
    std::string element;
  };
  const Case cases[] = {
      {"a PNG that is not one",
       "<image width='300' height='100' href='data:image/png;base64,iVBORw0KGgoAAAAAAAAAAAAAAAAAAAAA'/>"},
      {"text posing as a JPEG", "<image width='300' height='100' href='" +
                                    zw::picture_data_url(std::string("not a picture at all")) + "'/>"},
      {"a data: URL that is not base64", "<image width='300' height='100' href='data:image/png;base64,%%%%'/>"},
      {"an http picture", "<image width='300' height='100' xlink:href='http://127.0.0.1:9/red.png'/>"},
      {"a file picture", "<image width='300' height='100' href='file://" + (dir / "red.png").generic_string() + "'/>"},
      {"a relative picture", "<image width='300' height='100' href='red.png'/>"},
      {"a use of another file", "<use href='file://" + (dir / "other.svg").generic_string() + "#r'/>"},
  };
  for (const Case& c : cases) {
    auto tga = zw::render_map_texture(framed(c.element));
    // A bad picture is not an error for the map: rendering has to succeed, and only the element
    // itself goes missing.
    ASSERT_TRUE(tga) << c.name << ": " << tga.error();
    // The first point lies in the area the element would have covered, the second in the green
    // rect beside it.
    EXPECT_EQ(texture_pixel(*tga, 100, 288), zwtest::kClear) << c.name;
    EXPECT_EQ(texture_pixel(*tga, 900, 288), zwtest::kGreen) << c.name;
  }
}
