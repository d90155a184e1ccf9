#pragma once
// The commands that install the shipped addon.
#include "app/command_args.hpp"
#include "app/commands.hpp"

namespace zw {

// install_addon {installPath}: the installer's message for that client folder.
Result<Json> install_addon_command(AppContext& ctx, const CommandArgs& args);

// update_addons: one message per detected client that was installed or updated.
Result<Json> update_addons_command(AppContext& ctx, const CommandArgs& args);

}  // namespace zw
