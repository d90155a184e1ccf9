#pragma once
// The upload exchange: the sync body to the web service, with one refresh and
// retry when the access token is refused.
#include <cstdint>
#include <string>
#include <vector>

#include "common/json.hpp"
#include "common/result.hpp"
#include "sync/payload.hpp"
#include "sync/tokens.hpp"

namespace zw {

class CompanionState;

// What a run keeps of the web service's answer.
struct UploadResponse {
  std::vector<std::string> characters;  // the texts of `characters`, in order
  bool roster = false;
  std::uint64_t acks = 0;
};

// Reads the members that matter; anything absent or of another type gives its default.
UploadResponse upload_response_from(const Json& answer);

struct UploadOutcome {
  UploadResponse response;
  Tokens tokens;  // the record the accepted request used (refreshed or not)
};

// Sends `payload` (the exact text the digest covers) unless an automatic run
// finds it uploaded unchanged within 24 hours. On a 401 the tokens are
// refreshed once; the refreshed record goes into `state` at once, whatever the
// retry gives, because the web service has already replaced the old refresh
// token (unless `state` was signed out meanwhile: then "not paired"). lastUpload is written only after a 2xx answer.
// The body goes out in its pieces, never joined.
Result<UploadOutcome> upload_payload(CompanionState& state, const Tokens& tokens, const SyncPayloadPieces& payload,
                                     bool force_upload);

}  // namespace zw
