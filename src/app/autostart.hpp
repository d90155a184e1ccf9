#pragma once
// Start at login: the set_autostart command and the state get_status reports.
#include "app/command_args.hpp"
#include "common/json.hpp"
#include "common/result.hpp"

namespace zw {

// Enabling makes the desktop start the desktop program (zestwick-companion
// beside the running executable, whichever program runs) at login and answers
// true, or fails with "exe path failed: " or "could not enable start at login: "
// and the system's text. Disabling removes the entry whatever happens and
// answers false.
Result<bool> set_autostart(bool enabled);

// Whether start at login is on: the entry exists. Never fails.
bool autostart_enabled();

// The set_autostart command (argument `enabled`).
Result<Json> set_autostart_command(const CommandArgs& args);

}  // namespace zw
