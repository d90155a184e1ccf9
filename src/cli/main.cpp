// zestwick-cli: runs one command of the companion without a window.
//
//   zestwick-cli COMMAND [JSON-ARGS]
//   zestwick-cli watch
//
// Success prints the compact JSON result on standard output and exits 0; a
// failure prints its text on standard error and exits 1; a usage error exits 2.
// Events the command sends are printed on standard error as
// "event NAME PAYLOAD-JSON" lines. `watch` runs auto-sync until interrupted.
#include <cstdio>
#include <iostream>
#include <string>

#include "app/commands.hpp"
#include "cli/stderr_events.hpp"
#include "cli/watch.hpp"
#include "common/json.hpp"
#include "common/json_text_scan.hpp"
#include "sync/auth/credentials.hpp"
#include "sync/state.hpp"

namespace {

constexpr const char* kUsage =
    "usage: zestwick-cli COMMAND [JSON-ARGS]\n"
    "       zestwick-cli watch\n"
    "Runs one companion command and prints its JSON result, or with watch syncs\n"
    "automatically until interrupted (SIGINT or SIGTERM).\n"
    "Example: zestwick-cli set_prefs '{\"fields\":{\"paused\":true}}'\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << kUsage;
    return 2;
  }
  std::string name = argv[1];
  if (name == "-h" || name == "--help") {
    std::cout << kUsage;
    return 0;
  }
  if (name == "watch") {
    if (argc != 2) {
      std::cerr << kUsage;
      return 2;
    }
    return zwcli::watch();
  }
  zw::Json args = zw::Json::object();
  if (argc == 3) {
    auto parsed = zw::parse_json_within(argv[2]);
    if (!parsed) {
      std::cerr << "zestwick-cli: JSON-ARGS is not valid JSON: " << parsed.error() << '\n' << kUsage;
      return 2;
    }
    args = std::move(*parsed);
  }
  zw::CompanionState state(zw::load_tokens());
  zwcli::StderrEvents events;
  zw::AppContext ctx{state, events, nullptr};
  auto result = zw::run_command(ctx, name, args);
  if (!result) {
    std::cerr << result.error() << '\n';
    return 1;
  }
  std::cout << zw::to_json_text(*result) << '\n' << std::flush;
  return 0;
}
