/*
 * Folds two sources into one flag telling whether a tray host is present: the StatusNotifier
 * watcher's answer over D-Bus and a timed look at the XEmbed selection. Bus events lead to ask(),
 * whose reply reaches on_answer() and then set_registered(); the timer refreshes the other half.
 * Both paths end in update(), which calls the handler when the combined value changes. The
 * callbacks carry a raw pointer to the object, so the destructor has to undo what the constructor
 * set up.
 */
#include "shell/gtk/tray_host_watch.hpp"

#include <string>

#include <gdk/gdk.h>
#include <gio/gio.h>
#ifdef GDK_WINDOWING_X11
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#endif

namespace zw::gtk {
namespace {

constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";
// In milliseconds. A watcher silent for 5 seconds counts as having no host, because on_answer()
// treats the timeout like other failures.
constexpr int kAnswerLimitMs = 5000;
// An XEmbed tray announces itself only to those who watch the root window's
// client messages, so its selection is looked at every 2 seconds.
constexpr unsigned kXembedPollSeconds = 2;

}  // namespace

TrayHostWatch::TrayHostWatch(OnChange on_change) : on_change_(std::move(on_change)) {
  // Started before the bus is tried, so XEmbed trays are followed even without a session bus.
  xembed_poll_ = g_timeout_add_seconds(kXembedPollSeconds, on_poll, this);
  xembed_ = xembed_tray_owned();
  // With an XEmbed tray already there, this calls the handler before the constructor returns.
  update();
  bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!bus_) return;
  // The watch first reports the name's current state, so a watcher that is already running
  // triggers the first ask().
  name_watch_ = g_bus_watch_name_on_connection(bus_, kWatcherName, G_BUS_NAME_WATCHER_FLAGS_NONE, on_appeared,
                                               on_vanished, this, nullptr);
  // Hosts registering or leaving, and property changes of the watcher: ask again.
  watcher_signals_ = g_dbus_connection_signal_subscribe(bus_, nullptr, kWatcherName, nullptr, kWatcherPath, nullptr,
                                                        G_DBUS_SIGNAL_FLAGS_NONE, on_signal, this, nullptr);
  // The sixth argument matches the signal's first one, the interface whose properties changed, so
  // changes of other interfaces at that path are left out.
  property_signals_ = g_dbus_connection_signal_subscribe(bus_, nullptr, "org.freedesktop.DBus.Properties",
                                                         "PropertiesChanged", kWatcherPath, kWatcherName,
                                                         G_DBUS_SIGNAL_FLAGS_NONE, on_signal, this, nullptr);
}

TrayHostWatch::~TrayHostWatch() {
  if (xembed_poll_) g_source_remove(xembed_poll_);
  if (pending_) {
    // Cancelling does not withdraw the callback: on_answer() still runs later with a stale
    // pointer, and the cancelled error keeps it from using that pointer.
    g_cancellable_cancel(pending_);
    g_object_unref(pending_);
  }
  if (!bus_) return;
  if (name_watch_) g_bus_unwatch_name(name_watch_);
  if (watcher_signals_) g_dbus_connection_signal_unsubscribe(bus_, watcher_signals_);
  if (property_signals_) g_dbus_connection_signal_unsubscribe(bus_, property_signals_);
  g_object_unref(bus_);
}

void TrayHostWatch::on_appeared(GDBusConnection*, const char*, const char*, void* data) {
  static_cast<TrayHostWatch*>(data)->ask();
}

void TrayHostWatch::on_vanished(GDBusConnection*, const char*, void* data) {
  auto* self = static_cast<TrayHostWatch*>(data);
  // Drops the open question, so that a late answer cannot mark a host registered after its watcher
  // left.
  if (self->pending_) {
    g_cancellable_cancel(self->pending_);
    g_clear_object(&self->pending_);
  }
  self->set_registered(false);
}

void TrayHostWatch::on_signal(GDBusConnection*, const char*, const char*, const char*, const char*, GVariant*,
                              void* data) {
  static_cast<TrayHostWatch*>(data)->ask();
}

// Asks the watcher for IsStatusNotifierHostRegistered; a newer question
// replaces one still unanswered.
void TrayHostWatch::ask() {
  if (pending_) {
    g_cancellable_cancel(pending_);
    g_object_unref(pending_);
  }
  pending_ = g_cancellable_new();
  // NO_AUTO_START keeps the question from launching a watcher that is not running.
  g_dbus_connection_call(bus_, kWatcherName, kWatcherPath, "org.freedesktop.DBus.Properties", "Get",
                         g_variant_new("(ss)", kWatcherName, "IsStatusNotifierHostRegistered"),
                         G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, kAnswerLimitMs, pending_, on_answer,
                         this);
}

void TrayHostWatch::on_answer(GObject* source, GAsyncResult* result, void* data) {
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
  if (!reply) {
    // A cancelled question belongs to a watch that moved on or is gone.
    bool cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
    g_error_free(error);
    if (!cancelled) static_cast<TrayHostWatch*>(data)->set_registered(false);
    return;
  }
  GVariant* value = nullptr;
  g_variant_get(reply, "(v)", &value);
  // A property's variant can hold any type; anything but a boolean counts as no host.
  bool registered = g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value);
  g_variant_unref(value);
  g_variant_unref(reply);
  static_cast<TrayHostWatch*>(data)->set_registered(registered);
}

int TrayHostWatch::on_poll(void* data) {
  auto* self = static_cast<TrayHostWatch*>(data);
  self->xembed_ = xembed_tray_owned();
  self->update();
  return G_SOURCE_CONTINUE;
}

void TrayHostWatch::set_registered(bool registered) {
  registered_ = registered;
  update();
}

void TrayHostWatch::update() {
  const bool present = registered_ || xembed_;
  if (present == present_) return;
  // Stored before the call, so a handler that reads present() sees the new value. If the watcher
  // vanishes while an XEmbed tray is owned, the flag stays true and no call is made.
  present_ = present;
  if (on_change_) on_change_(present);
}

bool TrayHostWatch::xembed_tray_owned() {
#ifdef GDK_WINDOWING_X11
  GdkDisplay* display = gdk_display_get_default();
  // A GDK built with X11 support may still run on Wayland, where there is no selection to look at.
  if (!display || !GDK_IS_X11_DISPLAY(display)) return false;
  GdkScreen* screen = gdk_display_get_default_screen(display);
  const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(gdk_x11_screen_get_screen_number(screen));
  Display* x = GDK_DISPLAY_XDISPLAY(display);
  return XGetSelectionOwner(x, gdk_x11_get_xatom_by_name_for_display(display, name.c_str())) != None;
#else
  return false;
#endif
}

}  // namespace zw::gtk
