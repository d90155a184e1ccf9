#pragma once
// The secrets of one sign-in attempt (PKCE, RFC 7636, method S256).
#include <cstddef>
#include <string>
#include <string_view>

namespace zw {

// `bytes` bytes from the system's cryptographic random source, base64url
// without padding (32 bytes give 43 characters, 16 give 22).
std::string random_token(std::size_t bytes);

// base64url without padding of the SHA-256 digest of the verifier's text.
std::string pkce_challenge(std::string_view verifier);

}  // namespace zw
