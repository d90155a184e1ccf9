/*
 * Looks an embedded file up by its exact path; the result points into the caller's span, not to a
 * copy.
 */
#include "common/embedded.hpp"

#include <algorithm>

namespace zw {

const EmbeddedFile* find_embedded(std::span<const EmbeddedFile> files, std::string_view path) {
  auto it = std::find_if(files.begin(), files.end(),
                         [&](const EmbeddedFile& f) { return f.path == path; });
  return it == files.end() ? nullptr : &*it;
}

}  // namespace zw
