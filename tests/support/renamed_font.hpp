#pragma once
// A font file with every family name in its 'name' table (Windows records,
// UTF-16) replaced, so a test can have a font of a family it names (such as
// "Segoe UI", which the Windows renderer uses for sans-serif) made from a
// font the machine has.
#include <cstdint>
#include <string>

namespace zwtest {

inline std::string renamed_font(std::string font, const std::string& family) {
  auto be16 = [&](std::size_t at) { return unsigned(std::uint8_t(font.at(at))) << 8 | std::uint8_t(font.at(at + 1)); };
  auto be32 = [&](std::size_t at) { return be16(at) << 16 | be16(at + 2); };
  const std::size_t tables = be16(4);
  for (std::size_t t = 0; t < tables; ++t) {
    const std::size_t entry = 12 + t * 16;
    if (font.compare(entry, 4, "name") != 0) continue;
    const std::size_t table = be32(entry + 8);
    const std::size_t count = be16(table + 2), strings = table + be16(table + 4);
    for (std::size_t n = 0; n < count; ++n) {
      const std::size_t record = table + 6 + n * 12;
      const unsigned platform = be16(record), id = be16(record + 6), size = be16(record + 8);
      // Family (1), full name (4) and typographic family (16), written shorter in place.
      if (platform != 3 || (id != 1 && id != 4 && id != 16) || size < family.size() * 2) continue;
      const std::size_t at = strings + be16(record + 10);
      for (std::size_t i = 0; i < family.size(); ++i) {
        font[at + 2 * i] = 0;
        font[at + 2 * i + 1] = family[i];
      }
      font[record + 8] = char((family.size() * 2) >> 8);
      font[record + 9] = char((family.size() * 2) & 0xFF);
    }
  }
  return font;
}

}  // namespace zwtest
