#pragma once
// Where map pictures may come from, and their download: https on the three
// configured picture hosts only (plus the development base URL's own http
// host), no Authorization header, at most 10 MiB.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/deployment.hpp"

namespace zw {

inline constexpr std::size_t kMaxPictureBytes = 10 * 1024 * 1024;

struct PictureHost {
  std::string host;  // lower case, IPv6 addresses without brackets
  std::string port;  // empty: any port

  bool operator==(const PictureHost&) const = default;
};

struct PictureRules {
  std::string base_url;                // the web service base URL, for hrefs that begin with one "/"
  std::vector<PictureHost> hosts;      // https pictures come from these
  std::optional<PictureHost> dev_http;  // the host and port of a loopback http base URL
};

PictureRules picture_rules(const Deployment& deployment);

// The URL as the HTTP client will fetch it, when it is an absolute https URL
// on one of the allowed hosts (or an http URL on the development host); none
// otherwise.
std::optional<std::string> allowed_picture_url(const PictureRules& rules, std::string_view url);

// The picture's bytes; none when the URL is not allowed, on a network error, a
// status outside 200 to 299, a redirect to a URL that is not allowed, or as
// soon as more than 10 MiB have arrived.
std::optional<std::string> download_picture(const PictureRules& rules, std::string_view url);

}  // namespace zw
