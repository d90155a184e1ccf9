#include "app/addon_payload.hpp"

#include "common/embedded.hpp"
#include "wow/toc.hpp"

namespace zw {

std::string shipped_version() {
  const EmbeddedFile* toc = find_embedded(addon_files(), "Zestwick.toc");
  if (!toc) return "0.0.0";
  return toc_version(toc->bytes).value_or("0.0.0");
}

}  // namespace zw
