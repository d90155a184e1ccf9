/*
 * Sends notifications over the session bus and runs a callback when one of them is clicked. show()
 * makes the Notify call and records the answered id with the answering service's bus name;
 * on_signal() looks up each reported click in that record. A click that arrives before its answer
 * is parked until show() finds it. One mutex guards the shared state and is released during the
 * Notify call and the callback.
 */
#include "platform/linux/desktop_notifications.hpp"

#include <mutex>
#include <set>
#include <utility>

#include <gio/gio.h>

namespace zw::platform {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
constexpr const char* kAppName = "Zestwick Companion";
constexpr const char* kIconName = "zestwick-companion";
constexpr const char* kDesktopEntry = "com.zestwick.companion";
// The action key that stands for clicking the notification itself. show() sends it and on_signal()
// compares against it, so both must use the same text.
constexpr const char* kDefaultAction = "default";
// A service that has not answered by then is taken as absent.
constexpr int kCallTimeoutMs = 10000;

std::string error_text(GError* error) {
  std::string text = error && error->message ? error->message : "unknown error";
  if (error) g_error_free(error);
  return text;
}

}  // namespace

// GLib gets raw pointers to this struct as callback data, so it lives on the heap at a fixed
// address.
struct DesktopNotifications::Bus {
  std::mutex mutex;
  GDBusConnection* connection = nullptr;  // guarded by mutex; opened on first use
  bool with_action = false;
  std::function<void()> on_open;
  // Zero means not subscribed yet.
  guint subscription = 0;
  GMainContext* context = nullptr;  // where on_open runs
  // The notifications this program sent, by the unique bus name of the
  // service that answered: only that sender may report them clicked.
  std::set<std::pair<std::string, std::uint32_t>> sent;
  // Clicks reported before the answer to their Notify call was read (a quick
  // click, or a service that reports it before answering); a few at most.
  std::set<std::pair<std::string, std::uint32_t>> early_clicks;
  // Signals about other programs' notifications can land in this set too, so its size is capped.
  static constexpr std::size_t kMaxEarlyClicks = 16;

  // Serves both as an idle callback and as a direct call from on_signal(). G_SOURCE_REMOVE makes
  // an idle source fire once.
  static gboolean run_open(gpointer data) {
    auto* bus = static_cast<Bus*>(data);
    std::function<void()> open_window;
    {
      std::lock_guard lock(bus->mutex);
      // Copied under the lock and called after its release: the mutex is not recursive, so a
      // callback that calls show() would otherwise deadlock.
      open_window = bus->on_open;
    }
    if (open_window) open_window();
    return G_SOURCE_REMOVE;
  }

  // The caller must hold the mutex. The returned pointer is borrowed from this struct; after a
  // failure `connection` stays null, so the next call tries again.
  Result<GDBusConnection*> open() {
    if (connection) return connection;
    GError* error = nullptr;
    connection = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!connection) return fail("no session bus: " + error_text(error));
    return connection;
  }

  static void on_signal(GDBusConnection*, const gchar* sender, const gchar*, const gchar*, const gchar*,
                        GVariant* parameters, gpointer data) {
    auto* bus = static_cast<Bus*>(data);
    if (!sender || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(us)"))) return;
    guint32 id = 0;
    const gchar* action = nullptr;
    // "&s" borrows the string from `parameters`, so `action` is not freed.
    g_variant_get(parameters, "(u&s)", &id, &action);
    if (std::string_view(action) != kDefaultAction) return;
    {
      std::lock_guard lock(bus->mutex);
      // Ids are unique only within one service. If ":1.42" answered with id 7, a click on 7 from
      // ":1.42" matches, while 7 from ":1.50" does not.
      if (!bus->sent.contains({sender, id})) {
        if (bus->early_clicks.size() < kMaxEarlyClicks) bus->early_clicks.emplace(sender, id);
        return;
      }
    }
    run_open(bus);
  }
};

DesktopNotifications::DesktopNotifications() : bus_(std::make_unique<Bus>()) {}

