/*
 * Pins the texture format byte for byte and the filling of the map folder with placeholders. The
 * expected files are put together by hand from a header and pixel bytes, independently of the
 * encoder, so a change in row order, channel order or rounding shows up. The folder tests work in
 * temporary directories with entries already in the way.
 */
#include <gtest/gtest.h>

#include "support/helpers.hpp"
#include "sync/maps/placeholders.hpp"
#include "sync/maps/tga.hpp"

namespace fs = std::filesystem;

namespace {

// Sizes are stored low byte first: 1024 becomes 0, 4 and 300 becomes 44, 1. Type 2 is uncompressed
// colour at 32 bits a pixel; 0x08 declares 8 alpha bits and leaves the origin at the bottom left.
std::string header(int width, int height) {
  std::string h(18, '\0');
  h[2] = 2;
  h[12] = static_cast<char>(width & 0xFF);
  h[13] = static_cast<char>(width >> 8);
  h[14] = static_cast<char>(height & 0xFF);
  h[15] = static_cast<char>(height >> 8);
  h[16] = 32;
  h[17] = 0x08;
  return h;
}

// Takes ints so that values above 127 can be listed without a narrowing error where char is
// signed.
std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

}  // namespace

TEST(Tga, PlaceholderIsAnEmptyEightByEightTexture) {
  const std::string& placeholder = zw::placeholder_tga();
  // 18 header bytes plus 8 * 8 * 4 pixel bytes.
  ASSERT_EQ(placeholder.size(), 274u);
  EXPECT_EQ(placeholder, header(8, 8) + std::string(256, '\0'));
}

TEST(Tga, RowsBottomUpInBlueGreenRedAlphaWithoutPremultiplication) {
  zw::Canvas canvas(3, 2);
  canvas.at(0, 0) = zw::Canvas::argb(255, 10, 20, 30);    // opaque: as it is
  canvas.at(1, 0) = zw::Canvas::argb(128, 128, 128, 128);  // half-transparent white
  // 200 * 255 / 100 = 510 is cut to 255; 5 gives 12.75 + 0.5, so 13, and 10 gives 25.5 + 0.5 = 26.
  canvas.at(2, 0) = zw::Canvas::argb(100, 200, 5, 10);     // brighter than its alpha allows: clamped
  canvas.at(0, 1) = zw::Canvas::argb(0, 7, 8, 9);          // no alpha: all zero
  canvas.at(1, 1) = zw::Canvas::argb(40, 10, 0, 1);        // 10 / (40/255) + 0.5 = 64.25 -> 64; 1 -> 6.875 -> 6
  std::string tga = zw::encode_tga(canvas);
  EXPECT_EQ(tga, header(3, 2) +
                     bytes({0, 0, 0, 0, 6, 0, 64, 40, 0, 0, 0, 0}) +                  // bottom row (y = 1)
                     bytes({30, 20, 10, 255, 255, 255, 255, 128, 26, 13, 255, 100}));  // top row (y = 0)
}

TEST(Tga, SizesTakeTwoLittleEndianBytes) {
  std::string tga = zw::encode_tga(zw::Canvas(1024, 300));
  ASSERT_EQ(tga.size(), 18u + 1024u * 300u * 4u);
  EXPECT_EQ(tga.substr(0, 18), header(1024, 300));
}

TEST(MapPlaceholders, CreatesMissingSlotsAndKeepsExistingOnes) {
  zwtest::TempDir dir;
  fs::path data = dir / "Interface/AddOns/ZestwickData";
  zwtest::write_file(data / "maps/map05.tga", "a rendered map");
  fs::create_directories(data / "maps");
  // The link's target does not exist, so a check that follows links would take slot 9 for missing.
  fs::create_symlink(dir / "nowhere", data / "maps/map09.tga");  // any entry of that name counts

  ASSERT_TRUE(zw::ensure_map_placeholders(data));
  int placeholders = 0;
  for (int slot = 1; slot <= 64; ++slot) {
    fs::path file = data / "maps" / (zw::map_slot_name(slot) + ".tga");
    if (slot == 5) {
      EXPECT_EQ(zwtest::read_file(file), "a rendered map");
    } else if (slot == 9) {
      EXPECT_TRUE(fs::is_symlink(file));
      // Writing a placeholder through the link would have created this file.
      EXPECT_FALSE(fs::exists(dir / "nowhere"));
    } else {
      EXPECT_EQ(zwtest::read_file(file), zw::placeholder_tga()) << file;
      ++placeholders;
    }
  }
  // 64 slots less the drawn map and the link.
  EXPECT_EQ(placeholders, 62);
  EXPECT_EQ(zw::map_slot_name(1), "map01");
  EXPECT_EQ(zw::map_slot_name(64), "map64");
  EXPECT_FALSE(fs::exists(data / "maps/map65.tga"));
  EXPECT_FALSE(fs::exists(data / "maps/map00.tga"));
}

TEST(MapPlaceholders, FolderThatCannotBeMadeFails) {
  zwtest::TempDir dir;
  zwtest::write_file(dir / "ZestwickData/maps", "a file where the folder belongs");
  auto made = zw::ensure_map_placeholders(dir / "ZestwickData");
  ASSERT_FALSE(made);
  // rfind from position 0 tests the prefix only; the rest of the message is left open.
  EXPECT_EQ(made.error().rfind("mkdir failed: ", 0), 0u) << made.error();
}
