/*
 * Checks the step that rewrites an SVG's root element so that the whole document fills a given
 * pixel area. The tests cover the size read from the root, the error texts, the exact rewritten
 * text, and finally the drawn result, where the original and the rewritten document go through the
 * same renderer and are compared byte by byte. The calls share the target of 1024 x 576, the map
 * area of the texture.
 */
#include <gtest/gtest.h>

#include "sync/maps/render.hpp"
#include "sync/maps/svg_frame.hpp"

namespace {

// The rectangle is the element at level groups + 2, counting the root and itself. With 255 groups
// that is level 257, which is accepted; with 256 it is level 258, which is refused.
std::string nested(int groups) {
  std::string text = "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>";
  for (int n = 0; n < groups; ++n) text += "<g>";
  text += "<rect width='50' height='50' fill='red'/>";
  for (int n = 0; n < groups; ++n) text += "</g>";
  return text + "</svg>";
}

}  // namespace

TEST(SvgFrame, DocumentSizeInUserUnits) {
  struct Case {
    const char* name;
    std::string root;
    double width, height;
  };
  // Lengths convert at 96 units to the inch: 2in is 192, and 25.4mm is one inch, so 96. A viewBox
  // gives its third and fourth numbers as the size, and is used whole when either width or height
  // is unusable: the lone width of 500 is ignored in favour of 80.
  const Case cases[] = {
      {"pixels", "width='1920' height='1080'", 1920, 1080},
      {"px and spaces", "width=' 640px ' height=\"360px\"", 640, 360},
      {"inches and millimetres", "width='2in' height='25.4mm'", 192, 96},
      {"viewBox without width and height", "viewBox='0 0 200 100'", 200, 100},
      {"viewBox with commas", "viewBox='10,10,300,150'", 300, 150},
      {"a percentage falls back to the viewBox", "width='100%' height='100%' viewBox='0 0 80 40'", 80, 40},
      {"only a width falls back to the viewBox", "width='500' viewBox='0 0 80 40'", 80, 40},
  };
  for (const Case& c : cases) {
    auto frame = zw::frame_svg_document("<svg xmlns='http://www.w3.org/2000/svg' " + c.root + "/>", 1024, 576,
                                        zw::kMaxDocumentSize);
    ASSERT_TRUE(frame) << c.name << ": " << frame.error();
    EXPECT_DOUBLE_EQ(frame->width, c.width) << c.name;
    EXPECT_DOUBLE_EQ(frame->height, c.height) << c.name;
  }
}

TEST(SvgFrame, FailuresUseTheLinuxRenderersTexts) {
  struct Case {
    const char* name;
    std::string text;
    std::string failure;  // the text, or its start for parse failures
  };
  // "No size" and "out of range" are separate failures: an empty viewBox counts as giving no size,
  // whereas an explicit width of 0 is a size that is out of range.
  const Case cases[] = {
      {"no size", "<svg xmlns='http://www.w3.org/2000/svg'/>", "map has no size"},
      {"empty viewBox", "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 0 0'/>", "map has no size"},
      {"zero width", "<svg xmlns='http://www.w3.org/2000/svg' width='0' height='5'/>", "map size out of range"},
      {"huge canvas", "<svg xmlns='http://www.w3.org/2000/svg' width='100000' height='100000'/>",
       "map size out of range"},
      {"not XML", "this is not a drawing", "map could not be parsed: "},
      {"empty", "", "map could not be parsed: "},
      {"not svg", "<html width='10' height='10'/>", "map could not be parsed: "},
      {"unclosed root tag", "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'", "map could not be parsed: "},
      {"unclosed element", "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><rect", "map could not be parsed: "},
      {"deeper than libxml2 allows", nested(256), "map could not be parsed: Excessive depth in document: 256"},
  };
  for (const Case& c : cases) {
    auto frame = zw::frame_svg_document(c.text, 1024, 576, zw::kMaxDocumentSize);
    ASSERT_FALSE(frame) << c.name;
    // Only the start is compared, as the parser's own wording follows the prefix in most parse
    // failures.
    EXPECT_TRUE(frame.error().starts_with(c.failure)) << c.name << ": " << frame.error();
  }
  // The deepest accepted nesting, one group fewer than the failing row above, pins the limit from
  // both sides.
  EXPECT_TRUE(zw::frame_svg_document(nested(255), 1024, 576, zw::kMaxDocumentSize)) << "as deep as libxml2 allows";
}

