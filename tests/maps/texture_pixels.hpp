#pragma once
// Reading pixels back out of a 1024 x 1024 map texture (TGA, rows bottom-up).
#include <array>
#include <cstdint>
#include <string>

namespace zwtest {

// {blue, green, red, alpha} of the pixel at column x, row y (row 0 at the top).
inline std::array<int, 4> texture_pixel(const std::string& tga, int x, int y) {
  std::size_t at = 18 + (std::size_t(1023 - y) * 1024 + std::size_t(x)) * 4;
  return {static_cast<std::uint8_t>(tga.at(at)), static_cast<std::uint8_t>(tga.at(at + 1)),
          static_cast<std::uint8_t>(tga.at(at + 2)), static_cast<std::uint8_t>(tga.at(at + 3))};
}

inline constexpr std::array<int, 4> kRed{0, 0, 255, 255};
inline constexpr std::array<int, 4> kGreen{0, 255, 0, 255};
inline constexpr std::array<int, 4> kBlue{255, 0, 0, 255};
inline constexpr std::array<int, 4> kClear{0, 0, 0, 0};

}  // namespace zwtest
