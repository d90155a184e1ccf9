/*
 * Extracts the family names from a TrueType or OpenType font, or from a collection of them. It
 * asks the reader callback for the header, the table directory and the name table, so the glyph
 * data is not loaded. font_family_names finds where each face starts, and face_names adds that
 * face's names to one shared list without repeats. A short read yields fewer names or none, not an
 * error.
 */
#include "sync/maps/font_names.hpp"

#include <algorithm>

namespace zw {
namespace {

// Answers 0 when the two bytes are not both there, so fields of a truncated table can be read
// without a check by the caller.
std::uint32_t be16(const std::string& b, std::size_t at) {
  return at + 2 <= b.size() ? std::uint32_t(std::uint8_t(b[at])) << 8 | std::uint8_t(b[at + 1]) : 0;
}
std::uint32_t be32(const std::string& b, std::size_t at) { return be16(b, at) << 16 | be16(b, at + 2); }

void append_utf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | c >> 6);
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | c >> 12);
    out += char(0x80 | (c >> 6 & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | c >> 18);
    out += char(0x80 | (c >> 12 & 0x3F));
    out += char(0x80 | (c >> 6 & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

std::string from_utf16be(const std::string& b, std::size_t at, std::size_t size) {
  std::string out;
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    std::uint32_t c = be16(b, at + i);
    // Joins a surrogate pair when its second unit lies within the name: D83D DE00 gives 0x10000 +
    // 0xF400 + 0x200 = 0x1F600. The extra step skips that second unit.
    if (c >= 0xD800 && c < 0xDC00 && i + 3 < size) {
      std::uint32_t low = be16(b, at + i + 2);
      c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
      i += 2;
    }
    append_utf8(out, c);
  }
  return out;
}

// The names of the face whose table directory is at `at`.
void face_names(const FontFileReader& read, std::uint64_t at, std::vector<std::string>& names) {
  std::string header = read(at, 12);
  std::uint32_t tables = be16(header, 4);
  // The upper limit keeps the directory read to at most 8192 bytes, whatever count the file
  // claims.
  if (header.size() < 12 || tables == 0 || tables > 512) return;
  std::string directory = read(at + 12, tables * 16);
  for (std::uint32_t t = 0; t < tables; ++t) {
    std::size_t entry = t * 16;
    if (entry + 16 > directory.size()) return;
    if (directory.compare(entry, 4, "name") != 0) continue;
    // Table offsets count from the start of the file, not from the face, so `at` is not added.
    std::uint32_t offset = be32(directory, entry + 8), length = be32(directory, entry + 12);
    if (length > (1u << 20)) return;
    std::string table = read(offset, length);
    std::uint32_t count = be16(table, 2), strings = be16(table, 4);
    for (std::uint32_t n = 0; n < count; ++n) {
      // Records of 12 bytes follow a 6-byte header, so record 2 starts at 30. The first one that
      // does not fit ends the loop.
      std::size_t record = 6 + n * 12;
      if (record + 12 > table.size()) break;
      std::uint32_t platform = be16(table, record), encoding = be16(table, record + 2);
      std::uint32_t language = be16(table, record + 4), id = be16(table, record + 6);
      std::uint32_t size = be16(table, record + 8), start = strings + be16(table, record + 10);
      // In OpenType, id 1 is the family name and 16 the typographic family name; a face with both
      // is listed under both. `start` and `size` come from 16-bit fields, so their sum cannot
      // wrap.
      if ((id != 1 && id != 16) || start + size > table.size()) continue;
      std::string name;
      if (platform == 3 || platform == 0) {
        name = from_utf16be(table, start, size);
      } else if (platform == 1 && encoding == 0 && language == 0) {
        for (std::size_t i = 0; i < size; ++i) append_utf8(name, std::uint8_t(table[start + i]));
      }
      if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    return;
  }
}

}  // namespace

std::vector<std::string> font_family_names(const FontFileReader& read) {
  std::vector<std::string> names;
  std::string head = read(0, 12);
  if (head.size() < 12) return names;
  if (head.compare(0, 4, "ttcf") == 0) {
    std::uint32_t faces = be32(head, 8);
    // A collection lists 4-byte face offsets after its 12-byte header; the limit keeps that read
    // to 1024 bytes.
    if (faces == 0 || faces > 256) return names;
    std::string offsets = read(12, faces * 4);
    for (std::uint32_t f = 0; f < faces; ++f) face_names(read, be32(offsets, f * 4), names);
    return names;
  }
  std::uint32_t version = be32(head, 0);
  // A single font has its table directory at the start of the file. Other signatures give an empty
  // list.
  if (version == 0x00010000 || head.compare(0, 4, "OTTO") == 0 || head.compare(0, 4, "true") == 0) {
    face_names(read, 0, names);
  }
  return names;
}

}  // namespace zw
