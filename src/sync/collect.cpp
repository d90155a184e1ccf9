/*
 * Finds the capture files of the selected installs, reads them one by one and hands the results to
 * merge_file_captures in that order. A file that cannot be read is reported and skipped, so it
 * does not cost the run the others. The run itself fails when no client is selected, when no file
 * gave a capture, or when the merged result holds no data.
 */
#include "sync/collect.hpp"

#include <cstdio>
#include <system_error>

#include "common/paths.hpp"
#include "sync/capture_reader.hpp"

namespace zw {

std::vector<ClientInstall> select_sync_clients(const std::vector<ClientInstall>& installs) {
  std::vector<ClientInstall> selected;
  for (const ClientInstall& install : installs) {
    if (install.sv_path) selected.push_back(install);
  }
  return selected;
}

std::vector<fs::path> capture_paths(const ClientInstall& install) {
  if (!install.sv_paths.empty()) return install.sv_paths;
  if (install.sv_path) return {*install.sv_path};
  return {};
}

Result<CollectedCaptures> collect_captures(const std::vector<ClientInstall>& installs) {
  std::vector<ClientInstall> selected = select_sync_clients(installs);
  if (selected.empty()) return fail("no WoW Forever client found — add its folder in the app, then Sync again");
  std::vector<FileCapture> captures;
  for (const ClientInstall& install : selected) {
    for (const fs::path& path : capture_paths(install)) {
      std::error_code ec;
      // With the error_code overload, a path whose status cannot be read counts as not regular
      // instead of throwing.
      if (!fs::is_regular_file(path, ec)) continue;
      auto capture = read_file_capture(path);
      if (!capture) {
        std::string line = "skipping " + path_to_text(path) + ": " + capture.error() + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fflush(stderr);
        continue;
      }
      // Gone since the check: read as the empty table, as the reader answers.
      captures.push_back(*capture ? std::move(**capture) : FileCapture{});
    }
  }
  // Empty means that the files were missing or failed to read. A file that vanished in between
  // added an empty capture, so it gets past this check and is judged by the next one.
  if (captures.empty()) return fail("SavedVariables not written yet — log into the game and /reload once");
  CollectedCaptures collected = merge_file_captures(std::move(captures));
  if (!has_captured_data(collected)) {
    return fail("nothing captured yet — run /zw guild or /reload in game, then sync again");
  }
  return collected;
}

}  // namespace zw
