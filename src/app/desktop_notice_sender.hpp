#pragma once
// The system's own way to show a notification without a tray icon of ours:
// on Linux the desktop's notification service on the session bus.
#include <functional>
#include <memory>

#include "app/notice_sender.hpp"

namespace zw {

// None where the system offers no such way (Windows: there the desktop
// program shows its tray icon's balloon). With `on_open`, notifications carry
// a default action that calls it in the calling thread's main context, so
// call from the thread whose main loop runs.
std::unique_ptr<NoticeSender> desktop_notice_sender(std::function<void()> on_open = {});

}  // namespace zw
