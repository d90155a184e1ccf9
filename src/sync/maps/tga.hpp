#pragma once
// Map textures: a premultiplied canvas and its TGA file.
#include <cstdint>
#include <string>
#include <vector>

namespace zw {

// Pixels premultiplied by alpha, one 32-bit word each with alpha in the top
// byte, then red, green and blue (the layout cairo draws into), rows from top
// to bottom, each left to right.
struct Canvas {
  Canvas(std::uint16_t w, std::uint16_t h) : width(w), height(h), pixels(std::size_t(w) * h, 0) {}

  static constexpr std::uint32_t argb(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return std::uint32_t(a) << 24 | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b;
  }
  std::uint32_t& at(std::size_t x, std::size_t y) { return pixels[y * width + x]; }
  std::uint32_t at(std::size_t x, std::size_t y) const { return pixels[y * width + x]; }

  std::uint16_t width;
  std::uint16_t height;
  std::vector<std::uint32_t> pixels;  // starts fully transparent
};

// The uncompressed 32-bit TGA file of `canvas`: an 18-byte header, then the
// rows from the bottom up, each pixel as blue, green, red, alpha with the
// colour no longer premultiplied.
std::string encode_tga(const Canvas& canvas);

// The texture of an unused map slot: an 8 x 8 transparent canvas (274 bytes).
const std::string& placeholder_tga();

}  // namespace zw
