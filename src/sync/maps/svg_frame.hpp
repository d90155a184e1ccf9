#pragma once
// The outer frame of an SVG document, read without a full XML parser: its size
// in user units, and its text with the root element set to fill a target
// picture exactly (for renderers that can only draw a document at its own
// size, such as the Windows build's).
#include <string>
#include <string_view>

#include "common/result.hpp"

namespace zw {

// The most elements open at once, as libxml2 (the Linux build's parser)
// allows by default: a document nested deeper fails to parse.
inline constexpr int kMaxSvgNesting = 256;

// The most levels of elements a document may make the renderer enter, counting
// those its references (<use>, paint servers, clip paths...) bring in. A chain
// of a few thousand <use> elements, each drawing the one before, exhausts the
// Linux renderer's stack.
inline constexpr std::size_t kMaxSvgReferenceDepth = 512;

// Fails with "map could not be parsed: references nested too deeply" when the
// elements and references a document nests go deeper than that.
Status check_svg_reference_depth(std::string_view svg);

struct SvgFrame {
  double width = 0;   // the document's size in user units: width and height
  double height = 0;  // when both are absolute lengths, else its viewBox
  std::string text;   // the document with its root element refitted
};

// Reads the root <svg> element and checks the nesting of the rest. The
// returned text draws the document's own viewport (its width x height, with its
// viewBox placed by its preserveAspectRatio) stretched into `target_width` x
// `target_height` pixels. Fails with the Linux build's texts: "map has no
// size", "map size out of range" (above `max_size`), or "map could not be
// parsed: ..." when the text has no svg root, an unclosed tag or too deep a
// nesting.
Result<SvgFrame> frame_svg_document(std::string_view svg, double target_width, double target_height,
                                    double max_size);

}  // namespace zw
