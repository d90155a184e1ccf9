#pragma once
// Opening a URL in the user's web browser.
#include <functional>
#include <string>

#include "common/result.hpp"

namespace zw::platform {

// Called at most once, from another thread, when the browser program that was
// started ends with a failure (a non-zero exit status or a signal); the
// argument describes how it ended.
using BrowserFailed = std::function<void(const std::string& description)>;

// Hands `url` to the browser and returns without waiting for it. Fails with the
// system's description when no browser could be started. When the program
// started for it later ends with a failure, `on_failure` (when given) is told.
Status open_in_browser(const std::string& url, BrowserFailed on_failure = {});

}  // namespace zw::platform
