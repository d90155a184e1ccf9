#pragma once
// The record of the assignment items a notification already announced:
// notified.json beside config.json, {"items":{"<id>":"<digest>"}}, replaced
// whole (temporary file, then rename) on every change.
#include "app/notice_rules.hpp"
#include "common/json.hpp"
#include "common/paths.hpp"
#include "common/result.hpp"

namespace zw {

// <companion folder>/notified.json
Result<fs::path> announced_items_path();

// The record; empty when the file is missing or does not read as one.
ItemDigests read_announced_items();

// Replaces the record. Fails with "mkdir failed: " or "write failed: " and
// the system's description.
Status write_announced_items(const ItemDigests& items);

// SHA-256 (hex) of the item's compact JSON text: any change of its content
// changes the digest.
std::string item_digest(const Json& item);

// The digests of the items that are objects with a text `id`.
ItemDigests item_digests(const std::vector<Json>& items);

}  // namespace zw