TEST(SvgFrame, RootIsRefittedAndTheRestKept) {
  // The entity declaration, and the <g> inside the comment and the CDATA section, are decoys:
  // taken for markup, they would upset the search for the root or leave elements unclosed.
  const std::string text =
      "<?xml version='1.0'?>\n<!-- plan --><!DOCTYPE svg [<!ENTITY a 'b'>]>"
      "<svg xmlns='http://www.w3.org/2000/svg' id='plan' width='200' height='100' viewBox='0 0 100 100'>"
      "<rect width='1' height='1'/><!-- <g> --><![CDATA[ <g> ]]></svg>";
  // A 100 x 100 viewBox in a 200 x 100 document is drawn at scale 1, so 200 x 100 units are
  // visible. The new viewBox spells that out, and "none" then stretches it to the target. The old
  // width, height and viewBox must go, since a repeated attribute is not well-formed XML.
  auto frame = zw::frame_svg_document(text, 1024, 576, zw::kMaxDocumentSize);
  ASSERT_TRUE(frame) << frame.error();
  // The viewBox is shown centred (xMidYMid meet): 50 units of margin each side.
  EXPECT_EQ(frame->text,
            "<?xml version='1.0'?>\n<!-- plan --><!DOCTYPE svg [<!ENTITY a 'b'>]>"
            "<svg width=\"1024\" height=\"576\" viewBox=\"-50 0 200 100\" preserveAspectRatio=\"none\" "
            "xmlns='http://www.w3.org/2000/svg' id='plan'>"
            "<rect width='1' height='1'/><!-- <g> --><![CDATA[ <g> ]]></svg>");
}

// The refitted document drawn at 1024 x 576 looks as the original drawn into
// the map area: checked with the Linux build's renderer, which draws both.
TEST(SvgFrame, RefittedDocumentDrawsLikeTheOriginal) {
  // The backdrop reaches beyond the 100 x 100 viewBox so that the margins around it are compared
  // too. In the centred 300 x 100 case x runs from -100 to 200, so the backdrop's left edge at -50
  // is also in view.
  const std::string body =
      "<rect x='-50' y='-50' width='400' height='400' fill='#204060'/>"
      "<circle cx='50' cy='50' r='40' fill='#ff0000'/><rect x='10' y='60' width='80' height='20' fill='#00ff00'/>";
  // Covers no viewBox, a default fit, a cropping fit, a tall document aligned to one corner, a
  // plain stretch, and a size taken from the viewBox alone.
  const char* roots[] = {
      "width='1920' height='1080'",
      "width='300' height='100' viewBox='0 0 100 100'",
      "width='300' height='100' viewBox='0 0 100 100' preserveAspectRatio='xMinYMax slice'",
      "width='100' height='300' viewBox='0 0 100 100' preserveAspectRatio='xMaxYMin meet'",
      "width='300' height='100' viewBox='0 0 100 100' preserveAspectRatio='none'",
      "viewBox='0 0 160 90'",
  };
  for (const char* root : roots) {
    SCOPED_TRACE(root);
    const std::string text = std::string("<svg xmlns='http://www.w3.org/2000/svg' ") + root + ">" + body + "</svg>";
    auto original = zw::render_map_texture(text);
    auto frame = zw::frame_svg_document(text, 1024, 576, zw::kMaxDocumentSize);
    ASSERT_TRUE(original && frame);
    auto refitted = zw::render_map_texture(frame->text);
    ASSERT_TRUE(refitted);
    // Equal sizes keep the index below within both strings.
    ASSERT_EQ(original->size(), refitted->size());
    int worst = 0;
    for (std::size_t i = 18; i < original->size(); ++i) {
      // The bytes pass through uint8_t because char may be signed: 127 and 128 would otherwise
      // differ by 255 instead of 1.
      worst = std::max(worst, std::abs(int(std::uint8_t((*original)[i])) - int(std::uint8_t((*refitted)[i]))));
    }
    // Edges may land a fraction of a pixel apart (different float paths).
    EXPECT_LE(worst, 2);
  }
}
