// zw-test-texture-diff A.tga B.tga: compares two map textures pixel by pixel
// (colour premultiplied by alpha, so invisible colour never counts) and
// prints how far apart they are; exits 1 when they are further apart than the
// tolerance the Windows and Linux renderers are held to:
//   - the lowest 448 rows are identical;
//   - at most 0.03% of the map's 1024 x 576 pixels (176) differ by more than 32
//     in a channel: edges of anti-aliased shapes and glyphs fall a fraction of a
//     pixel apart, and the two renderers rasterise text each their own way
//     (cairo with FreeType's outlines against resvg's own); one missing
//     32-pixel label of six letters is about 400 such pixels;
//   - the mean difference over every channel of the map area is at most 1.0
//     (smooth gradients and resampled pictures differ by a unit or two).
// Measured on the guild stand-in's five maps: 22-28 such pixels (0.005%),
// mean 0.48-0.49, largest single difference 43-47; they lie along the room's
// stroked ellipse (its left and right edges, where the curve is steep) and on
// the edges of the title's and the labels' glyphs, at most 7 in one 64 x 64 cell.
// Also prints the 64 x 64 cells with the most differing pixels (x, y of the cell's
// top left corner): where the renderers disagree.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 1024, kMapRows = 576, kFar = 32;
constexpr double kMaxFarShare = 0.0003, kMaxMean = 1.0;

std::string read(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Premultiplied {b, g, r, a} of pixel (x, y), row 0 at the top.
std::array<int, 4> pixel(const std::string& tga, int x, int y) {
  std::size_t at = 18 + (std::size_t(kSize - 1 - y) * kSize + std::size_t(x)) * 4;
  int a = std::uint8_t(tga[at + 3]);
  std::array<int, 4> p{};
  for (int c = 0; c < 3; ++c) p[std::size_t(c)] = (std::uint8_t(tga[at + std::size_t(c)]) * a + 127) / 255;
  p[3] = a;
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: zw-test-texture-diff A.tga B.tga\n");
    return 2;
  }
  const std::string a = read(argv[1]), b = read(argv[2]);
  const std::size_t size = 18 + std::size_t(kSize) * kSize * 4;
  if (a.size() != size || b.size() != size || a.compare(0, 18, b, 0, 18) != 0) {
    std::printf("not two 1024 x 1024 textures (%zu and %zu bytes)\n", a.size(), b.size());
    return 1;
  }
  const std::size_t lower = std::size_t(kSize - kMapRows) * kSize * 4;
  const bool lower_same = a.compare(18, lower, b, 18, lower) == 0;
  long far = 0;
  double total = 0;
  int worst = 0;
  std::vector<long> cells((kSize / 64) * (kMapRows / 64 + 1), 0);
  for (int y = 0; y < kMapRows; ++y) {
    for (int x = 0; x < kSize; ++x) {
      auto p = pixel(a, x, y), q = pixel(b, x, y);
      int most = 0;
      for (std::size_t c = 0; c < 4; ++c) {
        int d = std::abs(p[c] - q[c]);
        total += d;
        most = std::max(most, d);
      }
      worst = std::max(worst, most);
      if (most > kFar) {
        ++far;
        ++cells[std::size_t((y / 64) * (kSize / 64) + x / 64)];
      }
    }
  }
  const double area = double(kSize) * kMapRows;
  const double share = far / area, mean = total / (area * 4);
  std::printf("far pixels %ld (%.3f%%), mean difference %.3f, largest %d, lowest rows %s\n", far, share * 100, mean,
              worst, lower_same ? "identical" : "DIFFERENT");
  std::vector<std::size_t> order(cells.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t l, std::size_t r) { return cells[l] > cells[r]; });
  std::printf("cells with most far pixels:");
  for (std::size_t i = 0; i < 5 && cells[order[i]] > 0; ++i) {
    std::printf(" (%zu,%zu):%ld", order[i] % (kSize / 64) * 64, order[i] / (kSize / 64) * 64, cells[order[i]]);
  }
  std::printf("\n");
  return lower_same && share <= kMaxFarShare && mean <= kMaxMean ? 0 : 1;
}
