// zw-test-renamed-font IN OUT FAMILY: writes the font IN with its family names
// replaced by FAMILY (support/renamed_font.hpp), for a Wine prefix's font folder.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "support/renamed_font.hpp"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: zw-test-renamed-font IN OUT FAMILY\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::string font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (font.size() < 12) {
    std::fprintf(stderr, "not a font: %s\n", argv[1]);
    return 1;
  }
  std::ofstream(argv[2], std::ios::binary) << zwtest::renamed_font(font, argv[3]);
  return 0;
}
