#include "sync/maps/picture_source.hpp"

#include "common/text.hpp"
#include "platform/http_transport.hpp"
#include "sync/api_client.hpp"

namespace zw {
namespace {

constexpr int kMaxRedirects = 5;

struct ParsedUrl {
  std::string url;     // normalised, as the HTTP client sends it
  std::string scheme;  // lower case
  PictureHost where;   // the port only when the URL names one
};

// The URL read by the HTTP client's own parser, so that the host checked is
// the host connected to. URLs with user names or passwords are refused.
std::optional<ParsedUrl> parse_url(std::string_view text) {
  auto url = platform::parse_http_url(text);
  if (!url || url->has_credentials) return std::nullopt;
  std::string name = ascii_lower(url->host);
  if (name.size() >= 2 && name.front() == '[' && name.back() == ']') name = name.substr(1, name.size() - 2);
  return ParsedUrl{url->url, ascii_lower(url->scheme), PictureHost{name, url->port}};
}

// A configured picture host, "host", "host:port" or "[v6]:port".
PictureHost configured_host(std::string_view text) {
  auto parsed = parse_url("https://" + std::string(text) + "/");
  return parsed ? parsed->where : PictureHost{ascii_lower(text), ""};
}

}  // namespace

PictureRules picture_rules(const Deployment& deployment) {
  PictureRules rules;
  rules.base_url = deployment.base_url;
  for (const std::string& host : deployment.picture_hosts) rules.hosts.push_back(configured_host(host));
  auto base = parse_url(deployment.base_url);
  if (base && base->scheme == "http" && is_loopback_host(base->where.host)) rules.dev_http = base->where;
  return rules;
}

std::optional<std::string> allowed_picture_url(const PictureRules& rules, std::string_view url) {
  auto parsed = parse_url(url);
  if (!parsed) return std::nullopt;
  const PictureHost& where = parsed->where;
  if (parsed->scheme == "http") {
    if (rules.dev_http && where == *rules.dev_http) return parsed->url;
    return std::nullopt;
  }
  if (parsed->scheme != "https") return std::nullopt;
  for (const PictureHost& allowed : rules.hosts) {
    if (where.host == allowed.host && (allowed.port.empty() || where.port == allowed.port)) return parsed->url;
  }
  return std::nullopt;
}

std::optional<std::string> download_picture(const PictureRules& rules, std::string_view url) {
  auto target = allowed_picture_url(rules, url);
  for (int hop = 0; target && hop <= kMaxRedirects; ++hop) {
    ApiRequest request{"GET", *target, std::nullopt, std::nullopt};
    request.absolute_url = true;
    request.body_limit = kMaxPictureBytes + 1;
    auto sent = send(request);
    if (!sent || sent->body_over_limit || !sent->body_complete) return std::nullopt;
    if (is_success(sent->status)) return std::move(sent->body);
    if (sent->status < 300 || sent->status > 399 || sent->redirect_url.empty()) return std::nullopt;
    target = allowed_picture_url(rules, sent->redirect_url);  // never to a host outside the three
  }
  return std::nullopt;
}

}  // namespace zw
