/*
 * Parses minisign keys and signatures and verifies data against them with libsodium. Both parsers
 * first pass their input through unwrap, which accepts plain text or a base64 wrapping of it, then
 * split it into lines, decode the base64 ones and cut fixed-size fields from the bytes.
 * verify_minisign parses the signature, compares key ids, checks the data and finally checks the
 * trusted comment, stopping at the first failure. Each function that calls libsodium directly runs
 * sodium_init first, which may be repeated.
 */
#include "common/minisign.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

#include <sodium.h>

#include "common/text.hpp"

namespace zw {
namespace {

constexpr std::string_view kUntrusted = "untrusted comment:";
// Ends with the space, so that cutting off this prefix leaves exactly the comment.
constexpr std::string_view kTrusted = "trusted comment: ";

// The views point into `text`, which must outlive them. A final newline adds no empty line:
// "a\r\nb\n" gives "a" and "b".
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// The text itself when it starts like a minisign file, else its base64 decoding.
Result<std::string> unwrap(std::string_view text) {
  std::string_view trimmed = trim(text);
  if (trimmed.starts_with(kUntrusted)) return std::string(trimmed);
  auto decoded = decode_base64(trimmed);
  // Decoded bytes count only if they start like a minisign file, so a bare key line fails here
  // although it is valid base64.
  if (decoded && trim(*decoded).starts_with(kUntrusted)) return std::string(trim(*decoded));
  return fail("not a minisign text");
}

// Reads N bytes unchecked: callers must first make sure that `bytes` holds that many.
template <std::size_t N>
void copy_bytes(std::array<std::uint8_t, N>& out, std::string_view bytes) {
  std::memcpy(out.data(), bytes.data(), N);
}

}  // namespace

Result<std::string> decode_base64(std::string_view text) {
  if (sodium_init() < 0) return fail("the crypto library could not start");
  // Four characters carry three bytes, and the extra 3 leave room for a partial group: 56
  // characters get 45 bytes for the 42 they hold.
  std::string out(text.size() / 4 * 3 + 3, '\0');
  std::size_t length = 0;
  const char* end = nullptr;
  // Given `end`, libsodium stops at the first character outside the alphabet and still reports
  // success, so the end position is compared as well.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(), nullptr,
                        &length, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size()) {
    return fail("not base64");
  }
  out.resize(length);
  return out;
}

std::string encode_base64(std::string_view bytes) {
  [[maybe_unused]] const int ready = sodium_init();
  // The encoded length counts a terminating NUL, which sodium_bin2base64 writes.
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating NUL
  return out;
}

std::string minisign_key_id_text(const MinisignKeyId& id) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  // Goes from the last byte to the first: bytes 01 02 03 04 05 06 07 08 print as 0807060504030201.
  for (auto it = id.rbegin(); it != id.rend(); ++it) {
    text += kHex[*it >> 4];
    text += kHex[*it & 0xF];
  }
  return text;
}

Result<MinisignPublicKey> parse_minisign_public_key(std::string_view text) {
  const auto bad = [] { return fail("the update key is not a minisign public key"); };
  std::string key_line;
  if (auto unwrapped = unwrap(text)) {
    auto lines = lines_of(*unwrapped);
    if (lines.size() < 2) return bad();
    key_line = std::string(trim(lines[1]));
  } else {
    // Neither text form matched, so the input is tried as the key line alone.
    key_line = std::string(trim(text));
  }
  auto raw = decode_base64(key_line);
  // 2 bytes of algorithm, 8 of key id and 32 of key make 42.
  if (!raw || raw->size() != 42 || raw->substr(0, 2) != "Ed") return bad();
  MinisignPublicKey key;
  copy_bytes(key.key_id, std::string_view(*raw).substr(2, 8));
  copy_bytes(key.key, std::string_view(*raw).substr(10, 32));
  return key;
}

Result<MinisignSignature> parse_minisign_signature(std::string_view text) {
  const auto bad = [] { return fail("the signature is not a minisign signature"); };
  auto unwrapped = unwrap(text);
  if (!unwrapped) return bad();
  auto lines = lines_of(*unwrapped);
  if (lines.size() < 4 || !lines[2].starts_with(kTrusted)) return bad();
  auto raw = decode_base64(trim(lines[1]));
  auto global = decode_base64(trim(lines[3]));
  // 2 + 8 + 64 = 74 bytes; the global signature is 64 bare bytes.
  if (!raw || raw->size() != 74 || !global || global->size() != 64) return bad();
  MinisignSignature sig;
  std::string_view algorithm = std::string_view(*raw).substr(0, 2);
  if (algorithm == "ED") {
    sig.prehashed = true;
  } else if (algorithm != "Ed") {
    return bad();
  }
  copy_bytes(sig.key_id, std::string_view(*raw).substr(2, 8));
  copy_bytes(sig.signature, std::string_view(*raw).substr(10, 64));
  // Kept untrimmed, because the global signature covers these exact bytes.
  sig.trusted_comment = std::string(lines[2].substr(kTrusted.size()));
  copy_bytes(sig.global_signature, *global);
  return sig;
}

Status verify_minisign(const MinisignPublicKey& key, std::string_view signature_text, std::string_view data) {
  if (sodium_init() < 0) return fail("the crypto library could not start");
  auto sig = parse_minisign_signature(signature_text);
  if (!sig) return fail(sig.error());
  // Compared before any hashing, so a wrong key is reported with both ids instead of as a mismatch
  // of the file.
  if (sig->key_id != key.key_id) {
    return fail("the signature was made with another key (key id " + minisign_key_id_text(sig->key_id) +
                ", expected " + minisign_key_id_text(key.key_id) + ")");
  }
  bool ok = false;
  if (sig->prehashed) {
    // The hash length must equal the signer's, since the signature covers all 64 bytes.
    std::array<unsigned char, crypto_generichash_BYTES_MAX> hash{};
    crypto_generichash(hash.data(), hash.size(), reinterpret_cast<const unsigned char*>(data.data()), data.size(),
                       nullptr, 0);
    ok = crypto_sign_verify_detached(sig->signature.data(), hash.data(), hash.size(), key.key.data()) == 0;
  } else {
    ok = crypto_sign_verify_detached(sig->signature.data(), reinterpret_cast<const unsigned char*>(data.data()),
                                     data.size(), key.key.data()) == 0;
  }
  if (!ok) return fail("the signature does not match the downloaded file");

  // The signed message is the signature's 64 bytes followed by the comment, so a comment taken
  // from another signature fails.
  std::string global_message(sig->signature.begin(), sig->signature.end());
  global_message += sig->trusted_comment;
  if (crypto_sign_verify_detached(sig->global_signature.data(),
                                  reinterpret_cast<const unsigned char*>(global_message.data()),
                                  global_message.size(), key.key.data()) != 0) {
    return fail("the signature's trusted comment does not verify");
  }
  return {};
}

}  // namespace zw
