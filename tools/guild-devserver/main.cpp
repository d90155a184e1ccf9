// guild-devserver: a small local stand-in for the guild web service.
//
//   guild-devserver [--port N] [--port-file PATH] [--access-ttl SECONDS]
//                   [--refresh-ttl SECONDS] [--user-id ID] [--user-name NAME]
//                   [--not-member] [--officer] [--auto-redirect]
//                   [--state-file PATH] [--fail-status N] [--fail-body TEXT] [--fail-delay-ms N] [--fail-path PREFIX]
//                   [--release-file PATH] [--release-version V] [--release-notes TEXT]
//                   [--release-key-file PATH]
//
// Listens on 127.0.0.1 (port 0, the default, lets the system choose) and prints
// its base URL, e.g. "http://127.0.0.1:41234", as the first line on standard
// output. Every setting can also be changed while it runs through /__control/.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include "routes.hpp"

namespace {

// Marks, between the two routing handlers, an answer to hold until let-go.
constexpr const char* kHoldAnswerMark = "X-Devserver-Hold-Answer";

constexpr const char* kUsage =
    "usage: guild-devserver [options]\n"
    "  --port N               port on 127.0.0.1 (default 0: chosen by the system)\n"
    "  --port-file PATH       also write the port number to PATH\n"
    "  --access-ttl SECONDS   access token lifetime (default 3600)\n"
    "  --refresh-ttl SECONDS  refresh token lifetime (default 2592000)\n"
    "  --user-id ID           the demo member's Discord id\n"
    "  --user-name NAME       the demo member's name on the sign-in page\n"
    "  --not-member           the demo user is not a guild member\n"
    "  --officer              the demo member is an officer\n"
    "  --auto-redirect        the sign-in page redirects to the companion at once\n"
    "  --state-file PATH      keep the signed-in sessions in PATH across restarts\n"
    "  --fail-status N        answer every /api request with status N ...\n"
    "  --fail-body TEXT       ... and this body\n"
    "  --fail-delay-ms N      wait N ms before answering each /api request\n"
    "  --fail-path PREFIX     limit the failure to paths starting with PREFIX\n"
    "  --release-file PATH    the program file the release manifest offers\n"
    "  --release-version V    the offered version (default: this build's, no update)\n"
    "  --release-notes TEXT   the release notes\n"
    "  --release-key-file PATH  write the release signing key's public half (base64) to PATH\n"
    "Prints its base URL as the first line on standard output.\n";

bool parse_int(const std::string& text, long long& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

struct Options {
  int port = 0;
  std::string port_file;
  std::string state_file;
  devserver::Settings settings;
  devserver::Failure failure;
  devserver::ReleaseOptions release;
};

bool parse_options(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string flag = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    auto number = [&](long long& out) {
      std::string text;
      return value(text) && parse_int(text, out);
    };
    long long n = 0;
    if (flag == "--port" && number(n) && n >= 0 && n <= 65535) {
      o.port = static_cast<int>(n);
    } else if (flag == "--port-file" && value(o.port_file)) {
    } else if (flag == "--state-file" && value(o.state_file)) {
    } else if (flag == "--access-ttl" && number(n)) {
      o.settings.access_ttl = std::chrono::seconds(n);
    } else if (flag == "--refresh-ttl" && number(n)) {
      o.settings.refresh_ttl = std::chrono::seconds(n);
    } else if (flag == "--user-id" && value(o.settings.user.id)) {
    } else if (flag == "--user-name" && value(o.settings.user.name)) {
    } else if (flag == "--not-member") {
      o.settings.user.member = false;
    } else if (flag == "--officer") {
      o.settings.user.officer = true;
    } else if (flag == "--auto-redirect") {
      o.settings.auto_redirect = true;
    } else if (flag == "--fail-status" && number(n) && n >= 100 && n <= 999) {
      o.failure.status = static_cast<int>(n);
    } else if (flag == "--fail-body" && value(o.failure.body)) {
    } else if (flag == "--fail-delay-ms" && number(n) && n >= 0) {
      o.failure.delay_ms = static_cast<int>(n);
    } else if (flag == "--fail-path" && value(o.failure.path_prefix)) {
    } else if (flag == "--release-file" && value(o.release.file)) {
    } else if (flag == "--release-version" && value(o.release.version)) {
    } else if (flag == "--release-notes" && value(o.release.notes)) {
    } else if (flag == "--release-key-file" && value(o.release.public_key_file)) {
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::cout << kUsage;
    return 0;
  }
  if (!parse_options(argc, argv, options)) {
    std::cerr << kUsage;
    return 2;
  }
  if (options.failure.path_prefix.empty()) options.failure.path_prefix = "/api/";

  devserver::DevState state(options.settings);
  if (options.failure.status != 0 || options.failure.delay_ms > 0) state.set_failure(options.failure);
  if (!options.state_file.empty()) {
    if (auto failed = state.keep_sessions_in(options.state_file)) {
      std::cerr << "guild-devserver: " << *failed << '\n';
      return 1;
    }
  }

  httplib::Server server;
  server.new_task_queue = [] { return new httplib::ThreadPool(32); };
  server.set_tcp_nodelay(true);  // answers go out at once, not after the client's delayed ACK
  server.set_pre_routing_handler([&state](const httplib::Request& req, httplib::Response& res) {
    if (req.path.starts_with("/__control/")) return httplib::Server::HandlerResponse::Unhandled;
    auto failure = state.take_failure(req.path);
    if (!failure) return httplib::Server::HandlerResponse::Unhandled;
    if (failure->hold) state.hold_request();
    // Handled now; the post-routing handler holds the answer (see there).
    if (failure->hold_answer) res.set_header(kHoldAnswerMark, "1");
    if (failure->delay_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(failure->delay_ms));
    if (failure->status == 0) return httplib::Server::HandlerResponse::Unhandled;
    devserver::reply_text(res, failure->status, failure->body);
    return httplib::Server::HandlerResponse::Handled;
  });
  // Logged before the answer is written (the logger runs after it), so a
  // client that got its answer finds its request in the log.
  server.set_post_routing_handler([&state](const httplib::Request& req, httplib::Response& res) {
    if (req.path.starts_with("/__control/")) return;
    state.log_request({req.method, req.path, req.get_header_value("User-Agent"), req.get_header_value("Content-Type"),
                       req.get_header_value("Authorization").starts_with("Bearer "), res.status});
    // The service has done the work; its answer is still on the way.
    if (res.has_header(kHoldAnswerMark)) {
      res.headers.erase(kHoldAnswerMark);
      state.hold_request();
    }
  });

  // Route groups; a new group is one file and one line here.
  devserver::add_auth_routes(server, state);
  devserver::add_control_routes(server, state);
  devserver::add_companion_routes(server, state);
  devserver::add_map_routes(server, state);
  devserver::add_release_routes(server, options.release);

  int port = options.port == 0 ? server.bind_to_any_port("127.0.0.1")
                               : (server.bind_to_port("127.0.0.1", options.port) ? options.port : -1);
  if (port <= 0) {
    std::cerr << "guild-devserver: could not listen on 127.0.0.1:" << options.port << '\n';
    return 1;
  }
  if (!options.port_file.empty()) {
    // Written beside and renamed, so a reader never sees half a number.
    std::string temp = options.port_file + ".tmp";
    std::ofstream(temp) << port << '\n';
    std::rename(temp.c_str(), options.port_file.c_str());
  }
  std::cout << "http://127.0.0.1:" << port << '\n' << std::flush;
  return server.listen_after_bind() ? 0 : 1;
}
