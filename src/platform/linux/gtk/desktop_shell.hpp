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
  // hide_main_window_on_close() a close request ends the program.
  void open_main_window(CommandChannel& channel, bool debug_page);
  void hide_main_window_on_close();
  void show_main_window();
  // Puts `text` on the desktop's clipboard (main thread).
  void set_clipboard_text(const std::string& text);

  // Builds the tray icon and menu; a chosen item calls `on_item`.
  Result<std::unique_ptr<TrayView>> build_tray(std::function<void(std::string_view id)> on_item);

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
