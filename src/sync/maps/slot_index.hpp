#pragma once
// index.json of a client's map folder: which map key each of the 64 texture
// slots holds, and where the search for the next free slot begins.
#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "common/json.hpp"
#include "common/result.hpp"
#include "sync/maps/placeholders.hpp"

namespace zw {

struct SlotIndex {
  std::array<std::optional<std::string>, kMapSlots> slots;  // entry i: the key in file map<i+1>.tga
  int next = 0;                                             // 0 to 63

  bool operator==(const SlotIndex&) const = default;
};

// The index read from JSON text: text entries of `slots` fill the slots in
// order, anything else is an empty slot, entries past the 64th are ignored;
// `next` modulo 64 when it is a non-negative integer, else 0. Text that is not
// a JSON object gives 64 empty slots and next 0.
SlotIndex slot_index_from_json(std::string_view text);

// {"next":n,"slots":[...64 keys or null...]}, compact.
std::string slot_index_json(const SlotIndex& index);

// The index.json of `maps_dir`; a missing or unreadable file counts as empty.
SlotIndex read_slot_index(const std::filesystem::path& maps_dir);

// Writes index.json whole (a temporary file renamed over it).
Status write_slot_index(const std::filesystem::path& maps_dir, const SlotIndex& index);

}  // namespace zw
