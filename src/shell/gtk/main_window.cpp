/*
 * Builds the program's window around one web view and keeps that view on the program's own page.
 * The constructor puts the page's scheme and message channel in place before the view is created
 * and the page loaded, so the page's first request and first message already find their handlers.
 * From then on GTK and WebKit call the static handlers: a close request goes to the owner's
 * callback, navigation is judged by URI, and a lost page process leads to a reload.
 * show_and_focus() and hide() keep an atomic flag in step with the widget, so other threads can
 * ask without touching GTK.
 */
#include "shell/gtk/main_window.hpp"

#include <string>

#include "app/page_assets.hpp"
#include "common/build_config.hpp"
#include "shell/gtk/app_icons.hpp"
#include "shell/gtk/page_channel.hpp"
#include "shell/gtk/page_scheme.hpp"
#include "shell/gtk/page_web_context.hpp"

namespace zw::gtk {
namespace {

constexpr int kWidth = 760, kHeight = 800;
constexpr int kMinWidth = 560, kMinHeight = 600;

bool is_page_uri(const char* uri) {
  std::string_view text = uri ? uri : "";
  std::string origin = std::string(kPageOrigin) + "/";
  return text.starts_with(origin);
}

}  // namespace

MainWindow::MainWindow(CommandChannel& channel, MainWindowOptions options) : options_(std::move(options)) {
  WebKitWebContext* context = new_page_web_context();
  register_page_scheme(context);
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  connect_page_channel(content, channel);

  // Both objects are construct-only properties of the view, so they are given here and not set
  // later. The view holds its own references; the local ones are dropped below.
  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                                       content, nullptr));
  g_object_unref(content);
  g_object_unref(context);
  WebKitSettings* settings = webkit_web_view_get_settings(view_);
  apply_page_settings(settings);
  webkit_settings_set_enable_write_console_messages_to_stdout(settings, options_.debug_page);
  webkit_settings_set_enable_developer_extras(settings, options_.debug_page);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(on_decide_policy), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(on_web_process_terminated), this);

  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window_), build::kProductName);
  gtk_window_set_role(GTK_WINDOW(window_), "main");
  gtk_window_set_default_size(GTK_WINDOW(window_), kWidth, kHeight);
  // The minimum is asked of the view, not the window: GTK does not let a window shrink below what
  // its child requests.
  gtk_widget_set_size_request(GTK_WIDGET(view_), kMinWidth, kMinHeight);
  gtk_window_set_resizable(GTK_WINDOW(window_), TRUE);
  if (GList* icons = window_icon_list()) {
    gtk_window_set_icon_list(GTK_WINDOW(window_), icons);
    // The window took its own references to the icons, so the list and the references it carries
    // are released here.
    g_list_free_full(icons, g_object_unref);
  }
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
  g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete), this);

  webkit_web_view_load_uri(view_, std::string(kPageStartUrl).c_str());
  gtk_widget_show_all(window_);
  show_and_focus();
}

void MainWindow::show_and_focus(const std::string& activation_token) {
  // The startup id has to be set before the window is presented, since presenting is what the
  // desktop judges by the token.
  if (!activation_token.empty()) gtk_window_set_startup_id(GTK_WINDOW(window_), activation_token.c_str());
  gtk_widget_show(window_);
  shown_ = true;
  gtk_window_present_with_time(GTK_WINDOW(window_), gtk_get_current_event_time());
}

void MainWindow::hide() {
  gtk_widget_hide(window_);
  shown_ = false;
}

gboolean MainWindow::on_delete(GtkWidget*, GdkEvent*, gpointer data) {
  auto* self = static_cast<MainWindow*>(data);
  if (self->options_.on_close) self->options_.on_close();
  return TRUE;  // the window is never destroyed
}

// Only the program's own page may load in the window, so no other page ever
// reaches the command channel. Links elsewhere, dropped files and new windows
// are refused.
gboolean MainWindow::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                      gpointer) {
  // FALSE leaves the response to WebKit's default handling; its URI was already judged as a
  // navigation.
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    if (is_page_uri(webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)))) {
      webkit_policy_decision_use(decision);
      return TRUE;
    }
  }
  // New-window requests end here too, even for the page's own URIs, because only navigation
  // actions are compared with the origin.
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

// A crashed page process would leave a blank window; load the page again.
gboolean MainWindow::on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                                               gpointer) {
  if (reason != WEBKIT_WEB_PROCESS_TERMINATED_BY_API) webkit_web_view_load_uri(view, std::string(kPageStartUrl).c_str());
  return FALSE;
}

}  // namespace zw::gtk
