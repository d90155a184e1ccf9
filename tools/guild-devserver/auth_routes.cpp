// Sign-in and tokens: the browser's sign-in page, the PKCE code exchange,
// refresh (rotating both tokens) and revoke.
#include "common/percent_encoding.hpp"
#include "routes.hpp"

namespace devserver {
namespace {

// Only a loopback callback of the form http://127.0.0.1:<port>/callback.
bool is_loopback_callback(const std::string& uri) {
  // The return inside the loop settles the answer for whichever prefix matches, since a URI can
  // start with only one of them. Both the numeric address and localhost are accepted.
  for (std::string_view prefix : {"http://127.0.0.1:", "http://localhost:"}) {
    if (!uri.starts_with(prefix)) continue;
    std::string_view rest = std::string_view(uri).substr(prefix.size());
    std::size_t digits = 0;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
    return digits > 0 && digits <= 5 && rest.substr(digits) == "/callback";
  }
  return false;
}

// Joins with a plain "?", which relies on is_loopback_callback having refused a redirect with a
// query of its own. Values in the query must be encoded by the caller.
std::string callback_url(const std::string& redirect, const std::string& query) { return redirect + "?" + query; }

std::string sign_in_page(const DemoUser& user, const std::string& approve, const std::string& deny) {
  // A user who is not a member is shown as such even if the officer flag is set.
  std::string roles = user.member ? (user.officer ? "guild officer" : "guild member") : "not a guild member";
  return "<!doctype html><html><head><meta charset=\"utf-8\"><title>Sign in - Zestwick guild</title>"
         "<style>body{font-family:sans-serif;max-width:30rem;margin:4rem auto;line-height:1.5}"
         "a.button{display:inline-block;padding:.6rem 1.2rem;background:#5865f2;color:#fff;border-radius:6px;"
         "text-decoration:none}</style></head><body>"
         "<h1>Zestwick guild</h1>"
         "<p>Zestwick Companion on this computer asks to act for you.</p>"
         "<p>Signed in with Discord as <strong>" +
         html_escape(user.name) + "</strong> (" + html_escape(roles) + ", id " + html_escape(user.id) +
         ").</p>"
         "<p><a class=\"button\" id=\"approve\" href=\"" +
         html_escape(approve) + "\">Sign in</a> &nbsp; <a id=\"deny\" href=\"" + html_escape(deny) +
         "\">Cancel</a></p>"
         "<p><small>Local stand-in for the guild web service.</small></p></body></html>";
}

// Checks every parameter before issuing a code, so a refused request leaves none pending. The
// redirect is checked first because both answers are built on it.
void start(const httplib::Request& req, httplib::Response& res, DevState& state) {
  const std::string redirect = req.get_param_value("redirect_uri");
  const std::string client_state = req.get_param_value("state");
  const std::string challenge = req.get_param_value("code_challenge");
  if (!is_loopback_callback(redirect)) return reply_text(res, 400, "redirect_uri must be a loopback /callback");
  if (req.get_param_value("code_challenge_method") != "S256") {
    return reply_text(res, 400, "code_challenge_method must be S256");
  }
  // An S256 challenge is a 32-byte SHA-256 digest in unpadded base64url: 256 bits at 6 bits a
  // character need 43 characters.
  if (challenge.size() != 43) return reply_text(res, 400, "code_challenge must be 43 characters");
  if (client_state.empty()) return reply_text(res, 400, "state is missing");

  // The client may choose any text as its state; unencoded, a state such as "a&b" would split into
  // two parameters on the way back.
  const std::string encoded_state = zw::percent_encode(client_state);
  const std::string code = state.issue_code(redirect, challenge);
  const std::string approve = callback_url(redirect, "code=" + code + "&state=" + encoded_state);
  // Either the server setting or auto=1 in the request skips the page and goes directly to the
  // approve URL.
  if (state.settings().auto_redirect || req.get_param_value("auto") == "1") {
    res.set_redirect(approve, 302);
    return;
  }
  const std::string deny = callback_url(redirect, "error=access_denied&state=" + encoded_state);
  res.set_content(sign_in_page(state.settings().user, approve, deny), "text/html; charset=utf-8");
}

void token(const httplib::Request& req, httplib::Response& res, DevState& state) {
  auto body = json_object_body(req);
  // Dereferences body, so it may be called only after the check for a missing body below. A
  // missing key and a value that is not a string both give an empty string.
  auto text = [&](const char* key) {
    auto it = body->find(key);
    return it != body->end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  if (!body) return reply_text(res, 400, "body must be a JSON object");
  const std::string code = text("code"), verifier = text("code_verifier"), redirect = text("redirect_uri");
  if (code.empty() || verifier.empty() || redirect.empty()) {
    return reply_text(res, 400, "code, code_verifier and redirect_uri are required");
  }
  auto pending = state.take_code(code);
  if (!pending) return reply_text(res, 400, "invalid or used code");
  if (pending->redirect_uri != redirect) return reply_text(res, 400, "redirect_uri does not match");
  // Ties the exchange to the client that began the sign-in: hashing its verifier must reproduce
  // the challenge sent to start.
  if (s256(verifier) != pending->challenge) return reply_text(res, 400, "code_verifier does not match");
  reply_json(res, 200, state.open_session(pending->user));
}

void refresh(const httplib::Request& req, httplib::Response& res, DevState& state) {
  auto body = json_object_body(req);
  std::string refresh_token;
  if (body && body->contains("refresh_token") && (*body)["refresh_token"].is_string()) {
    refresh_token = (*body)["refresh_token"].get<std::string>();
  }
  // A malformed body, a missing or non-string token and an empty one all skip rotate and get the
  // same 401 as a token it refuses.
  auto answer = refresh_token.empty() ? std::nullopt : state.rotate(refresh_token);
  if (!answer) return reply_text(res, 401, "invalid or expired refresh token");
  reply_json(res, 200, *answer);
}

void revoke(const httplib::Request& req, httplib::Response& res, DevState& state) {
  if (!state.revoke(bearer_token(req))) return reply_text(res, 401, "unknown access token");
  reply_json(res, 200, Json::object());
}

}  // namespace

// The handlers capture state by reference, so it must outlive the server's use of them.
void add_auth_routes(httplib::Server& server, DevState& state) {
  server.Get("/api/auth/companion/start",
             [&state](const httplib::Request& req, httplib::Response& res) { start(req, res, state); });
  server.Post("/api/auth/companion/token",
              [&state](const httplib::Request& req, httplib::Response& res) { token(req, res, state); });
  server.Post("/api/auth/companion/refresh",
              [&state](const httplib::Request& req, httplib::Response& res) { refresh(req, res, state); });
  server.Post("/api/auth/companion/revoke",
              [&state](const httplib::Request& req, httplib::Response& res) { revoke(req, res, state); });
}

}  // namespace devserver
