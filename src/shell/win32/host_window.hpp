#pragma once
// The program's hidden top-level window: it is never shown, and exists to
// receive what Windows sends a program: the tray icon's callbacks, the
// "TaskbarCreated" broadcast after Explorer restarts (message-only windows do
// not receive broadcasts), a later launch's request to present the page, and
// the tasks other threads hand to the main thread.
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include "app/main_queue.hpp"
#include "common/result.hpp"

namespace zw::win32 {

inline constexpr wchar_t kHostWindowClass[] = L"ZestwickCompanionHost";

class HostWindow final : public MainQueue {
 public:
  // Answers the message's result when the handler took it.
  using Handler = std::function<std::optional<LRESULT>(UINT message, WPARAM wparam, LPARAM lparam)>;

  // `title` names the window so a later launch can find it (FindWindowW).
  static Result<std::unique_ptr<HostWindow>> create(HINSTANCE instance, const std::wstring& title);
  ~HostWindow() override;

  HWND handle() const { return hwnd_; }
  // Handlers are asked in the order they were added (main thread).
  void add_handler(Handler handler);

  // MainQueue: runs `task` on the main thread from the message loop.
  void post(std::function<void()> task) override;

  // Runs the message loop until quit(); answers the exit code.
  int run();
  void quit(int exit_code);

 private:
  HostWindow() = default;
  static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  void run_tasks();

  HWND hwnd_ = nullptr;
  std::vector<Handler> handlers_;
  std::mutex tasks_mutex_;
  std::deque<std::function<void()>> tasks_;
};

}  // namespace zw::win32
