/*
 * Ties the main window, page events, clipboard, tray and GTK main loop together behind one shell
 * object. open() must succeed in starting GTK before a shell exists; run() then queues the setup
 * and blocks in the loop until quit() ends it. The window and the tray host watch are created on
 * request, so the calls that use them first test whether they are there.
 */
#include "shell/gtk/desktop_shell.hpp"

#include <cstdio>
#include <cstdlib>

#include <gtk/gtk.h>

#include "common/build_config.hpp"
#include "shell/gtk/glib_main_queue.hpp"
#include "shell/gtk/main_window.hpp"
#include "shell/gtk/page_channel.hpp"
#include "shell/gtk/tray_host_watch.hpp"
#include "shell/gtk/tray_indicator.hpp"

namespace zw::gtk {

struct DesktopShell::Parts {
  GlibMainQueue main;
  // Built from `main`, so it must stay declared after it. Members are destroyed in reverse order,
  // so the window and the tray watch go before the events and the queue.
  PageEvents events{main};
  std::unique_ptr<MainWindow> window;
  std::function<void()> close_handler;
  std::unique_ptr<TrayHostWatch> tray_host;
  int exit_code = 0;
};

DesktopShell::DesktopShell() : parts_(std::make_unique<Parts>()) {}
// Defined here, where Parts is complete, because unique_ptr needs the full type to delete it.
DesktopShell::~DesktopShell() = default;

Result<std::unique_ptr<DesktopShell>> DesktopShell::open() {
  g_set_prgname("zestwick-companion");
  g_set_application_name(build::kProductName);
  // The program reads no command-line arguments, GTK's own included.
  if (!gtk_init_check(nullptr, nullptr)) return fail("cannot open the display");
  return std::unique_ptr<DesktopShell>(new DesktopShell());
}

MainQueue& DesktopShell::main_queue() { return parts_->main; }
EventSink& DesktopShell::page_events() { return parts_->events; }

void DesktopShell::open_main_window(CommandChannel& channel, bool debug_page) {
  MainWindowOptions options;
  options.debug_page = debug_page;
  // The handler is looked up when the window closes, so set_close_handler may be called before or
  // after this. With no handler, closing the window quits with code 0.
  options.on_close = [this] {
    if (parts_->close_handler) {
      parts_->close_handler();
    } else {
      quit(0);
    }
  };
  parts_->window = std::make_unique<MainWindow>(channel, std::move(options));
  parts_->events.attach(parts_->window->web_view());
  if (debug_page) parts_->events.set_trace(trace);
}

void DesktopShell::set_close_handler(std::function<void()> handler) { parts_->close_handler = std::move(handler); }

void DesktopShell::show_main_window(const std::string& activation_token) {
  if (parts_->window) parts_->window->show_and_focus(activation_token);
}

bool DesktopShell::main_window_shown() const { return parts_->window && parts_->window->shown(); }

void DesktopShell::hide_main_window() {
  if (parts_->window) parts_->window->hide();
}

void DesktopShell::set_clipboard_text(const std::string& text) {
  GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  gtk_clipboard_set_text(clipboard, text.c_str(), static_cast<gint>(text.size()));
  // Asks the clipboard manager to keep the text, so that it can outlive this process.
  gtk_clipboard_store(clipboard);
}

Result<std::unique_ptr<TrayView>> DesktopShell::build_tray(std::function<void(std::string_view id)> on_item) {
  auto tray = TrayIndicator::create(std::move(on_item));
  if (!tray) return fail(tray.error());
  return std::unique_ptr<TrayView>(std::move(*tray));
}

void DesktopShell::watch_tray_host(std::function<void(bool present)> on_change) {
  parts_->tray_host = std::make_unique<TrayHostWatch>(std::move(on_change));
}

bool DesktopShell::tray_host_present() const { return parts_->tray_host && parts_->tray_host->present(); }

int DesktopShell::run(std::function<Status()> setup) {
  // Posted ahead of gtk_main so that the setup is left to the main queue instead of being called
  // directly here. A setup that fails ends the process through fail_start, and run() then never
  // returns.
  parts_->main.post([setup = std::move(setup)] {
    if (auto done = setup(); !done) fail_start(done.error());
  });
  gtk_main();
  return parts_->exit_code;
}

void DesktopShell::quit(int exit_code) {
  // Stored before the loop is told to stop, because run() returns this value once gtk_main ends.
  parts_->exit_code = exit_code;
  gtk_main_quit();
}

void DesktopShell::trace(const std::string& line) {
  std::fprintf(stderr, "zestwick-companion: %s\n", line.c_str());
  std::fflush(stderr);
}

void fail_start(const std::string& error) {
  std::fprintf(stderr, "error while running Zestwick Companion: %s\n", error.c_str());
  std::fflush(stderr);
  // Ends the process at once, without running destructors or atexit handlers.
  std::_Exit(1);
}

}  // namespace zw::gtk
