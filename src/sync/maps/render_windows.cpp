// The map renderer of the Windows build: the WebAssembly SVG renderer
// (svg_module_windows) drawing a document whose root element has been refitted
// to the texture's 1024 x 576 map area, with the fonts its text asks for.
#include <nlohmann/json.hpp>

#include "sync/maps/font_database_windows.hpp"
#include "sync/maps/render.hpp"
#include "sync/maps/svg_frame.hpp"
#include "sync/maps/svg_module_windows.hpp"

namespace zw {

struct MapDrawing::Handle {
  std::unique_ptr<SvgModule> module;
};

MapDrawing::MapDrawing(std::unique_ptr<Handle> handle, double width, double height)
    : handle_(std::move(handle)), width_(width), height_(height) {}
MapDrawing::~MapDrawing() = default;
MapDrawing::MapDrawing(MapDrawing&&) noexcept = default;

namespace {

// The renderer's options: the picture at the document's own (refitted) size,
// smooth edges, and the generic families this build names.
const std::string& render_options() {
  static const std::string options = nlohmann::json{
      {"fitTo", {{"mode", "original"}}},
      {"font",
       {{"cursiveFamily", kCursiveFamily},
        {"defaultFontFamily", kSerifFamily},
        {"fantasyFamily", kFantasyFamily},
        {"monospaceFamily", kMonospaceFamily},
        {"sansSerifFamily", kSansSerifFamily},
        {"serifFamily", kSerifFamily}}},
      {"imageRendering", 0},
      {"shapeRendering", 2},
      {"textRendering", 1},
  }.dump();
  return options;
}

}  // namespace

Result<MapDrawing> parse_map_svg(std::string_view svg) {
  auto frame = frame_svg_document(svg, kTextureSize, kMapRows, kMaxDocumentSize);
  if (!frame) return fail(frame.error());
  auto module = SvgModule::create();
  if (!module) return fail("map could not be parsed: " + module.error());
  auto parsed = (*module)->parse(frame->text, render_options(), fonts_for_document(frame->text));
  if (!parsed) return fail("map could not be parsed: " + parsed.error());
  return MapDrawing(std::make_unique<MapDrawing::Handle>(MapDrawing::Handle{std::move(*module)}), frame->width, frame->height);
}

Canvas draw_map(const MapDrawing& drawing) {
  Canvas canvas(kTextureSize, kTextureSize);
  auto pixels = drawing.handle_->module->render();
  // What the renderer cannot draw is left out; drawing never fails the map.
  if (!pixels) return canvas;
  std::size_t width = std::min<std::size_t>(pixels->width, kTextureSize);
  std::size_t height = std::min<std::size_t>(pixels->height, kMapRows);
  for (std::size_t y = 0; y < height; ++y) {
    const std::uint8_t* row = pixels->rgba.data() + y * pixels->width * 4;
    for (std::size_t x = 0; x < width; ++x) {
      const std::uint8_t* p = row + x * 4;
      canvas.at(x, y) = Canvas::argb(p[3], p[0], p[1], p[2]);
    }
  }
  return canvas;
}

}  // namespace zw
