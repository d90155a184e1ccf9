/*
 * Turns the id of a clicked menu item into a call on TrayActions, an event or a preference change.
 * Update news travels the other way: the command takes a version from the page and hands it to the
 * tray in the context, which rewrites the item and the tooltip through the view. The tray stores
 * neither the known version nor the paused flag; the flag is read from the preferences at each
 * click.
 */
#include "app/tray.hpp"

#include "app/prefs.hpp"

namespace zw {
namespace {

// An id added here needs its own branch in on_menu_item, which silently ignores ids it does not
// know.
constexpr TrayMenuItem kMenu[] = {
    {"sync", "Sync now"},
    {"open", "Open Zestwick Companion"},
    {"pause", "Pause / resume auto-sync"},
    {kTrayUpdateItem, "Check for updates"},
    {"quit", "Quit"},
};

}  // namespace

std::span<const TrayMenuItem> tray_menu_items() { return kMenu; }

std::string tray_update_item_text(const std::optional<std::string>& version) {
  return version ? "Install update " + *version : "Check for updates";
}

std::string tray_tooltip(const std::optional<std::string>& version) {
  return version ? "Zestwick Companion \u2014 update " + *version + " available" : "Zestwick Companion";
}

void Tray::set_update_available(const std::optional<std::string>& version) {
  view_.set_item_text(kTrayUpdateItem, tray_update_item_text(version));
  view_.set_tooltip(tray_tooltip(version));
}

void Tray::on_menu_item(std::string_view id) {
  if (id == "sync") {
    actions_.start_sync();
  } else if (id == "open") {
    actions_.show_main_window();
  } else if (id == "pause") {
    flip_paused();
  } else if (id == kTrayUpdateItem) {
    actions_.show_main_window();
    events_.emit("tray-check-update", Json());
  } else if (id == "quit") {
    actions_.quit(0);
  }
}

void Tray::flip_paused() {
  // Only the one key is sent, so keys a background sync writes meanwhile stay.
  // A failed write is ignored: the page sees the unchanged value when it reloads.
  bool paused = pref_bool("paused", false);
  (void)set_prefs(Json{{"paused", !paused}});
  events_.emit("prefs-changed", Json());
}

Result<Json> set_update_available_command(AppContext& ctx, const CommandArgs& args) {
  // The outer result carries a bad argument, the inner optional a missing version, which puts the
  // plain texts back.
  auto version = args.optional_text("version");
  if (!version) return fail(version.error());
  if (ctx.tray) ctx.tray->set_update_available(*version);
  return Json();
}

}  // namespace zw
