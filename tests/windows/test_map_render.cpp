// Under Wine: the Windows build's map renderer's own cases (the texture's
// frame is in tests/maps/test_render_frame.cpp, shared with Linux): pictures,
// and its fonts from the user's font folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/minisign.hpp"
#include "common/paths.hpp"
#include "maps/texture_pixels.hpp"
#include "support/helpers.hpp"
#include "support/renamed_font.hpp"
#include "sync/maps/font_database_windows.hpp"
#include "sync/maps/fonts.hpp"
#include "sync/maps/render.hpp"

namespace fs = std::filesystem;

namespace {

using zwtest::kBlue;
using zwtest::kClear;
using zwtest::kGreen;
using zwtest::kRed;
using zwtest::texture_pixel;

// A 1 x 1 opaque green PNG.
constexpr std::string_view kGreenPng =
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR4nGNg+M/wHwAEAQH/cetH5QAAAABJRU5ErkJggg==";

std::string svg(int width, int height, const std::string& body) {
  return "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='" +
         std::to_string(width) + "' height='" + std::to_string(height) + "'>" + body + "</svg>";
}

std::string render(const std::string& text) {
  auto tga = zw::render_map_texture(text);
  EXPECT_TRUE(tga) << tga.error();
  return tga ? *tga : std::string();
}

fs::path user_fonts() { return zw::text_to_path(zw::env_text("USERPROFILE")) / "AppData/Local/Microsoft/Windows/Fonts"; }

// A font file in the user's font folder, before this process's font database
// is built (each test case runs in a process of its own).
void install_user_font(const std::string& name, const std::string& bytes) {
  fs::create_directories(user_fonts());
  zwtest::write_file(user_fonts() / name, bytes);
}

std::string dejavu_sans() { return zwtest::read_file("Z:/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"); }

}  // namespace

TEST(WindowsMapRender, DataPicturesDraw) {
  std::string tga = render(svg(300, 100,
                               "<image x='200' width='100' height='100' preserveAspectRatio='none' "
                               "href='data:image/png;base64," + std::string(kGreenPng) + "'/>"));
  EXPECT_EQ(texture_pixel(tga, 853, 288), kGreen);
  EXPECT_EQ(texture_pixel(tga, 170, 288), kClear);
}

// Fonts come from the user's font folder; a family the document names is drawn
// with that font, and the generic sans-serif family with "Segoe UI".
TEST(WindowsMapRender, TextUsesTheUsersFontsAndSansSerifIsSegoeUi) {
  install_user_font("zw-test-dejavu-sans.ttf", dejavu_sans());
  install_user_font("zw-test-segoe-ui.ttf", zwtest::renamed_font(dejavu_sans(), "Segoe UI"));
  ASSERT_EQ(zw::font_family_for("DejaVu Sans"), "DejaVu Sans");
  ASSERT_EQ(zw::font_family_for("sans-serif"), "Segoe UI");
  auto text_in = [](const std::string& font) {
    return render(svg(400, 225, "<text x='10' y='120' font-size='90' font-family=\"" + font + "\">Raid 1</text>"));
  };
  const std::string empty = zw::encode_tga(zw::Canvas(1024, 1024));
  const std::string dejavu = text_in("DejaVu Sans");
  EXPECT_NE(dejavu, empty) << "the text drew nothing";
  EXPECT_EQ(text_in("sans-serif"), text_in("Segoe UI"));
  EXPECT_EQ(text_in("'Segoe UI', sans-serif"), text_in("Segoe UI"));
  EXPECT_NE(text_in("sans-serif"), empty);
}

TEST(WindowsMapRender, FamiliesTheDocumentAsksFor) {
  const std::string text =
      "<svg><text font-family=\"'DejaVu Sans', monospace\">a</text>"
      "<text style='font-size:12px;font-family:Impact ; fill:red'>b</text>"
      "<text font='bold 12px \"Comic Sans MS\"'>c</text></svg>";
  auto families = zw::requested_families(text);
  for (const char* family : {"times new roman", "dejavu sans", "courier new", "impact", "comic sans ms"}) {
    EXPECT_NE(std::find(families.begin(), families.end(), family), families.end()) << family;
  }
}

// A chain of 3000 <use> elements each drawing the one before: the renderer's
// node limit refuses it with a failure, and the next map still renders.
TEST(WindowsMapRender, LongChainOfUsesFailsCleanly) {
  std::string chain = "<defs><rect id='u0' width='10' height='10' fill='#ff0000'/>";
  for (int i = 1; i < 3000; ++i) {
    chain += "<use id='u" + std::to_string(i) + "' href='#u" + std::to_string(i - 1) + "' x='0.01'/>";
  }
  chain += "</defs><use href='#u2999'/>";
  auto tga = zw::render_map_texture(svg(100, 100, chain));
  ASSERT_FALSE(tga);
  EXPECT_TRUE(tga.error().starts_with("map could not be parsed: ")) << tga.error();
  EXPECT_EQ(texture_pixel(render(svg(100, 100, "<rect width='100' height='100' fill='#00ff00'/>")), 10, 10), kGreen);
}
