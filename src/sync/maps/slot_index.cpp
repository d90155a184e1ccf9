/*
 * Turns a map folder's index.json into a SlotIndex and back, with the JSON conversion kept apart
 * from the file access. Reading gives a usable index from damaged or missing input, while writing
 * reports its failure through the returned Status.
 */
#include "sync/maps/slot_index.hpp"

#include "common/file_read.hpp"
#include "common/paths.hpp"

namespace zw {

SlotIndex slot_index_from_json(std::string_view text) {
  SlotIndex index;
  auto parsed = parse_json(text);
  if (!parsed || !parsed->is_object()) return index;
  auto slots = parsed->find("slots");
  if (slots != parsed->end() && slots->is_array()) {
    for (std::size_t i = 0; i < slots->size() && i < index.slots.size(); ++i) {
      if ((*slots)[i].is_string()) index.slots[i] = (*slots)[i].get<std::string>();
    }
  }
  auto next = parsed->find("next");
  if (next != parsed->end() && next->is_number_unsigned()) {
    // The modulo is taken on the 64-bit value before narrowing, so 4294967297 becomes 1 and an
    // oversized number cannot leave the range of `int`.
    index.next = static_cast<int>(next->get<std::uint64_t>() % kMapSlots);
  } else if (next != parsed->end() && next->is_number_integer() && next->get<std::int64_t>() >= 0) {
    index.next = static_cast<int>(next->get<std::int64_t>() % kMapSlots);
  }
  return index;
}

std::string slot_index_json(const SlotIndex& index) {
  Json slots = Json::array();
  // An empty slot is written as null rather than left out, since a key's place in the array is its
  // slot number.
  for (const auto& key : index.slots) slots.push_back(key ? Json(*key) : Json(nullptr));
  return to_json_text(Json{{"next", index.next}, {"slots", std::move(slots)}});
}

SlotIndex read_slot_index(const std::filesystem::path& maps_dir) {
  auto bytes = read_regular_file(maps_dir / "index.json");
  if (!bytes || !*bytes) return {};
  return slot_index_from_json(**bytes);
}

Status write_slot_index(const std::filesystem::path& maps_dir, const SlotIndex& index) {
  return write_file_atomically(maps_dir / "index.json", slot_index_json(index), maps_dir / "index.json.tmp");
}

}  // namespace zw
