#pragma once
// The desktop shell on Linux (GTK 3, WebKitGTK 4.1): the main loop, the
// window with the page, the tray, and the program's end. The entry drives it;
// this header keeps GTK out of the entry.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/command_channel.hpp"
#include "app/commands.hpp"
#include "app/main_queue.hpp"
#include "app/tray.hpp"
#include "common/result.hpp"

namespace zw::gtk {

class DesktopShell {
 public:
  // Opens the display; fails when there is none.
  static Result<std::unique_ptr<DesktopShell>> open();
  ~DesktopShell();

  MainQueue& main_queue();
  // Events to the page (any thread).
  EventSink& page_events();

  // Creates the window "main" showing the page, visible and focused. Until
  // set_close_handler() a close request ends the program with 0.
  void open_main_window(CommandChannel& channel, bool debug_page);
  // What a close request of the window does from now on (main thread).
  void set_close_handler(std::function<void()> handler);
  // Shows the window and gives it the focus; `activation_token` as for
  // MainWindow::show_and_focus.
  void show_main_window(const std::string& activation_token = "");
  void hide_main_window();
  // Whether the window is on screen now (any thread).
  bool main_window_shown() const;
  // Puts `text` on the desktop's clipboard (main thread).
  void set_clipboard_text(const std::string& text);

  // Builds the tray icon and menu; a chosen item calls `on_item`.
  Result<std::unique_ptr<TrayView>> build_tray(std::function<void(std::string_view id)> on_item);
  // Starts following whether a tray host shows the icon; `on_change` is
  // called on the main thread when that changes.
  void watch_tray_host(std::function<void(bool present)> on_change);
  // Whether a tray host shows the icon now (false before the watch answered).
  bool tray_host_present() const;

  // Runs the main loop: `setup` once as soon as the loop runs (its failure
  // ends the program with the fatal message), then until quit(). Answers the exit code.
  int run(std::function<Status()> setup);
  // Ends the main loop; run() then answers `exit_code`.
  void quit(int exit_code);

  // Where the channel and the events write their trace lines (stderr).
  static void trace(const std::string& line);

 private:
  DesktopShell();
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

// The fatal start failure: "error while running Zestwick Companion: " and the error.
[[noreturn]] void fail_start(const std::string& error);

}  // namespace zw::gtk
