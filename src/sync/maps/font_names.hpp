#pragma once
// The family names a font file declares (TrueType, OpenType and collections),
// read from its 'name' tables without loading the whole file.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zw {

// Reads `size` bytes at `offset` of the file; fewer (or none) past its end.
using FontFileReader = std::function<std::string(std::uint64_t offset, std::uint32_t size)>;

// The family and typographic family names of every face in the file, in
// UTF-8, without repeats; empty when it is not a font file.
std::vector<std::string> font_family_names(const FontFileReader& read);

}  // namespace zw
