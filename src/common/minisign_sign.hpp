#pragma once
// Making minisign keys and signatures, for the release stand-in and tests.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/minisign.hpp"

namespace zw {

struct MinisignSecretKey {
  MinisignKeyId key_id{};
  std::array<std::uint8_t, 64> secret{};  // libsodium's Ed25519 secret key (seed and public key)
  MinisignPublicKey public_key;
};

// A fresh key pair with a random key id.
MinisignSecretKey generate_minisign_key();

// The public key's two-line text form.
std::string minisign_public_key_text(const MinisignSecretKey& key);

// The four-line signature text of `data`.
std::string minisign_sign(const MinisignSecretKey& key, std::string_view data, std::string_view trusted_comment,
                          bool prehashed);

}  // namespace zw
