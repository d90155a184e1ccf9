#include <algorithm>

#include "common/paths.hpp"
#include "wow/detect.hpp"
#include "wow/saved_variables.hpp"

namespace zw {

namespace {

// Byte-for-byte: a path that differs only in letter case is another path.
bool detected(const std::string& sv_path) {
  for (const ClientInstall& install : detect_installs()) {
    if (install.sv_path == sv_path) return true;
    if (std::ranges::find(install.sv_paths, sv_path) != install.sv_paths.end()) return true;
  }
  return false;
}

}  // namespace

Result<Json> read_profiles(const std::string& sv_path) {
  if (!detected(sv_path)) return fail("not a SavedVariables file this app detected");
  return read_saved_variables(text_to_path(sv_path));
}

}  // namespace zw
