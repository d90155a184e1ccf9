/*
 * Answers the update commands by name: updater_command_kind says how the shell should run one, and
 * run_updater_command carries it out on the Updater. The names in both must agree. update_install
 * relies on an earlier update_check with the same Updater, which keeps the offer.
 */
#include "app/updater_commands.hpp"

#include "app/updater.hpp"

namespace zw {

std::optional<CommandKind> updater_command_kind(std::string_view name) {
  if (name == "update_check" || name == "update_install") return CommandKind::background;
  if (name == "app_restart") return CommandKind::immediate;
  return std::nullopt;
}

Result<Json> run_updater_command(Updater& updater, EventSink& events, std::string_view name) {
  if (name == "update_check") {
    auto offer = updater.check();
    if (!offer) return fail(offer.error());
    return *offer ? update_offer_json(**offer) : Json(nullptr);
  }
  if (name == "update_install") {
    auto installed = updater.install(
        [&events](const UpdateProgress& progress) { events.emit(kUpdateProgressEvent, update_progress_json(progress)); });
    if (!installed) return fail(installed.error());
    return Json(nullptr);
  }
  if (name == "app_restart") {
    auto restarted = updater.restart();
    // A successful restart replaces this process, so coming back at all is reported as a failure,
    // whatever the status says.
    return fail(restarted ? std::string("restart failed") : restarted.error());
  }
  return fail("unknown command: " + std::string(name));
}

}  // namespace zw
