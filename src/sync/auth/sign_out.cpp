// logout: forget the record here and on the web service.
#include <mutex>

#include "sync/api_client.hpp"
#include "sync/auth/credentials.hpp"
#include "sync/auth/sign_in.hpp"
#include "sync/state.hpp"

namespace zw {

void logout(CompanionState& state) {
  std::optional<Tokens> tokens;
  {
    // Slot and store are emptied together: a refresh still under way finds
    // its record gone and keeps nothing (see keep_refreshed_tokens).
    std::lock_guard keeping(state.credential_lock());
    tokens = state.take_tokens();
    delete_tokens();
  }
  if (tokens) {
    // The answer does not matter: the device forgets the record either way.
    (void)send(api_request("POST", "/api/auth/companion/revoke", tokens->access_token, Json::object()));
  }
}

}  // namespace zw
