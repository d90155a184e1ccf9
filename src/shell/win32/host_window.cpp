/*
 * Runs the main thread's message loop and uses a hidden window to bring both window messages and
 * other threads' tasks onto it. create() passes the object to procedure() through the window's
 * creation data, and procedure() keeps it in the window's user data. From there a message either
 * drains the task queue or is offered to the handlers, and falls back to Windows' default. Only
 * the task queue is locked; the handler list is not.
 */
#include "shell/win32/host_window.hpp"

#include "common/windows_error.hpp"

namespace zw::win32 {
namespace {

constexpr UINT kRunTasks = WM_APP + 1;

}  // namespace

Result<std::unique_ptr<HostWindow>> HostWindow::create(HINSTANCE instance, const std::wstring& title) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = &HostWindow::procedure;
  window_class.hInstance = instance;
  window_class.lpszClassName = kHostWindowClass;
  // An already registered class is accepted, so create() can be called again in the same process.
  if (!RegisterClassExW(&window_class) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    return fail("the program's window class could not be registered: " + windows_error_text(GetLastError()));
  }
  std::unique_ptr<HostWindow> window(new HostWindow());
  // A tool window that is never shown: no taskbar button, no Alt+Tab entry.
  window->hwnd_ = CreateWindowExW(WS_EX_TOOLWINDOW, kHostWindowClass, title.c_str(), WS_POPUP, 0, 0, 0, 0, nullptr,
                                  nullptr, instance, window.get());
  if (!window->hwnd_) return fail("the program's window could not be created: " + windows_error_text(GetLastError()));
  return window;
}

HostWindow::~HostWindow() {
  if (hwnd_) {
    // DestroyWindow sends messages to procedure() before it returns; clearing the pointer first
    // keeps them from reaching handlers of an object being destroyed.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

void HostWindow::add_handler(Handler handler) { handlers_.push_back(std::move(handler)); }

void HostWindow::post(std::function<void()> task) {
  {
    std::lock_guard lock(tasks_mutex_);
    tasks_.push_back(std::move(task));
  }
  // Sent after the task is queued, so the wake-up finds it. The message carries no task itself.
  PostMessageW(hwnd_, kRunTasks, 0, 0);
}

// Runs until the queue is empty, so one message may serve several posts: with three tasks waiting,
// the first message runs all three and the other two find nothing. The lock is released before
// each task runs, so a task may call post() without deadlocking.
void HostWindow::run_tasks() {
  for (;;) {
    std::function<void()> task;
    {
      std::lock_guard lock(tasks_mutex_);
      if (tasks_.empty()) return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    task();
  }
}

int HostWindow::run() {
  MSG message{};
  // GetMessageW gives 0 for WM_QUIT and -1 for an error; both end the loop. The null window lets
  // it serve every window of this thread.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

// Posts to the calling thread's own queue, so it must be called on the thread that is in run().
void HostWindow::quit(int exit_code) { PostQuitMessage(exit_code); }

LRESULT CALLBACK HostWindow::procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // Messages that arrive before this one find no stored pointer and get the default treatment.
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<HostWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self) {
    if (message == kRunTasks) {
      self->run_tasks();
      return 0;
    }
    // The first handler to return a value ends the search. A handler must not call add_handler()
    // here, since growing the vector would invalidate this loop.
    for (const Handler& handler : self->handlers_) {
      if (auto result = handler(message, wparam, lparam)) return *result;
    }
  }
  // The window is never shown, so nothing can ask it to close but the system
  // ending the session.
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

}  // namespace zw::win32
