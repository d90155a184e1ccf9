#pragma once
// The commands about the game clients on the machine.
#include "app/command_args.hpp"
#include "app/commands.hpp"

namespace zw {

// detect_installs: every detected client in its full form.
Result<Json> detect_installs_command(AppContext& ctx, const CommandArgs& args);

// add_custom_root {path}: stores the folder's root, then answers a fresh detection.
Result<Json> add_custom_root_command(AppContext& ctx, const CommandArgs& args);

}  // namespace zw
