#pragma once
// The upload body, its digest, and the rule that skips an unchanged upload.
#include <string>
#include <string_view>

#include "common/json.hpp"
#include "common/time.hpp"
#include "sync/captures.hpp"

namespace zw {

// The SyncPayload as compact JSON text: twelve members, keys ascending at
// every level. The profiles go in as the text they were read as.
std::string sync_payload_text(const CollectedCaptures& collected);

// SHA-256 over user id, a zero byte, paired_at, a zero byte and the body, as
// 64 lower-case hex digits.
std::string payload_digest(std::string_view user_id, std::string_view paired_at, std::string_view payload_text);

// True when `last_upload` (the lastUpload preference) records the same digest
// less than 24 hours before `now` (a time in the future counts as recent).
bool upload_is_recent(const Json& last_upload, std::string_view digest, Timestamp now);

// The lastUpload preference value for an upload accepted at `now`.
Json last_upload_record(std::string_view digest, Timestamp now);

}  // namespace zw