DesktopNotifications::~DesktopNotifications() {
  if (bus_->context) g_main_context_unref(bus_->context);
  if (bus_->connection) {
    // Unsubscribing comes before the connection's reference is dropped, since it needs the
    // connection.
    if (bus_->subscription) g_dbus_connection_signal_unsubscribe(bus_->connection, bus_->subscription);
    g_object_unref(bus_->connection);
  }
}

Status DesktopNotifications::show(std::string_view title, std::string_view body) {
  GDBusConnection* connection = nullptr;
  bool with_action = false;
  {
    std::lock_guard lock(bus_->mutex);
    auto opened = bus_->open();
    if (!opened) return fail(opened.error());
    connection = *opened;
    // A reference of its own keeps the connection valid during the call, which runs without the
    // lock and may block for up to 10 seconds.
    g_object_ref(connection);
    with_action = bus_->with_action;
  }
  GVariantBuilder actions;
  g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
  if (with_action) {
    // Actions are listed as pairs of key and label, hence two strings for one action.
    g_variant_builder_add(&actions, "s", kDefaultAction);
    g_variant_builder_add(&actions, "s", "Open Zestwick Companion");
  }
  GVariantBuilder hints;
  g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_add(&hints, "{sv}", "desktop-entry", g_variant_new_string(kDesktopEntry));
  const std::string summary(title);
  const std::string text(body);
  GDBusMessage* call = g_dbus_message_new_method_call(kService, kPath, kInterface, "Notify");
  // Id 0 asks for a new notification rather than replacing one, and -1 leaves the display time to
  // the service. g_variant_new consumes both builders.
  g_dbus_message_set_body(call, g_variant_new("(susssasa{sv}i)", kAppName, 0u, kIconName, summary.c_str(),
                                              text.c_str(), &actions, &hints, -1));
  GError* error = nullptr;
  // Sent as a message rather than a plain method call because the reply's sender is needed below.
  GDBusMessage* reply = g_dbus_connection_send_message_with_reply_sync(
      connection, call, G_DBUS_SEND_MESSAGE_FLAGS_NONE, kCallTimeoutMs, nullptr, nullptr, &error);
  g_object_unref(call);
  g_object_unref(connection);
  if (!reply) return fail("notification service: " + error_text(error));
  // A refusal by the service arrives as a reply, not as null, and is turned into a GError here.
  if (g_dbus_message_to_gerror(reply, &error)) {
    g_object_unref(reply);
    return fail("notification service: " + error_text(error));
  }
  GVariant* answer = g_dbus_message_get_body(reply);
  if (answer && g_variant_is_of_type(answer, G_VARIANT_TYPE("(u)")) && g_dbus_message_get_sender(reply)) {
    guint32 id = 0;
    g_variant_get(answer, "(u)", &id);
    // Recording the key and checking for an early click happen under one lock, so a click either
    // finds the key or was parked before this point.
    std::lock_guard lock(bus_->mutex);
    const std::pair<std::string, std::uint32_t> key{g_dbus_message_get_sender(reply), id};
    bus_->sent.insert(key);
    // Clicked before this answer was read: open now, on the main loop.
    if (bus_->early_clicks.erase(key) && bus_->context) {
      GSource* later = g_idle_source_new();
      g_source_set_callback(later, Bus::run_open, bus_.get(), nullptr);
      g_source_attach(later, bus_->context);
      g_source_unref(later);
    }
  }
  g_object_unref(reply);
  return {};
}

void DesktopNotifications::on_default_action(std::function<void()> on_open) {
  std::lock_guard lock(bus_->mutex);
  bus_->on_open = std::move(on_open);
  bus_->with_action = true;
  // Remembered so that show(), called on another thread, can queue the callback here.
  if (!bus_->context) bus_->context = g_main_context_ref_thread_default();
  auto opened = bus_->open();
  // A later call replaces the callback but keeps the one subscription.
  if (!opened || bus_->subscription) return;
  // No sender is named in the subscription; on_signal() does that filtering with `sent`.
  bus_->subscription = g_dbus_connection_signal_subscribe(*opened, nullptr, kInterface, "ActionInvoked", kPath,
                                                          nullptr, G_DBUS_SIGNAL_FLAGS_NONE, Bus::on_signal,
                                                          bus_.get(), nullptr);
}

}  // namespace zw::platform
