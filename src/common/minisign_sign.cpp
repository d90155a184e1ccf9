/*
 * Generates key pairs and writes the texts that the minisign parsers read back. A secret key
 * carries its public half and a shared key id, which goes into both the key text and each
 * signature so that verification can match them. Signing runs twice: over the data or its hash,
 * then over that signature joined with the trusted comment.
 */
#include "common/minisign_sign.hpp"

#include <sodium.h>

namespace zw {
namespace {

// Borrows the array's bytes, so `a` must outlive the view.
template <std::size_t N>
std::string_view bytes_of(const std::array<std::uint8_t, N>& a) {
  return {reinterpret_cast<const char*>(a.data()), N};
}

}  // namespace

MinisignSecretKey generate_minisign_key() {
  [[maybe_unused]] const int ready = sodium_init();
  MinisignSecretKey key;
  crypto_sign_keypair(key.public_key.key.data(), key.secret.data());
  randombytes_buf(key.key_id.data(), key.key_id.size());
  // Both halves need the same id, or verify_minisign would reject the pair.
  key.public_key.key_id = key.key_id;
  return key;
}

std::string minisign_public_key_text(const MinisignSecretKey& key) {
  std::string raw = "Ed";
  raw += bytes_of(key.key_id);
  raw += bytes_of(key.public_key.key);
  return "untrusted comment: minisign public key " + minisign_key_id_text(key.key_id) + "\n" + encode_base64(raw) +
         "\n";
}

// `trusted_comment` must be a single line: a newline would push the global signature off the
// fourth line, where the parser expects it.
std::string minisign_sign(const MinisignSecretKey& key, std::string_view data, std::string_view trusted_comment,
                          bool prehashed) {
  [[maybe_unused]] const int ready = sodium_init();
  std::array<std::uint8_t, 64> signature{};
  if (prehashed) {
    std::array<unsigned char, crypto_generichash_BYTES_MAX> hash{};
    crypto_generichash(hash.data(), hash.size(), reinterpret_cast<const unsigned char*>(data.data()), data.size(),
                       nullptr, 0);
    crypto_sign_detached(signature.data(), nullptr, hash.data(), hash.size(), key.secret.data());
  } else {
    crypto_sign_detached(signature.data(), nullptr, reinterpret_cast<const unsigned char*>(data.data()), data.size(),
                         key.secret.data());
  }
  // Same order as in verify_minisign: signature first, then comment.
  std::string global_message(bytes_of(signature));
  global_message += trusted_comment;
  std::array<std::uint8_t, 64> global{};
  crypto_sign_detached(global.data(), nullptr, reinterpret_cast<const unsigned char*>(global_message.data()),
                       global_message.size(), key.secret.data());

  // This tag tells the verifier whether to hash the data first.
  std::string raw = prehashed ? "ED" : "Ed";
  raw += bytes_of(key.key_id);
  raw += bytes_of(signature);
  return "untrusted comment: signature from minisign secret key\n" + encode_base64(raw) + "\ntrusted comment: " +
         std::string(trusted_comment) + "\n" + encode_base64(bytes_of(global)) + "\n";
}

}  // namespace zw
