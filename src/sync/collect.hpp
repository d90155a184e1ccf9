#pragma once
// Collection: the SavedVariables files of the detected clients, read and merged.
#include <filesystem>
#include <vector>

#include "common/result.hpp"
#include "sync/captures.hpp"
#include "wow/detect.hpp"

namespace zw {

// The clients a sync run reads from and writes the data addon into: those with
// an svPath, in detection order.
std::vector<ClientInstall> select_sync_clients(const std::vector<ClientInstall>& installs);

// The files of one client: its svPaths, or its single svPath when that list is empty.
std::vector<std::filesystem::path> capture_paths(const ClientInstall& install);

// Reads every SavedVariables file of the clients with an svPath and merges them.
// Missing files are skipped silently; unreadable ones with a "skipping <path>:
// <error>" line on standard error.
Result<CollectedCaptures> collect_captures(const std::vector<ClientInstall>& installs);

}  // namespace zw
