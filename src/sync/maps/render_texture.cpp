// The maps step's one entry to rendering, the same on every system: each
// build brings its own parse_map_svg and draw_map (render_posix.cpp with
// librsvg, render_windows.cpp with the WebAssembly renderer).
#include "sync/maps/render.hpp"

#include "sync/maps/svg_frame.hpp"

namespace zw {

Result<std::string> render_map_texture(std::string_view svg) {
  // Refused before either renderer reads it, so both builds refuse alike.
  if (auto depth = check_svg_reference_depth(svg); !depth) return fail(depth.error());
  auto drawing = parse_map_svg(svg);
  if (!drawing) return fail(drawing.error());
  return encode_tga(draw_map(*drawing));
}

}  // namespace zw
