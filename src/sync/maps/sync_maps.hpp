#pragma once
// The maps step of a sync: every map the assignments refer to is fetched,
// made self-contained, rendered once and stored in one of the 64 texture slots
// of every client's data addon. Nothing here fails the sync: a problem only
// leaves a map out.
#include <filesystem>
#include <string>
#include <vector>

#include "common/json.hpp"

namespace zw {

inline constexpr std::size_t kMaxRendersPerSync = 24;

// `items`: everything the sync fetched (assignments, loot and catalog); the
// data addon folder (<client>/Interface/AddOns/ZestwickData) of each client
// the sync writes for; the access token the sync holds. Answers, per folder in
// the same order, the object from map key to texture name ("map07") of the
// maps whose texture is in place; empty for a folder that could not be
// prepared.
std::vector<Json> sync_maps(const std::vector<Json>& items, const std::vector<std::filesystem::path>& data_addon_dirs,
                            const std::string& access_token);

}  // namespace zw
