#include "shell/gtk/tray_host_watch.hpp"

#include <gio/gio.h>

namespace zw::gtk {
namespace {

constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";
constexpr int kAnswerLimitMs = 5000;

}  // namespace

TrayHostWatch::TrayHostWatch(OnChange on_change) : on_change_(std::move(on_change)) {
  bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!bus_) return;
  name_watch_ = g_bus_watch_name_on_connection(bus_, kWatcherName, G_BUS_NAME_WATCHER_FLAGS_NONE, on_appeared,
                                               on_vanished, this, nullptr);
  // Hosts registering or leaving, and property changes of the watcher: ask again.
  watcher_signals_ = g_dbus_connection_signal_subscribe(bus_, nullptr, kWatcherName, nullptr, kWatcherPath, nullptr,
                                                        G_DBUS_SIGNAL_FLAGS_NONE, on_signal, this, nullptr);
  property_signals_ = g_dbus_connection_signal_subscribe(bus_, nullptr, "org.freedesktop.DBus.Properties",
                                                         "PropertiesChanged", kWatcherPath, kWatcherName,
                                                         G_DBUS_SIGNAL_FLAGS_NONE, on_signal, this, nullptr);
}

TrayHostWatch::~TrayHostWatch() {
  if (pending_) {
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
  if (self->pending_) {
    g_cancellable_cancel(self->pending_);
    g_clear_object(&self->pending_);
  }
  self->set(false);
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
    if (!cancelled) static_cast<TrayHostWatch*>(data)->set(false);
    return;
  }
  GVariant* value = nullptr;
  g_variant_get(reply, "(v)", &value);
  bool registered = g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value);
  g_variant_unref(value);
  g_variant_unref(reply);
  static_cast<TrayHostWatch*>(data)->set(registered);
}

void TrayHostWatch::set(bool present) {
  if (present == present_) return;
  present_ = present;
  if (on_change_) on_change_(present);
}

}  // namespace zw::gtk
