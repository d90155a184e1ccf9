// render-icon: renders an SVG file to a square RGBA PNG, for the program's
// icons at build time.
//
//   render-icon INPUT.svg SIZE OUTPUT.png
#include <cstdio>
#include <cstdlib>
#include <string>

#include <cairo.h>
#include <librsvg/rsvg.h>

// Exits with 2 for bad arguments and 1 when loading, rendering or writing fails, so a build step
// can tell them apart.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: render-icon INPUT.svg SIZE OUTPUT.png\n");
    return 2;
  }
  // atoi gives 0 for text without a leading number, so the range check below also refuses "abc";
  // "64px" passes as 64.
  int size = std::atoi(argv[2]);
  if (size <= 0 || size > 4096) {
    std::fprintf(stderr, "render-icon: bad size %s\n", argv[2]);
    return 2;
  }
  GError* error = nullptr;
  RsvgHandle* svg = rsvg_handle_new_from_file(argv[1], &error);
  if (!svg) {
    std::fprintf(stderr, "render-icon: %s: %s\n", argv[1], error->message);
    return 1;
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  // The viewport covers the whole surface, and librsvg scales the drawing to fit it with its
  // proportions kept.
  RsvgRectangle viewport{0, 0, static_cast<double>(size), static_cast<double>(size)};
  bool ok = rsvg_handle_render_document(svg, cr, &viewport, &error);
  // This drops only the context's reference; the surface keeps the pixels for the PNG.
  cairo_destroy(cr);
  if (!ok) {
    std::fprintf(stderr, "render-icon: %s: %s\n", argv[1], error->message);
    return 1;
  }
  if (cairo_surface_write_to_png(surface, argv[3]) != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "render-icon: cannot write %s\n", argv[3]);
    return 1;
  }
  cairo_surface_destroy(surface);
  g_object_unref(svg);
  return 0;
}
