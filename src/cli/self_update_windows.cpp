/*
 * Reads the updater configuration, builds an updater and runs a check for either command, going on
 * to the install only when asked to and when the check found an offer. Results go to standard
 * output as JSON, failures to standard error with status 1.
 */
#include <cstdio>
#include <iostream>
#include <string>

#include "app/updater.hpp"
#include "app/updater_commands.hpp"
#include "cli/self_update.hpp"
#include "common/json.hpp"

namespace zwcli {
namespace {

int print(const zw::Json& value) {
  std::string text = zw::to_json_text(value) + '\n';
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
  return 0;
}

int failed(const std::string& error) {
  std::cerr << error << '\n';
  return 1;
}

}  // namespace

std::optional<int> run_self_update(std::string_view name, zw::EventSink& events) {
  if (name != "update_check" && name != "update_install") return std::nullopt;
  auto config = zw::running_updater_config();
  if (!config) return failed(config.error());
  auto updater = zw::make_updater(std::move(*config));
  auto offer = zw::run_updater_command(*updater, events, "update_check");
  if (!offer) return failed(offer.error());
  // An install with nothing on offer ends here too: it prints null and answers 0.
  if (name == "update_check" || offer->is_null()) return print(*offer);
  auto installed = zw::run_updater_command(*updater, events, "update_install");
  if (!installed) return failed(installed.error());
  return print(*offer);
}

}  // namespace zwcli
