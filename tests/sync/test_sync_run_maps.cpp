#include <cairo.h>

#include "sync/maps/placeholders.hpp"
#include "sync_run_fixture.hpp"

namespace {

using zw::Json;
using zwtest::SyncRun;
namespace fs = std::filesystem;

// {red, green, blue, alpha} of a pixel of a PNG file (alpha not premultiplied
// away: only opaque pixels are asked for their colour).
struct PngPixels {
  explicit PngPixels(const fs::path& file) : surface(cairo_image_surface_create_from_png(file.c_str())) {}
  ~PngPixels() { cairo_surface_destroy(surface); }
  bool ok() const { return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS; }
  int width() const { return cairo_image_surface_get_width(surface); }
  int height() const { return cairo_image_surface_get_height(surface); }
  std::array<int, 4> at(int x, int y) const {
    const unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    std::uint32_t p;
    std::memcpy(&p, row + x * 4, 4);
    return {int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF), int(p >> 24)};
  }
  cairo_surface_t* surface;
};

}  // namespace

// The demo client against the stand-in: the fixture plans' five maps (one in
// two sections) are drawn into the first five slots, data.lua names them, and
// a texture converted to PNG shows the map.
TEST_F(SyncRun, DemoClientGetsTheRaidPlanMaps) {
  fs::path client = client_folder();
  fs::create_directories(client);
  fs::copy(fs::path(ZW_SOURCE_DIR) / "tools/demo/_forever_", client, fs::copy_options::recursive);
  zwtest::write_file(client / "Wow.exe", "MZ");
  sign_in();

  auto r = zw::run_sync(ctx, true);
  ASSERT_TRUE(r) << r.error();
  const fs::path maps = client / "Interface/AddOns/ZestwickData/maps";
  for (int slot = 1; slot <= 64; ++slot) {
    EXPECT_EQ(fs::file_size(maps / (zw::map_slot_name(slot) + ".tga")), slot <= 5 ? 4'194'322u : 274u) << slot;
  }
  const std::string text = data_lua(client);
  EXPECT_NE(text.find(R"(},maps = {["mc-garr-pull"] = "map03",["mc-lucifron-adds"] = "map02",)"
                      R"(["mc-lucifron-pull"] = "map01",["ony-phase2"] = "map04",["ony-phase3"] = "map05"},receivedAt = )"),
            std::string::npos);
  auto lua = zwtest::run_process({"lua5.1", "-e",
                                  "dofile('" + (client / "Interface/AddOns/ZestwickData/data.lua").string() +
                                      "') assert(ZestwickData.maps['ony-phase3'] == 'map05')"});
  EXPECT_EQ(lua.exit_code, 0) << lua.err;

  // Each map asked for once, with the token; each picture once for all maps.
  std::map<std::string, int> asked;
  for (const std::string& line : request_log()) ++asked[line];
  EXPECT_EQ(asked["GET /api/companion/map 200"], 5);
  EXPECT_EQ(asked["GET /media/floor.png 200"], 1);
  EXPECT_EQ(asked["GET /media/markers/skull.png 200"], 1);

  // What the player will see: the map in the top 576 rows, nothing below.
  const fs::path png = dir / "map01.png";
  // The file keeps its rows bottom-up; the converter turns them upright by its origin flag.
  auto convert = zwtest::run_process({"convert", (maps / "map01.tga").string(), "-auto-orient", png.string()});
  ASSERT_EQ(convert.exit_code, 0) << convert.err;
  PngPixels pixels(png);
  ASSERT_TRUE(pixels.ok());
  EXPECT_EQ(pixels.width(), 1024);
  EXPECT_EQ(pixels.height(), 1024);
  EXPECT_EQ(pixels.at(512, 800)[3], 0);   // below the map
  EXPECT_EQ(pixels.at(5, 5)[3], 255);     // the map's dark background
  // Brakka, the main tank (a warrior's tan disc), at 48.5 % across and 40 % down.
  EXPECT_EQ(pixels.at(496, 230), (std::array<int, 4>{0xc7, 0x9c, 0x6e, 255}));
  // The room's orange rim crosses the vertical centre line at the top of the ellipse.
  auto rim = pixels.at(512, int((480 - 330) * 0.64));
  EXPECT_GT(rim[0], 150);
  EXPECT_LT(rim[2], 100);
  // The title's light letters somewhere in its band.
  int light = 0;
  for (int x = 30; x < 500; ++x) {
    for (int y = 35; y < 62; ++y) light += pixels.at(x, y)[0] > 200 ? 1 : 0;
  }
  EXPECT_GT(light, 200);

  // The next sync finds every map in place.
  r = zw::run_sync(ctx, true);
  ASSERT_TRUE(r) << r.error();
  asked.clear();
  for (const std::string& line : request_log()) ++asked[line];
  EXPECT_EQ(asked["GET /api/companion/map 200"], 5);
}
