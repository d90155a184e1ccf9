// The map renderer of builds without an SVG library (the Windows build for
// now): every map fails to render, so the maps step leaves it out.
#include "sync/maps/render.hpp"

namespace zw {

Result<std::string> render_map_texture(std::string_view) {
  return fail("map not rendered: this build has no SVG renderer");
}

}  // namespace zw
