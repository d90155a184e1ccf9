// exchange_code: the login code and verifier for a credential record.
#include "sync/api_client.hpp"
#include "sync/auth/sign_in.hpp"
#include "sync/auth/token_response.hpp"

namespace zw {

// Trades the login code and verifier for tokens in one POST sent without a bearer token. A failed
// send, a non-2xx status and unreadable JSON each end it early; the status is tested first, so an
// error page is quoted, not parsed.
Result<Tokens> exchange_code(const std::string& code, const std::string& verifier, const std::string& redirect) {
  auto response = send(api_request("POST", "/api/auth/companion/token", std::nullopt,
                                   Json{{"code", code}, {"code_verifier", verifier}, {"redirect_uri", redirect}}));
  if (!response) return fail("token request failed: " + response.error());
  if (!is_success(response->status)) {
    return fail("token exchange failed (" + status_text(response->status) + "): " + error_body(*response));
  }
  auto body = read_json(*response);
  if (!body) return fail(body.error());
  return tokens_from_response(*body, TokenResponseKind::login);
}

}  // namespace zw
