/*
 * Gathers the status afresh on each call from the client detection, the preferences store, the
 * addon payload and the autostart setting; the context argument is unused.
 */
#include "app/status.hpp"

#include "app/addon_payload.hpp"
#include "app/autostart.hpp"
#include "app/folder_locks.hpp"
#include "app/prefs.hpp"
#include "wow/detect.hpp"

namespace zw {

Json get_status(AppContext&) {
  Json status = Json::object();
  Json installs = Json::array();
  for (const ClientInstall& install : detect_installs()) installs.push_back(install_to_short_json(install));
  status["installs"] = installs;
  status["prefs"] = prefs_snapshot();
  status["addonVersion"] = shipped_version();
  status["autostart"] = autostart_enabled();
  // Only while another program (zestwick-cli watch) runs this folder's auto-sync.
  if (const auto elsewhere = scheduler_elsewhere()) {
    // Without such a program the key is missing, not null, so a reader has to test for its
    // presence.
    status["autoSyncElsewhere"] = Json{{"pid", elsewhere->pid}, {"program", elsewhere->program}};
  }
  return status;
}

}  // namespace zw
