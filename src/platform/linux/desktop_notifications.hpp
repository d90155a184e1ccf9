#pragma once
// Desktop notifications through the session bus's notification service
// (org.freedesktop.Notifications), with the program's icon and desktop entry.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "common/result.hpp"

namespace zw::platform {

class DesktopNotifications {
 public:
  DesktopNotifications();
  ~DesktopNotifications();
  DesktopNotifications(const DesktopNotifications&) = delete;
  DesktopNotifications& operator=(const DesktopNotifications&) = delete;

  // Sends one notification; fails with "no session bus: ..." or "notification
  // service: ..." and the bus's description (no service owns the name, it
  // refused or did not answer). Any thread.
  Status show(std::string_view title, std::string_view body);

  // From now on notifications carry a default action (clicking the
  // notification); `on_open` runs in this thread's main context when the
  // service that showed one of them reports it invoked. Call once, on the
  // thread whose main loop runs.
  void on_default_action(std::function<void()> on_open);

 private:
  struct Bus;
  std::unique_ptr<Bus> bus_;
};

}  // namespace zw::platform
