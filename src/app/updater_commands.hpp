#pragma once
// The update component's commands, which the shell answers beside the
// dispatcher's:
//   update_check    (background) null, or the offer (version, currentVersion, date, body, rawJson, packageManaged)
//   update_install  (background) null once installed; "update-progress" events while it runs
//   app_restart     (immediate)  answers only when the restart failed
#include <optional>
#include <string_view>

#include "app/commands.hpp"
#include "common/json.hpp"
#include "common/result.hpp"

namespace zw {
class Updater;

inline constexpr std::string_view kUpdateProgressEvent = "update-progress";

std::optional<CommandKind> updater_command_kind(std::string_view name);

Result<Json> run_updater_command(Updater& updater, EventSink& events, std::string_view name);

}  // namespace zw
