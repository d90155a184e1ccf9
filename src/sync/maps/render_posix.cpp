// The map renderer of the Linux build: librsvg drawing through cairo.
#include "sync/maps/render.hpp"

#include <cmath>

#include <cairo.h>
#include <librsvg/rsvg.h>

#include "sync/maps/fonts.hpp"

namespace zw {

struct MapDrawing::Handle {
  explicit Handle(RsvgHandle* h) : svg(h) {}
  ~Handle() { g_object_unref(svg); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  RsvgHandle* svg;
};

MapDrawing::MapDrawing(std::unique_ptr<Handle> handle, double width, double height)
    : handle_(std::move(handle)), width_(width), height_(height) {}
MapDrawing::~MapDrawing() = default;
MapDrawing::MapDrawing(MapDrawing&&) noexcept = default;

namespace {

// The document's size in user units: its width and height when they are
// absolute lengths, else its viewBox. None when neither gives a size.
bool document_size(RsvgHandle* svg, double& width, double& height) {
  if (rsvg_handle_get_intrinsic_size_in_pixels(svg, &width, &height)) return true;
  gboolean has_width = FALSE, has_height = FALSE, has_viewbox = FALSE;
  RsvgLength w{}, h{};
  RsvgRectangle viewbox{};
  rsvg_handle_get_intrinsic_dimensions(svg, &has_width, &w, &has_height, &h, &has_viewbox, &viewbox);
  if (!has_viewbox) return false;
  width = viewbox.width;
  height = viewbox.height;
  return true;
}

bool usable(double size) { return std::isfinite(size) && size > 0 && size <= kMaxDocumentSize; }

}  // namespace

Result<MapDrawing> parse_map_svg(std::string_view svg) {
  ensure_font_database();
  GError* error = nullptr;
  // From memory and without a base file: only data: URLs may be loaded.
  RsvgHandle* handle =
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
  if (!handle) {
    std::string text = error && error->message ? error->message : "unknown error";
    if (error) g_error_free(error);
    return fail("map could not be parsed: " + text);
  }
  auto owned = std::make_unique<MapDrawing::Handle>(handle);
  double width = 0, height = 0;
  if (!document_size(handle, width, height)) return fail("map has no size");
  if (!usable(width) || !usable(height)) return fail("map size out of range");
  return MapDrawing(std::move(owned), width, height);
}

Canvas draw_map(const MapDrawing& drawing) {
  Canvas canvas(kTextureSize, kTextureSize);
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(canvas.pixels.data()), CAIRO_FORMAT_ARGB32, canvas.width, canvas.height,
      canvas.width * 4);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, kTextureSize / drawing.width(), kMapRows / drawing.height());
  const RsvgRectangle viewport{0, 0, drawing.width(), drawing.height()};
  GError* error = nullptr;
  // What the renderer cannot draw is left out; drawing never fails the map.
  if (!rsvg_handle_render_document(drawing.handle_->svg, cr, &viewport, &error) && error) g_error_free(error);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  return canvas;
}

}  // namespace zw
