#pragma once
// Opening a URL in the user's web browser.
#include <string>

#include "common/result.hpp"

namespace zw::platform {

// Hands `url` to the browser and returns without waiting for it. Fails with the
// system's description when no browser could be started.
Status open_in_browser(const std::string& url);

}  // namespace zw::platform
