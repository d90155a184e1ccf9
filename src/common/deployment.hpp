#pragma once
// The deployment settings in effect: the build's values, or, when the
// environment variable ZESTWICK_BASE_URL is set, that base URL with the picture
// hosts and the update manifest following it. With a loopback base URL,
// ZESTWICK_UPDATE_PUBLIC_KEY (when set) replaces the update public key.
#include <array>
#include <string>
#include <string_view>

#include "common/result.hpp"

namespace zw {

struct Deployment {
  std::string base_url;                   // without a trailing '/'
  std::string site_host;
  std::array<std::string, 3> picture_hosts;  // host or host:port
  std::string update_manifest_url;
  std::string update_public_key;
};

// Fails when ZESTWICK_BASE_URL is set but not acceptable: it must be an
// http(s) URL, and plain http only for a loopback host.
Result<Deployment> deployment();

// The parts of an absolute http(s) URL that the checks need.
struct UrlParts {
  std::string scheme;  // lower case
  std::string host;    // lower case, without brackets
  std::string authority;  // host[:port] as written, lower case
};
Result<UrlParts> split_url(std::string_view url);

// 127.0.0.0/8, ::1 or "localhost".
bool is_loopback_host(std::string_view host);

}  // namespace zw
