// The anchor of the idle-memory figure: a bare GTK window with a WebKit web
// view on a blank page, every setting at its default. It hides on a close
// request like the companion's window, so both are measured the same way.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace {

gboolean hide_on_delete(GtkWidget* widget, GdkEvent*, gpointer) {
  gtk_widget_hide(widget);
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Blank page");
  gtk_window_set_default_size(GTK_WINDOW(window), 760, 800);
  GtkWidget* view = webkit_web_view_new();
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(window, "delete-event", G_CALLBACK(hide_on_delete), nullptr);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "about:blank");
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
