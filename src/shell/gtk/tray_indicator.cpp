/*
 * Builds a tray icon with a GTK menu and carries menu choices back to the program by item id.
 * create() writes the icon file, fills the menu and only then makes the indicator active. Each
 * menu widget carries its id for on_activate(), while items_ maps the id back to the widget for
 * later label changes.
 */
#include "shell/gtk/tray_indicator.hpp"

#include <libayatana-appindicator/app-indicator.h>

#include "shell/gtk/app_icons.hpp"

namespace zw::gtk {

Result<std::unique_ptr<TrayIndicator>> TrayIndicator::create(OnItem on_item) {
  auto icon = write_tray_icon_file();
  if (!icon) return fail(icon.error());
  std::unique_ptr<TrayIndicator> tray(new TrayIndicator(std::move(on_item)));
  tray->indicator_ = app_indicator_new_with_path("zestwick-companion", icon->name.c_str(),
                                                 APP_INDICATOR_CATEGORY_APPLICATION_STATUS, icon->folder.c_str());
  if (!tray->indicator_) return fail("the tray icon could not be created");
  tray->menu_ = gtk_menu_new();
  // Turns the new menu's floating reference into one this object owns, which the destructor gives
  // back.
  g_object_ref_sink(tray->menu_);
  for (const TrayMenuItem& item : tray_menu_items()) {
    std::string text(item.text);
    GtkWidget* widget = gtk_menu_item_new_with_label(text.c_str());
    // The widget owns this copy of the id and frees it when it is destroyed.
    g_object_set_data_full(G_OBJECT(widget), "zw-item-id", g_strdup(std::string(item.id).c_str()), g_free);
    // The raw pointer stays valid when the unique_ptr is returned, since the object itself does
    // not move.
    g_signal_connect(widget, "activate", G_CALLBACK(on_activate), tray.get());
    gtk_menu_shell_append(GTK_MENU_SHELL(tray->menu_), widget);
    tray->items_.emplace(std::string(item.id), widget);
  }
  gtk_widget_show_all(tray->menu_);
  app_indicator_set_menu(tray->indicator_, GTK_MENU(tray->menu_));
  tray->set_tooltip(tray_tooltip(std::nullopt));
  app_indicator_set_status(tray->indicator_, APP_INDICATOR_STATUS_ACTIVE);
  return tray;
}

TrayIndicator::~TrayIndicator() {
  if (indicator_) g_object_unref(indicator_);
  if (menu_) g_object_unref(menu_);
}

void TrayIndicator::on_activate(GtkMenuItem* item, gpointer data) {
  auto* self = static_cast<TrayIndicator*>(data);
  const char* id = static_cast<const char*>(g_object_get_data(G_OBJECT(item), "zw-item-id"));
  if (id) self->on_item_(id);
}

void TrayIndicator::set_item_text(std::string_view id, const std::string& text) {
  auto it = items_.find(id);
  // An unknown id is ignored.
  if (it != items_.end()) gtk_menu_item_set_label(GTK_MENU_ITEM(it->second), text.c_str());
}

void TrayIndicator::set_tooltip(const std::string& text) {
  // The item's title is what tray hosts show when pointing at the icon.
  app_indicator_set_title(indicator_, text.c_str());
}

}  // namespace zw::gtk
