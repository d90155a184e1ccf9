#pragma once
// The tray menu: its five items, what each does, and the update item and
// tooltip that the page keeps in step through set_update_available. The
// platform's icon and menu sit behind TrayView; the rest of the program behind
// TrayActions.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/commands.hpp"
#include "app/command_args.hpp"

namespace zw {

struct TrayMenuItem {
  std::string_view id;
  std::string_view text;  // the text at start
};

// The menu in order; no separators, every item enabled.
std::span<const TrayMenuItem> tray_menu_items();

inline constexpr std::string_view kTrayUpdateItem = "check-update";

// Texts of the update item and of the icon's tooltip, with or without a known update.
std::string tray_update_item_text(const std::optional<std::string>& version);
std::string tray_tooltip(const std::optional<std::string>& version);

// The platform's tray icon and menu.
class TrayView {
 public:
  virtual ~TrayView() = default;
  virtual void set_item_text(std::string_view id, const std::string& text) = 0;
  virtual void set_tooltip(const std::string& text) = 0;
};

// What the menu items do outside the tray.
class TrayActions {
 public:
  virtual ~TrayActions() = default;
  // Starts one sync run in the background and returns at once.
  virtual void start_sync() = 0;
  // Shows the window "main" and gives it the focus.
  virtual void show_main_window() = 0;
  // Ends the program at once with `exit_code`.
  virtual void quit(int exit_code) = 0;
};

class Tray final : public TrayControl {
 public:
  Tray(TrayView& view, TrayActions& actions, EventSink& events) : view_(view), actions_(actions), events_(events) {}

  // Relabels the update item and the tooltip; platform failures are ignored.
  void set_update_available(const std::optional<std::string>& version) override;

  // The menu event handler: runs the item `id` (unknown ids do nothing).
  void on_menu_item(std::string_view id);

 private:
  void flip_paused();

  TrayView& view_;
  TrayActions& actions_;
  EventSink& events_;
};

// The set_update_available command: relabels the tray when there is one and
// always answers null.
Result<Json> set_update_available_command(AppContext& ctx, const CommandArgs& args);

}  // namespace zw
