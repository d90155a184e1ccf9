// A stand-in for the desktop's notification service: owns
// org.freedesktop.Notifications on the session bus of DBUS_SESSION_BUS_ADDRESS
// and appends every Notify call (with the caller's process id) as one JSON
// line to the record file, before it
// answers (so a caller that got its answer finds its line there). Like a real
// service it answers with a new id each time, takes its time to answer
// (--answer-delay-ms), and reports a click on the default action when asked
// (--click-default: ActionInvoked right after answering).
// Writes "ready" on standard error once it owns the name.
//
//   notification-standin --record FILE [--answer-delay-ms N] [--click-default]
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include <gio/gio.h>
#include <nlohmann/json.hpp>

namespace {

const char* kIntrospection = R"(
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/><arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
    <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
    <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
  </interface>
</node>)";

std::string record_path;
int answer_delay_ms = 0;
bool click_default = false;
guint32 next_id = 1;

nlohmann::json hint_value(GVariant* value) {
  if (g_variant_is_of_type(value, G_VARIANT_TYPE_STRING)) return g_variant_get_string(value, nullptr);
  if (g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN)) return static_cast<bool>(g_variant_get_boolean(value));
  if (g_variant_is_of_type(value, G_VARIANT_TYPE_BYTE)) return g_variant_get_byte(value);
  gchar* printed = g_variant_print(value, TRUE);
  std::string text = printed;
  g_free(printed);
  return text;
}

void on_call(GDBusConnection* connection, const gchar* sender, const gchar* path, const gchar* interface,
             const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation, gpointer) {
  const std::string name = method;
  if (name == "GetCapabilities") {
    const gchar* caps[] = {"body", "actions", "icon-static", nullptr};
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", caps));
    return;
  }
  if (name == "GetServerInformation") {
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(ssss)", "standin", "test", "1", "1.2"));
    return;
  }
  if (name == "CloseNotification") {
    g_dbus_method_invocation_return_value(invocation, nullptr);
    return;
  }
  const gchar *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
  guint32 replaces = 0;
  gint32 timeout = 0;
  GVariantIter* actions = nullptr;
  GVariantIter* hints = nullptr;
  g_variant_get(parameters, "(&su&s&s&sasa{sv}i)", &app, &replaces, &icon, &summary, &body, &actions, &hints,
                &timeout);
  nlohmann::json call{{"app", app}, {"icon", icon}, {"title", summary}, {"body", body},
                      {"actions", nlohmann::json::array()}, {"hints", nlohmann::json::object()}};
  const gchar* action = nullptr;
  while (g_variant_iter_next(actions, "&s", &action)) call["actions"].push_back(action);
  const gchar* key = nullptr;
  GVariant* value = nullptr;
  while (g_variant_iter_next(hints, "{&sv}", &key, &value)) {
    call["hints"][key] = hint_value(value);
    g_variant_unref(value);
  }
  g_variant_iter_free(actions);
  g_variant_iter_free(hints);
  // Who sent it, so a test on a shared bus can tell its program's calls apart.
  GVariant* pid = g_dbus_connection_call_sync(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                              "org.freedesktop.DBus", "GetConnectionUnixProcessID",
                                              g_variant_new("(s)", sender), G_VARIANT_TYPE("(u)"),
                                              G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
  if (pid) {
    guint32 caller = 0;
    g_variant_get(pid, "(u)", &caller);
    call["pid"] = caller;
    g_variant_unref(pid);
  }
  {
    std::ofstream out(record_path, std::ios::app | std::ios::binary);
    out << call.dump() << '\n';
  }
  // A real service draws the bubble before it answers.
  if (answer_delay_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(answer_delay_ms));
  const guint32 id = next_id++;
  g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", id));
  if (click_default) {
    g_dbus_connection_emit_signal(connection, sender, path, interface, "ActionInvoked",
                                  g_variant_new("(us)", id, "default"), nullptr);
  }
}

const GDBusInterfaceVTable kVtable = {on_call, nullptr, nullptr, {}};

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--record" && i + 1 < argc) record_path = argv[++i];
    else if (arg == "--answer-delay-ms" && i + 1 < argc) answer_delay_ms = std::stoi(argv[++i]);
    else if (arg == "--click-default") click_default = true;
  }
  if (record_path.empty()) {
    std::fprintf(stderr, "usage: notification-standin --record FILE [--answer-delay-ms N] [--click-default]\n");
    return 2;
  }
  GError* error = nullptr;
  GDBusConnection* connection = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!connection) {
    std::fprintf(stderr, "no session bus: %s\n", error->message);
    return 1;
  }
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
  g_dbus_connection_register_object(connection, "/org/freedesktop/Notifications", node->interfaces[0], &kVtable,
                                    nullptr, nullptr, nullptr);
  GVariant* owned = g_dbus_connection_call_sync(
      connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
      g_variant_new("(su)", "org.freedesktop.Notifications", 4u /* DO_NOT_QUEUE */), G_VARIANT_TYPE("(u)"),
      G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
  guint32 reply = 0;
  if (owned) g_variant_get(owned, "(u)", &reply);
  if (!owned || reply != 1 /* PRIMARY_OWNER */) {
    std::fprintf(stderr, "could not own org.freedesktop.Notifications\n");
    return 1;
  }
  g_variant_unref(owned);
  std::fprintf(stderr, "ready\n");
  std::fflush(stderr);
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  g_main_loop_run(loop);
  return 0;
}
