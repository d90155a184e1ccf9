#pragma once
// The credential record of the signed-in member.
#include <string>

namespace zw {

struct Tokens {
  std::string access_token;
  std::string refresh_token;
  std::string access_expires_at;   // RFC 3339, as the web service sent it
  std::string refresh_expires_at;  // RFC 3339, stored and never consulted
  std::string user_id;
  bool member = false;
  bool officer = false;
  std::string paired_at;  // RFC 3339 UTC, kept through refreshes

  bool operator==(const Tokens&) const = default;
};

}  // namespace zw
