#pragma once
// Raid-plan maps drawn into game textures: an SVG document (its pictures
// already inlined) becomes a 1024 x 1024 TGA whose top 576 rows hold the map.
#include <memory>
#include <string>
#include <string_view>

#include "common/result.hpp"
#include "sync/maps/tga.hpp"

namespace zw {

inline constexpr std::uint16_t kTextureSize = 1024;
inline constexpr std::uint16_t kMapRows = 576;  // the 16:9 map at the top of the texture
inline constexpr double kMaxDocumentSize = 16384;

// A parsed SVG document with its size in user units.
class MapDrawing {
 public:
  ~MapDrawing();
  MapDrawing(MapDrawing&&) noexcept;
  MapDrawing& operator=(MapDrawing&&) = delete;

  double width() const { return width_; }
  double height() const { return height_; }

 private:
  friend Result<MapDrawing> parse_map_svg(std::string_view svg);
  friend Canvas draw_map(const MapDrawing& drawing);
  struct Handle;
  MapDrawing(std::unique_ptr<Handle> handle, double width, double height);

  std::unique_ptr<Handle> handle_;
  double width_;
  double height_;
};

// Parses SVG text from memory with no base location, so nothing but data:
// pictures can load (no files, no network). Fails when the text is not an SVG
// document, or when its size is missing, zero or larger than 16384 units.
Result<MapDrawing> parse_map_svg(std::string_view svg);

// A fresh transparent 1024 x 1024 canvas with the document drawn into the top
// 1024 x 576 pixels, x scaled by 1024 / width and y by 576 / height.
Canvas draw_map(const MapDrawing& drawing);

// parse_map_svg, draw_map and encode_tga in one.
Result<std::string> render_map_texture(std::string_view svg);

}  // namespace zw
