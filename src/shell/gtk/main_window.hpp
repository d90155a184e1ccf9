#pragma once
// The window "main": a GTK window holding one web view that shows the page
// from the program's own files. Created once and never destroyed while the
// program runs; a close request only calls `on_close`, which decides.
#include <atomic>
#include <functional>
#include <string>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "app/command_channel.hpp"

namespace zw::gtk {

struct MainWindowOptions {
  bool debug_page = false;          // page console messages go to standard output
  std::function<void()> on_close;   // a close request (title-bar button, Alt+F4)
};

class MainWindow {
 public:
  // Builds the window with the page, visible and focused. `channel` receives
  // the page's commands and must outlive the window.
  MainWindow(CommandChannel& channel, MainWindowOptions options);
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  WebKitWebView* web_view() const { return view_; }

  // Shows the window and gives it the keyboard focus. A desktop activation
  // token (startup id), when given, lets the desktop raise it for a launch.
  void show_and_focus(const std::string& activation_token = "");
  void hide();
  // Whether the window is on screen (shown and not hidden since). Any thread.
  bool shown() const { return shown_.load(); }

 private:
  static gboolean on_delete(GtkWidget* widget, GdkEvent* event, gpointer data);
  static gboolean on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer data);
  static gboolean on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                                            gpointer data);

  MainWindowOptions options_;
  GtkWidget* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  std::atomic<bool> shown_{false};
};

}  // namespace zw::gtk
