// Placeholder until the browser backend lands.
#include "platform/browser.hpp"
#include "platform/windows/pending/not_available.hpp"

namespace zw::platform {

Status open_in_browser(const std::string&, BrowserFailed) { return fail(kNotAvailableOnWindows); }

}  // namespace zw::platform
