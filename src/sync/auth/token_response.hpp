#pragma once
// Turning the web service's login or refresh answer into a credential record.
#include "common/json.hpp"
#include "common/result.hpp"
#include "sync/tokens.hpp"

namespace zw {

enum class TokenResponseKind { login, refresh };

// Reads accessToken, refreshToken, accessExpiresAt and refreshExpiresAt (each a
// non-empty text), then for a login the `user` object (paired_at is now), or for
// a refresh the member fields and paired_at of `previous`. Fails with
// "login response is missing <key>", "refresh response is missing <key>" or
// "login response is missing the user".
Result<Tokens> tokens_from_response(const Json& response, TokenResponseKind kind, const Tokens& previous = {});

}  // namespace zw
