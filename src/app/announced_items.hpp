#pragma once
// The record of the assignment items a notification already announced:
// notified.json beside config.json, {"items":{"<id>":"<digest>"}}, replaced
// whole (temporary file, then rename) on every change.
#include <optional>

#include "app/notice_rules.hpp"
#include "common/file_lock.hpp"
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

// The lock on notified.json.lock beside it that programs sharing the folder
// take from reading the record to replacing it, so that one announcement is
// made once; none when the folder cannot be had (the caller goes on without).
std::optional<FileLock> lock_announced_items();

// SHA-256 (hex) of the item's compact JSON text: any change of its content
// changes the digest.
std::string item_digest(const Json& item);

// The digests of the items that are objects with a text `id`.
ItemDigests item_digests(const std::vector<Json>& items);

}  // namespace zw
