/*
 * Builds the upload body as a list of text pieces, hashes it, and tells whether the same body was
 * recorded too recently to send again. sync_payload_pieces writes its own JSON into one string and
 * slips views of the stored profiles in between, so the profiles are not copied. payload_digest
 * runs over those pieces, and upload_is_recent compares its result with the record
 * last_upload_record made. The digest covers exact bytes, so a change in member order or
 * formatting makes unchanged captures look new.
 */
#include "sync/payload.hpp"

#include <chrono>

#if __has_include(<openssl/evp.h>)
#include <openssl/evp.h>
#define ZW_DIGEST_WITH_OPENSSL 1
#endif
#include <sodium.h>

namespace zw {
namespace {

constexpr std::chrono::seconds kUploadFreshFor{86400};

// Collects the payload's pieces: texts of its own go into one buffer, and
// become views once it is complete (the buffer never moves after that).
class PieceBuilder {
 public:
  explicit PieceBuilder(std::string& own) : own_(own) {}
  std::string& own() { return own_; }
  // Ends the current run of own text first, which keeps the pieces in writing order. Two profiles
  // A and B give five pieces: the text up to the opening bracket, A, a comma, B and the rest.
  void external(std::string_view text) {
    close_own();
    parts_.push_back({true, 0, 0, text});
  }
  std::vector<std::string_view> finish() {
    close_own();
    std::vector<std::string_view> pieces;
    pieces.reserve(parts_.size());
    for (const Part& p : parts_) {
      pieces.push_back(p.is_external ? p.text : std::string_view(own_).substr(p.at, p.size));
    }
    return pieces;
  }

 private:
  struct Part {
    bool is_external;
    // Offsets into own_ rather than a view, because appending can reallocate the string and leave
    // earlier views dangling.
    std::size_t at, size;
    std::string_view text;
  };
  void close_own() {
    // An empty run adds no part, so finish() returns no empty pieces of own text.
    if (own_.size() > mark_) parts_.push_back({false, mark_, own_.size() - mark_, {}});
    mark_ = own_.size();
  }
  std::string& own_;
  std::size_t mark_ = 0;
  std::vector<Part> parts_;
};

void append_list(std::string& out, const std::vector<Json>& list) {
  out += '[';
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i) out += ',';
    out += to_json_text(list[i]);
  }
  out += ']';
}

}  // namespace

std::size_t SyncPayloadPieces::size() const {
  std::size_t total = 0;
  for (std::string_view piece : pieces_) total += piece.size();
  return total;
}

std::string SyncPayloadPieces::text() const {
  std::string out;
  out.reserve(size());
  for (std::string_view piece : pieces_) out += piece;
  return out;
}

SyncPayloadPieces sync_payload_pieces(const CollectedCaptures& c) {
  SyncPayloadPieces payload;
  // The builder writes into the heap string that payload owns, so returning payload moves only the
  // pointer and the views stay valid.
  PieceBuilder b(*payload.own_);
  std::string& out = b.own();
  out += "{\"acks\":[";
  bool first = true;
  for (const std::string& id : c.acks) {
    if (!first) out += ',';
    first = false;
    out += to_json_text(Json(id));
  }
  out += "],\"addonVersion\":";
  out += c.addon_version ? to_json_text(Json(*c.addon_version)) : "null";
  out += ",\"awards\":";
  append_list(out, c.awards);
  out += ",\"characters\":[";
  first = true;
  for (const auto& [key, profile] : c.characters) {
    if (!first) out += ',';
    first = false;
    // The profile goes in unparsed and unescaped, so it must already be valid JSON. The key is not
    // written.
    b.external(profile);
  }
  out += "],\"drops\":";
  append_list(out, c.drops);
  out += ",\"encounters\":";
  append_list(out, c.encounters);
  out += ",\"lootLog\":";
  append_list(out, c.loot_log);
  out += ",\"protocol\":1,\"raids\":";
  append_list(out, c.raids);
  out += ",\"roster\":";
  out += c.roster ? to_json_text(*c.roster) : "null";
  out += ",\"schemaVersion\":";
  out += std::to_string(c.schema_version);
  out += ",\"wishlist\":";
  append_list(out, c.wishlist);
  out += '}';
  payload.pieces_ = b.finish();
  return payload;
}

std::string sync_payload_text(const CollectedCaptures& c) { return sync_payload_pieces(c).text(); }

