// zestwick-cli: runs one command of the companion without a window.
//
//   zestwick-cli COMMAND [JSON-ARGS]
//   zestwick-cli watch
//
// Success prints the compact JSON result on standard output and exits 0; a
// failure of the command (an unknown command and a bad argument included)
// prints its text on standard error and exits 1; a usage error (wrong number
// of arguments, JSON-ARGS that is not JSON) exits 2.
// Events the command sends are printed on standard error as
// "event NAME PAYLOAD-JSON" lines. `watch` runs auto-sync until interrupted.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/command_json.hpp"
#include "app/commands.hpp"
#include "cli/arguments.hpp"
#include "cli/self_update.hpp"
#include "cli/stderr_events.hpp"
#include "cli/watch.hpp"
#include "common/app_version.hpp"
#include "common/json.hpp"
#include "common/json_text_scan.hpp"
#include "sync/auth/credentials.hpp"
#include "sync/state.hpp"

namespace {

// Goes to standard error with exit status 2 on a usage error, and to standard output ahead of the
// help text.
constexpr const char* kUsage =
    "usage: zestwick-cli COMMAND [JSON-ARGS]\n"
    "       zestwick-cli watch\n"
    "       zestwick-cli --help | --version\n";

// Written by hand, not built from the dispatcher: a new or renamed command has to be entered here
// too, and the exit statuses described must match what main returns.
constexpr const char* kHelp =
    "Runs one companion command without the window and prints its JSON result,\n"
    "or with watch syncs automatically until interrupted (SIGINT or SIGTERM).\n"
    "\n"
    "Commands (JSON-ARGS is one JSON object; commands without arguments need none):\n"
    "  pair                       sign in through the browser (prints the address\n"
    "                             to open by hand if the browser shows nothing)\n"
    "  cancel_pair                end the wait of a sign-in in this process (the\n"
    "                             window's Cancel; here pair ends with Ctrl+C)\n"
    "  pair_status                who is signed in\n"
    "  logout                     sign out and forget the stored sign-in\n"
    "  sync_now                   one forced sync; its events on standard error\n"
    "  get_status                 preferences, last sync, start at login\n"
    "  detect_installs            the game clients found on this machine\n"
    "  add_custom_root            '{\"path\":\"FOLDER\"}'  look for clients in FOLDER too\n"
    "  install_addon              '{\"installPath\":\"CLIENT FOLDER\"}'\n"
    "  update_addons              bring the addon up to date in every client\n"
    "  read_profiles              '{\"svPath\":\"SAVEDVARIABLES FILE\"}'\n"
    "  set_prefs                  '{\"fields\":{\"KEY\":VALUE,...}}'  (null removes a key)\n"
    "  set_autostart              '{\"enabled\":true|false}'  start at login\n"
    "  set_update_available       '{\"version\":\"X.Y.Z\"|null}'\n"
    "  watch                      auto-sync in the foreground until SIGINT or SIGTERM\n"
    "\n"
    "Exit status: 0 success (the result on standard output); 1 the command failed,\n"
    "including an unknown command or a bad argument (the failure on standard error);\n"
    "2 usage error (wrong number of arguments, JSON-ARGS that is not JSON).\n"
    "Events are printed on standard error as \"event NAME PAYLOAD-JSON\" lines.\n"
    "\n"
    "Example: zestwick-cli set_prefs '{\"fields\":{\"paused\":true}}'\n";

#ifdef _WIN32
// Printed straight after kHelp, hence the blank line at its start that separates the two.
constexpr const char* kWindowsHelp =
    "\n"
    "Updates (the signed installer of the release manifest, run passively):\n"
    "  update_check               the newer release offered, or null\n"
    "  update_install             install the newer release; prints it, or null\n"
    "                             when none is offered\n";
#endif

}  // namespace

// Works in stages, each returning its own exit status: first help, version and watch, then the
// parsing of JSON-ARGS, then the self-update commands, and last the stored sign-in and the command
// itself. Usage errors therefore end the program before any state is loaded or any command has
// begun.
int main(int argc, char** raw_argv) {
  const std::vector<std::string> argv = zwcli::utf8_arguments(argc, raw_argv);
  // argc counts the program name: "sync_now" alone makes 2, "set_prefs" with its JSON makes 3, and
  // both pass. No command at all (1) or a further word (4) is a usage error.
  if (argc < 2 || argc > 3) {
    std::cerr << kUsage;
    return 2;
  }
  std::string name = argv[1];
  if (name == "-h" || name == "--help") {
    std::cout << kUsage << '\n' << kHelp;
#ifdef _WIN32
    std::cout << kWindowsHelp;
#endif
    return 0;
  }
  // With a second argument the name goes on like that of any other command, and the argument has
  // to parse as JSON.
  if (name == "--version" && argc == 2) {
    std::cout << "zestwick-cli " << zw::app_version() << '\n';
    return 0;
  }
  // Handled before the event printer and the state below are created, because watch() is given
  // neither and its return value becomes the exit status.
  if (name == "watch") {
    if (argc != 2) {
      std::cerr << kUsage;
      return 2;
    }
    return zwcli::watch();
  }
  // A command called without JSON-ARGS gets an empty object instead of null, the same as if the
  // user had typed {}.
  zw::Json args = zw::Json::object();
  if (argc == 3) {
    auto parsed = zw::parse_json_within(argv[2]);
    if (!parsed) {
      std::cerr << "zestwick-cli: JSON-ARGS is not valid JSON: " << parsed.error() << '\n' << kUsage;
      return 2;
    }
    args = std::move(*parsed);
  }
  zwcli::StderrEvents events;
  // Only a bare name is offered to the self-update. Having a status at all decides, not its
  // number: a status of 0 also ends the program here, while an empty answer lets the name go on to
  // the dispatcher.
  if (argc == 2) {
    if (auto status = zwcli::run_self_update(name, events)) return *status;
  }
  zw::CompanionState state;
  // Each run is a new process that starts with an empty state, so the sign-in kept by an earlier
  // run has to be loaded before the command can use it.
  zw::load_stored_sign_in(state);
  zw::AppContext ctx{state, events, nullptr};
  auto result = zw::run_command_json(ctx, name, args);
  if (!result) {
    // Standard output stays empty on failure, so a script that reads it never mistakes an error
    // text for a result.
    std::cerr << result.error() << '\n';
    return 1;
  }
  // The newline is added to the result itself so that a single write puts out the whole line, with
  // its length given by size().
  result->push_back('\n');
  std::fwrite(result->data(), 1, result->size(), stdout);
  std::fflush(stdout);
  return 0;
}
