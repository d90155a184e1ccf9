/*
 * Decides what a parsed request may reach, without doing the work itself. The host, the origin and
 * the key in the path are checked in that order before the rest of the path picks a command, the
 * event stream or a file.
 */
#include "shell/page_host/page_request_rules.hpp"

#include <sodium.h>

namespace zw {
namespace {

// Compares in a time that does not depend on where the texts differ.
bool same_secret(std::string_view sent, std::string_view secret) {
  // sodium_memcmp reads the same number of bytes from both sides, so the lengths must match first.
  if (sent.size() != secret.size()) return false;
  return sodium_memcmp(sent.data(), secret.data(), secret.size()) == 0;
}

}  // namespace

std::string PageHostAddress::host() const { return "127.0.0.1:" + std::to_string(port); }
std::string PageHostAddress::origin() const { return "http://" + host(); }
std::string PageHostAddress::page_url() const { return origin() + "/" + secret + "/"; }

PageRequestRoute route_page_request(const HttpRequest& request, const PageHostAddress& address) {
  const std::string* host = request.header("host");
  if (!host || *host != address.host()) return RefuseRequest{421, "wrong host"};
  // A missing Origin passes, since browsers leave it out when they simply open a page.
  if (const std::string* origin = request.header("origin"); origin && *origin != address.origin()) {
    return RefuseRequest{403, "foreign origin"};
  }

  std::string_view path = request.path();
  path.remove_prefix(1);  // the target always starts with '/'
  const std::size_t slash = path.find('/');
  if (slash == std::string_view::npos || !same_secret(path.substr(0, slash), address.secret)) {
    return RefuseRequest{403, "missing or wrong page key"};
  }
  // Keeps the slash: "/KEY/events" leaves "/events" and "/KEY/" leaves "/".
  const std::string_view rest = path.substr(slash);

  const bool get = request.method == "GET";
  if (rest == "/command") {
    if (request.method != "POST") return RefuseRequest{405, "commands are sent with POST"};
    return RunPageCommand{};
  }
  if (rest == "/events") {
    if (!get) return RefuseRequest{405, "events are read with GET"};
    return StreamPageEvents{};
  }
  if (!get && request.method != "HEAD") return RefuseRequest{405, "the page's files are read with GET"};
  return ServePageFile{std::string(rest)};
}

}  // namespace zw