namespace {

constexpr unsigned char kZero = 0;

// SHA-256 of the parts, user id and paired_at each followed by a zero byte.
bool sodium_digest(std::string_view user_id, std::string_view paired_at, const std::vector<std::string_view>& payload,
                   unsigned char* hash) {
  crypto_hash_sha256_state state;
  crypto_hash_sha256_init(&state);
  const auto feed = [&](std::string_view bytes) {
    crypto_hash_sha256_update(&state, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  };
  feed(user_id);
  // The zero byte marks where the id ends; without it, "ab" then "c" would hash the same as "a"
  // then "bc".
  crypto_hash_sha256_update(&state, &kZero, 1);
  feed(paired_at);
  crypto_hash_sha256_update(&state, &kZero, 1);
  for (std::string_view piece : payload) feed(piece);
  crypto_hash_sha256_final(&state, hash);
  return true;
}

#ifdef ZW_DIGEST_WITH_OPENSSL
// OpenSSL's SHA-256 uses the processor's SHA instructions where it has
// them: the body is tens of MB, hashed on every sync.
bool openssl_digest(std::string_view user_id, std::string_view paired_at, const std::vector<std::string_view>& payload,
                    unsigned char* hash) {
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  unsigned int size = 0;
  // A null context or a failed step makes ok false and skips the remaining updates; freeing a null
  // context does nothing.
  bool ok = ctx && EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr) == 1 &&
            EVP_DigestUpdate(ctx, user_id.data(), user_id.size()) == 1 && EVP_DigestUpdate(ctx, &kZero, 1) == 1 &&
            EVP_DigestUpdate(ctx, paired_at.data(), paired_at.size()) == 1 && EVP_DigestUpdate(ctx, &kZero, 1) == 1;
  for (std::string_view piece : payload) ok = ok && EVP_DigestUpdate(ctx, piece.data(), piece.size()) == 1;
  ok = ok && EVP_DigestFinal_ex(ctx, hash, &size) == 1;
  EVP_MD_CTX_free(ctx);
  return ok && size == crypto_hash_sha256_BYTES;
}
#endif

}  // namespace

std::string payload_digest(std::string_view user_id, std::string_view paired_at,
                           const std::vector<std::string_view>& payload_pieces) {
  // The fallback starts afresh and writes all 32 bytes, so nothing a failed OpenSSL attempt left
  // here survives.
  unsigned char hash[crypto_hash_sha256_BYTES];
#ifdef ZW_DIGEST_WITH_OPENSSL
  // OpenSSL that cannot run gives way to libsodium: the same digest.
  if (!openssl_digest(user_id, paired_at, payload_pieces, hash)) sodium_digest(user_id, paired_at, payload_pieces, hash);
#else
  sodium_digest(user_id, paired_at, payload_pieces, hash);
#endif
  // 64 digits plus the terminating zero that sodium_bin2hex writes, which the returned string
  // leaves out.
  char hex[crypto_hash_sha256_BYTES * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, hash, crypto_hash_sha256_BYTES);
  return std::string(hex, crypto_hash_sha256_BYTES * 2);
}

std::string payload_digest(std::string_view user_id, std::string_view paired_at, std::string_view payload_text) {
  return payload_digest(user_id, paired_at, std::vector<std::string_view>{payload_text});
}

// A record that is missing a field, has the wrong type or holds an unreadable time counts as not
// recent. The type checks must precede get_ref, which throws on a mismatch.
bool upload_is_recent(const Json& last_upload, std::string_view digest, Timestamp now) {
  if (!last_upload.is_object()) return false;
  auto d = last_upload.find("digest");
  if (d == last_upload.end() || !d->is_string() || d->get_ref<const std::string&>() != digest) return false;
  auto a = last_upload.find("at");
  if (a == last_upload.end() || !a->is_string()) return false;
  auto at = parse_rfc3339(a->get_ref<const std::string&>());
  if (!at) return false;
  // An age of 86399.9 seconds floors to 86399 and is recent; exactly 86400 is not. A future time
  // gives a negative age, which passes too.
  return std::chrono::floor<std::chrono::seconds>(now - *at) < kUploadFreshFor;
}

Json last_upload_record(std::string_view digest, Timestamp now) {
  return Json{{"at", format_rfc3339(now)}, {"digest", std::string(digest)}};
}

}  // namespace zw
