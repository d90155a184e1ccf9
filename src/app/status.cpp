#include "app/status.hpp"

#include "app/addon_payload.hpp"
#include "app/autostart.hpp"
#include "app/prefs.hpp"

namespace zw {

Json get_status(AppContext&) {
  Json status = Json::object();
  status["installs"] = Json::array();
  status["prefs"] = prefs_snapshot();
  status["addonVersion"] = shipped_version();
  status["autostart"] = autostart_enabled();
  return status;
}

}  // namespace zw
