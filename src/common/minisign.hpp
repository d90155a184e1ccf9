#pragma once
// Checking minisign signatures: an Ed25519 signature over the file (or over
// its BLAKE2b-512 hash for prehashed signatures) and the global signature
// that binds the trusted comment to it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/result.hpp"

namespace zw {

using MinisignKeyId = std::array<std::uint8_t, 8>;

struct MinisignPublicKey {
  MinisignKeyId key_id{};
  std::array<std::uint8_t, 32> key{};
};

struct MinisignSignature {
  bool prehashed = false;  // "ED": signed over BLAKE2b-512 of the file; "Ed": over the file
  MinisignKeyId key_id{};
  std::array<std::uint8_t, 64> signature{};
  std::string trusted_comment;  // the text after "trusted comment: "
  std::array<std::uint8_t, 64> global_signature{};
};

// Reads a public key given as its two-line text, that text encoded in base64,
// or the key line alone.
Result<MinisignPublicKey> parse_minisign_public_key(std::string_view text);

// Reads a signature given as its four-line text or that text encoded in base64.
Result<MinisignSignature> parse_minisign_signature(std::string_view text);

// Succeeds only when `signature` was made over `data` by `key` and its trusted
// comment is the signer's.
Status verify_minisign(const MinisignPublicKey& key, std::string_view signature, std::string_view data);

// The key id as minisign prints it (upper-case hex of the little-endian number).
std::string minisign_key_id_text(const MinisignKeyId& id);

// Standard base64 (with padding) to bytes; none on malformed input.
Result<std::string> decode_base64(std::string_view text);
std::string encode_base64(std::string_view bytes);

}  // namespace zw
