#include <algorithm>

#include "common/paths.hpp"
#include "wow/detect.hpp"
#include "wow/saved_variables.hpp"

namespace zw {

namespace {

// The detected file whose text form equals `sv_path` byte for byte (a path
// that differs only in letter case is another path), as the path on disk.
// Whether a client runs does not matter here, so no process is looked at.
std::optional<fs::path> detected(const std::string& sv_path) {
  auto same = [&](const fs::path& path) { return path_to_text(path) == sv_path; };
  for (const ClientInstall& install : detect_installs(RunningClients::skipped)) {
    if (install.sv_path && same(*install.sv_path)) return install.sv_path;
    if (auto found = std::ranges::find_if(install.sv_paths, same); found != install.sv_paths.end()) return *found;
  }
  return std::nullopt;
}

}  // namespace

Result<JsonPieces> read_profiles_pieces(const std::string& sv_path) {
  auto path = detected(sv_path);
  if (!path) return fail("not a SavedVariables file this app detected");
  return read_saved_variables_pieces(*path);
}

Result<std::string> read_profiles_json(const std::string& sv_path) {
  auto pieces = read_profiles_pieces(sv_path);
  if (!pieces) return fail(pieces.error());
  return std::move(*pieces).text();
}

Result<Json> read_profiles(const std::string& sv_path) {
  auto text = read_profiles_json(sv_path);
  if (!text) return fail(text.error());
  return Json::parse(*text);
}

}  // namespace zw
