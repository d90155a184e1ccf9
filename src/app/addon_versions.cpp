/*
 * Compares versions as lists of numbers instead of text, so 0.10 is newer than 0.9.
 */
#include "app/addon_versions.hpp"

#include <charconv>
#include <cstdint>
#include <vector>

#include "common/text.hpp"

namespace zw {
namespace {

std::uint64_t part_value(std::string_view part) {
  part = trim(part);
  if (part.starts_with('+')) part.remove_prefix(1);
  std::uint64_t value = 0;
  auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
  // from_chars stops at the first character that is no digit, so 2b would read as 2; checking the
  // end turns it into 0.
  if (part.empty() || ec != std::errc() || end != part.data() + part.size()) return 0;
  return value;
}

std::vector<std::uint64_t> version_parts(std::string_view version) {
  version = trim(version);
  std::vector<std::uint64_t> parts;
  for (;;) {
    auto dot = version.find('.');
    parts.push_back(part_value(version.substr(0, dot)));
    if (dot == std::string_view::npos) return parts;
    version.remove_prefix(dot + 1);
  }
}

}  // namespace

bool version_is_older(std::string_view a, std::string_view b) {
  std::vector<std::uint64_t> pa = version_parts(a), pb = version_parts(b);
  for (std::size_t i = 0; i < std::max(pa.size(), pb.size()); ++i) {
    // The shorter list is padded with zeros: 1.2 against 1.2.1 ends with 0 against 1 and is older.
    std::uint64_t x = i < pa.size() ? pa[i] : 0, y = i < pb.size() ? pb[i] : 0;
    if (x != y) return x < y;
  }
  return false;
}

}  // namespace zw
