#pragma once
// Which requests the page host answers. The page lives at
// http://127.0.0.1:PORT/SECRET/ with a secret made for this launch, so only
// whoever was handed that address can load it or send commands:
//   - a Host other than exactly 127.0.0.1:PORT is refused with 421 (a web
//     page that points its own name at 127.0.0.1 cannot reach the host);
//   - an Origin other than the page's own is refused with 403 (absent is
//     allowed: a browser sends none on a plain navigation);
//   - a path that does not start with the secret is refused with 403;
//   - "SECRET/command" takes only POST, "SECRET/events" and the page's files
//     only GET (and HEAD for files): anything else is 405.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "shell/page_host/http_request.hpp"

namespace zw {

struct PageHostAddress {
  std::uint16_t port = 0;
  std::string secret;  // base64url text, no '/'

  std::string host() const;    // "127.0.0.1:PORT"
  std::string origin() const;  // "http://127.0.0.1:PORT"
  std::string page_url() const;  // "http://127.0.0.1:PORT/SECRET/"
};

struct RefuseRequest {
  int status = 403;
  std::string reason;  // short, for the answer's body and the log; never holds the secret
};
struct ServePageFile {
  std::string path;  // below the secret, with its leading '/': "/" or "/main.js"
};
struct RunPageCommand {};
struct StreamPageEvents {};
using PageRequestRoute = std::variant<RefuseRequest, ServePageFile, RunPageCommand, StreamPageEvents>;

PageRequestRoute route_page_request(const HttpRequest& request, const PageHostAddress& address);

}  // namespace zw
