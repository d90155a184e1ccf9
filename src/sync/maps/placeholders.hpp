#pragma once
// The 64 map texture slots of a client's data addon.
#include <filesystem>
#include <string>

#include "common/result.hpp"

namespace zw {

inline constexpr int kMapSlots = 64;

// The texture name of slot `slot` (1 to 64): "map01" ... "map64".
std::string map_slot_name(int slot);

// Creates `data_addon_dir`/maps (and missing parents) and every slot file
// map01.tga ... map64.tga that does not exist yet as the placeholder texture.
// Existing entries are never touched. Fails with "mkdir failed: " or
// "write failed: " and the system's text.
Status ensure_map_placeholders(const std::filesystem::path& data_addon_dir);

}  // namespace zw
