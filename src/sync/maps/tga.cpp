#include "sync/maps/tga.hpp"

#include <algorithm>
#include <array>

namespace zw {
namespace {

// Every premultiplied channel c under alpha a back at full strength:
// c / (a / 255) + 0.5, clamped to 0..255 with the fraction dropped. A table of
// all 65536 answers keeps the per-pixel work to one lookup per channel.
class Unpremultiply {
 public:
  Unpremultiply() {
    for (int a = 1; a < 256; ++a) {
      for (int c = 0; c < 256; ++c) {
        double value = c / (a / 255.0) + 0.5;
        table_[std::size_t(a) * 256 + std::size_t(c)] = static_cast<std::uint8_t>(std::clamp(value, 0.0, 255.0));
      }
    }
  }
  const std::uint8_t* row(std::uint8_t a) const { return table_.data() + std::size_t(a) * 256; }

 private:
  std::array<std::uint8_t, 256 * 256> table_{};
};

const Unpremultiply& unpremultiply() {
  static const Unpremultiply table;
  return table;
}

}  // namespace

std::string encode_tga(const Canvas& canvas) {
  const std::size_t width = canvas.width;
  const std::size_t height = canvas.height;
  std::string out(18 + width * height * 4, '\0');
  out[2] = 2;  // uncompressed true-colour
  out[12] = static_cast<char>(width & 0xFF);
  out[13] = static_cast<char>(width >> 8);
  out[14] = static_cast<char>(height & 0xFF);
  out[15] = static_cast<char>(height >> 8);
  out[16] = 32;    // bits per pixel
  out[17] = 0x08;  // 8 alpha bits, origin at the bottom left

  const Unpremultiply& table = unpremultiply();
  auto* dst = reinterpret_cast<std::uint8_t*>(out.data() + 18);
  for (std::size_t row = height; row-- > 0;) {
    const std::uint32_t* src = canvas.pixels.data() + row * width;
    for (std::size_t x = 0; x < width; ++x, dst += 4) {
      const std::uint32_t p = src[x];
      const auto a = static_cast<std::uint8_t>(p >> 24);
      if (a == 0) continue;  // already 0, 0, 0, 0
      auto r = static_cast<std::uint8_t>(p >> 16), g = static_cast<std::uint8_t>(p >> 8), b = static_cast<std::uint8_t>(p);
      if (a != 255) {
        const std::uint8_t* full = table.row(a);
        r = full[r];
        g = full[g];
        b = full[b];
      }
      dst[0] = b;
      dst[1] = g;
      dst[2] = r;
      dst[3] = a;
    }
  }
  return out;
}

const std::string& placeholder_tga() {
  static const std::string bytes = encode_tga(Canvas(8, 8));
  return bytes;
}

}  // namespace zw
