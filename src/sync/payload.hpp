#pragma once
// The upload body, its digest, and the rule that skips an unchanged upload.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/json.hpp"
#include "common/time.hpp"
#include "sync/captures.hpp"

namespace zw {

// The SyncPayload as compact JSON text in pieces, never joined: the
// profiles' texts as they were read (views into the CollectedCaptures, which
// must outlive this) between texts of its own.
class SyncPayloadPieces {
 public:
  const std::vector<std::string_view>& pieces() const { return pieces_; }
  std::size_t size() const;
  std::string text() const;  // the pieces joined

 private:
  friend SyncPayloadPieces sync_payload_pieces(const CollectedCaptures& collected);
  std::unique_ptr<std::string> own_ = std::make_unique<std::string>();  // its own texts; never moves
  std::vector<std::string_view> pieces_;
};

// Twelve members, keys ascending at every level.
SyncPayloadPieces sync_payload_pieces(const CollectedCaptures& collected);

// The SyncPayload as one compact JSON text: sync_payload_pieces joined.
std::string sync_payload_text(const CollectedCaptures& collected);

// SHA-256 over user id, a zero byte, paired_at, a zero byte and the body, as
// 64 lower-case hex digits.
std::string payload_digest(std::string_view user_id, std::string_view paired_at, std::string_view payload_text);
// The same digest of a body in pieces.
std::string payload_digest(std::string_view user_id, std::string_view paired_at,
                           const std::vector<std::string_view>& payload_pieces);

// True when `last_upload` (the lastUpload preference) records the same digest
// less than 24 hours before `now` (a time in the future counts as recent).
bool upload_is_recent(const Json& last_upload, std::string_view digest, Timestamp now);

// The lastUpload preference value for an upload accepted at `now`.
Json last_upload_record(std::string_view digest, Timestamp now);

}  // namespace zw
