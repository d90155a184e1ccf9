#pragma once
// Hands work to the main thread, the one that runs the window, the web view and
// the tray. Answers of background commands and every event reach the page this way.
#include <functional>

namespace zw {

class MainQueue {
 public:
  virtual ~MainQueue() = default;
  // Runs `task` on the main thread later, never before this call returns.
  // Callable from any thread; tasks run in the order they were posted.
  virtual void post(std::function<void()> task) = 0;
};

}  // namespace zw
