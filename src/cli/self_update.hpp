#pragma once
// The update component from the command line, where the program updates itself
// through its installer (Windows):
//   update_check    the offer of a newer signed release, or null
//   update_install  checks, then downloads, verifies and installs the offer;
//                   prints it once installed, or null when none is offered;
//                   "update-progress" events on standard error
#include <optional>
#include <string_view>

#include "app/commands.hpp"

namespace zwcli {

// The exit status of an update command, or none when `name` is not one here.
std::optional<int> run_self_update(std::string_view name, zw::EventSink& events);

}  // namespace zwcli
