/*
 * Prepares a client's map folder so that each slot has a texture file. It creates the folder, then
 * offers the placeholder to each slot in turn and stops at the first failure; files written before
 * that stay, and a repeated call fills in the rest.
 */
#include "sync/maps/placeholders.hpp"

#include <cstdio>
#include <system_error>

#include "common/new_file.hpp"
#include "common/paths.hpp"
#include "sync/maps/tga.hpp"

namespace zw {

std::string map_slot_name(int slot) {
  char name[16];
  std::snprintf(name, sizeof name, "map%02d", slot);
  return name;
}

Status ensure_map_placeholders(const std::filesystem::path& data_addon_dir) {
  std::filesystem::path maps = data_addon_dir / "maps";
  std::error_code ec;
  std::filesystem::create_directories(maps, ec);
  if (ec) return fail("mkdir failed: " + ec.message() + " (" + path_to_text(maps) + ")");
  for (int slot = 1; slot <= kMapSlots; ++slot) {
    const std::filesystem::path file = maps / (map_slot_name(slot) + ".tga");
    auto written = write_new_file(file, placeholder_tga());
    if (!written) return fail("write failed: " + written.error() + " (" + path_to_text(file) + ")");
  }
  return {};
}

}  // namespace zw
