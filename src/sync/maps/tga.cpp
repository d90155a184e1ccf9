#include "sync/maps/tga.hpp"

#include <algorithm>

namespace zw {
namespace {

// A premultiplied colour channel back at full strength, rounded and clamped.
char unpremultiply(std::uint8_t c, std::uint8_t a) {
  double value = c / (a / 255.0) + 0.5;
  return static_cast<char>(static_cast<std::uint8_t>(std::clamp(value, 0.0, 255.0)));
}

}  // namespace

std::string encode_tga(const Canvas& canvas) {
  std::string out(18, '\0');
  out[2] = 2;  // uncompressed true-colour
  out[12] = static_cast<char>(canvas.width & 0xFF);
  out[13] = static_cast<char>(canvas.width >> 8);
  out[14] = static_cast<char>(canvas.height & 0xFF);
  out[15] = static_cast<char>(canvas.height >> 8);
  out[16] = 32;    // bits per pixel
  out[17] = 0x08;  // 8 alpha bits, origin at the bottom left
  out.reserve(18 + canvas.rgba.size());
  std::size_t row_bytes = std::size_t(canvas.width) * 4;
  for (std::size_t row = canvas.height; row-- > 0;) {
    const std::uint8_t* px = canvas.rgba.data() + row * row_bytes;
    for (std::size_t x = 0; x < canvas.width; ++x, px += 4) {
      std::uint8_t r = px[0], g = px[1], b = px[2], a = px[3];
      if (a == 255) {
        out += {static_cast<char>(b), static_cast<char>(g), static_cast<char>(r), static_cast<char>(a)};
      } else if (a == 0) {
        out.append(4, '\0');
      } else {
        out += {unpremultiply(b, a), unpremultiply(g, a), unpremultiply(r, a), static_cast<char>(a)};
      }
    }
  }
  return out;
}

const std::string& placeholder_tga() {
  static const std::string bytes = encode_tga(Canvas(8, 8));
  return bytes;
}

}  // namespace zw
