/*
 * Turns the payload pieces into one accepted POST or a failure text. The digest comes first, since
 * it decides whether an unforced run sends at all; then come the request, a refresh and second
 * request on 401, the status check and the reading of the answer. lastUpload is stored last, so a
 * run that fails on the way leaves the earlier record in place.
 */
#include "sync/upload.hpp"

#include "app/prefs.hpp"
#include "common/time.hpp"
#include "sync/api_client.hpp"
#include "sync/auth/refresh.hpp"
#include "sync/payload.hpp"
#include "sync/state.hpp"

namespace zw {
namespace {

constexpr std::string_view kSyncPath = "/api/companion/sync";

Result<ApiResponse> post_sync(const Tokens& tokens, const SyncPayloadPieces& payload) {
  ApiRequest request = api_request("POST", kSyncPath, tokens.access_token, std::nullopt);
  request.body_pieces = payload.pieces();  // exactly the digested pieces, not re-serialized
  return send(request);
}

std::string rejection(const ApiResponse& response) {
  return "sync failed (" + status_text(response.status) + "): " + error_body(response);
}

}  // namespace

UploadResponse upload_response_from(const Json& answer) {
  UploadResponse r;
  if (!answer.is_object()) return r;
  if (auto it = answer.find("characters"); it != answer.end() && it->is_array()) {
    for (const Json& c : *it) {
      if (c.is_string()) r.characters.push_back(c.get<std::string>());
    }
  }
  if (auto it = answer.find("roster"); it != answer.end() && it->is_boolean()) r.roster = it->get<bool>();
  if (auto it = answer.find("acks"); it != answer.end() && it->is_number_integer()) {
    // The unsigned test comes first because a count above the int64 range could read as negative
    // through the signed type. A count of -3 fails both tests and leaves 0.
    if (it->is_number_unsigned() || it->get<std::int64_t>() >= 0) r.acks = it->get<std::uint64_t>();
  }
  return r;
}

Result<UploadOutcome> upload_payload(CompanionState& state, const Tokens& tokens, const SyncPayloadPieces& payload,
                                     bool force_upload) {
  const std::string digest = payload_digest(tokens.user_id, tokens.paired_at, payload.pieces());
  if (!force_upload) {
    const Json prefs = prefs_snapshot();
    auto last = prefs.find("lastUpload");
    if (last != prefs.end() && upload_is_recent(*last, digest, now_utc())) return UploadOutcome{{}, tokens};
  }

  Tokens used = tokens;
  auto response = post_sync(used, payload);
  if (!response) return fail("sync request failed: " + response.error());
  if (response->status == 401) {
    auto refreshed = refresh_tokens(state, used);
    if (!refreshed) return fail(refreshed.error());
    // The second post takes its bearer token from this record, and so do the requests the caller
    // makes afterwards. A second 401 gets no further refresh and ends at the status check as a
    // rejection.
    used = std::move(*refreshed);
    response = post_sync(used, payload);
    if (!response) return fail("sync retry failed: " + response.error());
  }
  if (!is_success(response->status)) return fail(rejection(*response));

  auto answer = read_json(*response);
  if (!answer) return fail(answer.error());
  (void)set_prefs(Json{{"lastUpload", last_upload_record(digest, now_utc())}});
  return UploadOutcome{upload_response_from(*answer), std::move(used)};
}

}  // namespace zw
