#pragma once
// Map textures: an RGBA canvas and its TGA file.
#include <cstdint>
#include <string>
#include <vector>

namespace zw {

// Pixels premultiplied by alpha, 4 bytes each (red, green, blue, alpha), rows
// from top to bottom, each left to right.
struct Canvas {
  Canvas(std::uint16_t w, std::uint16_t h) : width(w), height(h), rgba(std::size_t(w) * h * 4, 0) {}

  std::uint16_t width;
  std::uint16_t height;
  std::vector<std::uint8_t> rgba;  // starts fully transparent
};

// The uncompressed 32-bit TGA file of `canvas`: an 18-byte header, then the
// rows from the bottom up, each pixel as blue, green, red, alpha with the
// colour no longer premultiplied.
std::string encode_tga(const Canvas& canvas);

// The texture of an unused map slot: an 8 x 8 transparent canvas (274 bytes).
const std::string& placeholder_tga();

}  // namespace zw
