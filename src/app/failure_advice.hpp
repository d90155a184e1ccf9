#pragma once
// A sync failure text turned into advice a player can act on: the same words
// the page's Sync card shows for it.
#include <string>
#include <string_view>

namespace zw {

// `site_host` is the guild web site's host as the page names it.
std::string failure_advice(std::string_view error, std::string_view site_host);

// True when the failure means the sign-in expired and only signing in again helps.
bool is_sign_in_expired(std::string_view error);

}  // namespace zw
