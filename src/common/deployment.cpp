/*
 * Chooses between the compiled-in settings and those derived from an override URL. deployment()
 * starts from the build's values, lets split_url take the override apart, and asks
 * is_loopback_host whether plain http is acceptable and whether the update key may be replaced. An
 * unacceptable override is an error, not a return to the build's values.
 */
#include "common/deployment.hpp"

#include "common/build_config.hpp"
#include "common/paths.hpp"
#include "common/text.hpp"

namespace zw {

Result<UrlParts> split_url(std::string_view url) {
  auto sep = url.find("://");
  if (sep == std::string_view::npos) return fail("not an absolute URL: " + std::string(url));
  UrlParts parts;
  parts.scheme = ascii_lower(url.substr(0, sep));
  std::string_view rest = url.substr(sep + 3);
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  // User information goes before the port is looked for: in a:b@host the colon search would
  // otherwise take "a" as the host.
  if (auto at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
  parts.authority = ascii_lower(authority);
  std::string_view host = authority;
  // An IPv6 address has colons of its own, so the brackets mark its end: [::1]:8080 gives the host
  // ::1, while the authority keeps brackets and port.
  if (!host.empty() && host.front() == '[') {
    auto close = host.find(']');
    if (close == std::string_view::npos) return fail("not an absolute URL: " + std::string(url));
    host = host.substr(1, close - 1);
  } else if (auto colon = host.rfind(':'); colon != std::string_view::npos) {
    host = host.substr(0, colon);
  }
  if (host.empty()) return fail("not an absolute URL: " + std::string(url));
  parts.host = ascii_lower(host);
  return parts;
}

bool is_loopback_host(std::string_view host) {
  if (host == "localhost" || host == "::1") return true;
  if (!host.starts_with("127.")) return false;
  int dots = 0;
  for (char c : host) {
    if (c == '.') {
      ++dots;
    } else if (c < '0' || c > '9') {
      return false;
    }
  }
  return dots == 3;
}

Result<Deployment> deployment() {
  Deployment d{build::kBaseUrl,
               build::kSiteHost,
               {build::kPictureHosts[0], build::kPictureHosts[1], build::kPictureHosts[2]},
               build::kUpdateManifestUrl,
               build::kUpdatePublicKey};
  std::string override_url = env_text("ZESTWICK_BASE_URL");
  if (override_url.empty()) return d;
  while (!override_url.empty() && override_url.back() == '/') override_url.pop_back();
  auto parts = split_url(override_url);
  if (!parts) return fail("ZESTWICK_BASE_URL: " + parts.error());
  if (parts->scheme != "https" && !(parts->scheme == "http" && is_loopback_host(parts->host))) {
    return fail("ZESTWICK_BASE_URL must use https (plain http only for a loopback host)");
  }
  d.base_url = override_url;
  d.site_host = parts->authority;
  d.picture_hosts = {parts->authority, parts->authority, parts->authority};
  // Relies on the trailing slashes being removed above; otherwise the joined address would have a
  // double slash.
  d.update_manifest_url = override_url + "/companion/latest.json";
  // A development or test service on this machine signs its releases with a
  // key of its own; a remote service never replaces the build's key.
  if (std::string key = env_text("ZESTWICK_UPDATE_PUBLIC_KEY"); !key.empty() && is_loopback_host(parts->host)) {
    d.update_public_key = key;
  }
  return d;
}

}  // namespace zw
