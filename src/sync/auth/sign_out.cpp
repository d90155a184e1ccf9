// logout: forget the record here and on the web service.
#include "sync/api_client.hpp"
#include "sync/auth/credentials.hpp"
#include "sync/auth/sign_in.hpp"
#include "sync/state.hpp"

namespace zw {

void logout(CompanionState& state) {
  if (auto tokens = state.take_tokens()) {
    // The answer does not matter: the device forgets the record either way.
    (void)send(api_request("POST", "/api/auth/companion/revoke", tokens->access_token, Json::object()));
  }
  delete_tokens();
}

}  // namespace zw
