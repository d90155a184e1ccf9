/*
 * Answers both client commands with a newly detected list, so that adding a root returns what
 * detection finds once it is stored.
 */
#include "app/client_commands.hpp"

#include "wow/detect.hpp"

namespace zw {
namespace {

Json detection_json() {
  // Starting from an array makes the answer [] and not null when no client is found.
  Json installs = Json::array();
  for (const ClientInstall& install : detect_installs()) installs.push_back(install_to_json(install));
  return installs;
}

}  // namespace

Result<Json> detect_installs_command(AppContext&, const CommandArgs&) { return detection_json(); }

Result<Json> add_custom_root_command(AppContext&, const CommandArgs& args) {
  auto path = args.text("path");
  if (!path) return fail(path.error());
  auto added = add_custom_root(*path);
  if (!added) return fail(added.error());
  return detection_json();
}

}  // namespace zw
