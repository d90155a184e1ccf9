#pragma once
// The tray icon and its menu on Linux: a StatusNotifier item through
// libayatana-appindicator, with a plain GtkMenu. Without a tray host the item
// simply stays invisible and the program runs on.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <gtk/gtk.h>

#include "app/tray.hpp"
#include "common/result.hpp"

typedef struct _AppIndicator AppIndicator;

namespace zw::gtk {

class TrayIndicator final : public TrayView {
 public:
  using OnItem = std::function<void(std::string_view id)>;

  // Builds the icon (tooltip "Zestwick Companion") and the menu of
  // tray_menu_items(); choosing an item calls `on_item` on the main thread.
  static Result<std::unique_ptr<TrayIndicator>> create(OnItem on_item);
  ~TrayIndicator() override;

  void set_item_text(std::string_view id, const std::string& text) override;
  void set_tooltip(const std::string& text) override;

 private:
  explicit TrayIndicator(OnItem on_item) : on_item_(std::move(on_item)) {}
  static void on_activate(GtkMenuItem* item, gpointer data);

  OnItem on_item_;
  AppIndicator* indicator_ = nullptr;
  GtkWidget* menu_ = nullptr;
  std::map<std::string, GtkWidget*, std::less<>> items_;
};

}  // namespace zw::gtk
