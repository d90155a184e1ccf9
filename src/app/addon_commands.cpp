/*
 * Connects the two commands to the installer: install_addon passes failures on as its error, while
 * update_addons reports them inside its messages.
 */
#include "app/addon_commands.hpp"

#include "app/addon_install.hpp"

namespace zw {

Result<Json> install_addon_command(AppContext&, const CommandArgs& args) {
  auto path = args.text("installPath");
  if (!path) return fail(path.error());
  return install_addon(client_folder_from_text(*path)).map([](std::string message) { return Json(std::move(message)); });
}

Result<Json> update_addons_command(AppContext&, const CommandArgs&) { return Json(update_addons()); }

}  // namespace zw
