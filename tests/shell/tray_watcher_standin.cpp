// A stand-in for a desktop's StatusNotifier watcher: owns
// org.kde.StatusNotifierWatcher on the session bus and answers its methods,
// properties and signals as a panel's watcher does. Items register with it;
// a host is registered or not as the test says.
//
//   tray-watcher-standin [--host]
//
// Standard output: "ready" once the name is owned, "item SERVICE" for each
// registered item. Standard input, one command a line: "host" (a host
// registers), "no-host" (the host leaves). End of input ends the program.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include <gio/gio.h>
#include <glib-unix.h>

namespace {

// Names both the bus name and the interface: signals and PropertiesChanged are sent under it, so
// it must match the interface name in kIntrospection.
constexpr const char* kName = "org.kde.StatusNotifierWatcher";
constexpr const char* kPath = "/StatusNotifierWatcher";
constexpr const char* kIntrospection =
    "<node><interface name='org.kde.StatusNotifierWatcher'>"
    "<method name='RegisterStatusNotifierItem'><arg type='s' name='service' direction='in'/></method>"
    "<method name='RegisterStatusNotifierHost'><arg type='s' name='service' direction='in'/></method>"
    "<property name='RegisteredStatusNotifierItems' type='as' access='read'/>"
    "<property name='IsStatusNotifierHostRegistered' type='b' access='read'/>"
    "<property name='ProtocolVersion' type='i' access='read'/>"
    "<signal name='StatusNotifierItemRegistered'><arg type='s'/></signal>"
    "<signal name='StatusNotifierItemUnregistered'><arg type='s'/></signal>"
    "<signal name='StatusNotifierHostRegistered'/>"
    "<signal name='StatusNotifierHostUnregistered'/>"
    "</interface></node>";

// The state shared by the callbacks, which get it as their user data pointer. It lives on main's
// stack, so it stays valid as long as the loop runs.
struct Watcher {
  GDBusConnection* bus = nullptr;
  GMainLoop* loop = nullptr;
  std::vector<std::string> items;
  bool host = false;
  // Bytes read from standard input that no line feed has ended yet; on_input takes whole lines off
  // its front.
  std::string input;
};

// The flush matters when standard output is a pipe: the line would otherwise sit in the buffer
// while the test waits for it.
void say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// The result is a floating reference, which its receiver takes over, so callers must not unref it.
// With no items it is still a valid empty array, because the builder is given its type.
GVariant* items_value(const Watcher& w) {
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE("as"));
  for (const auto& item : w.items) g_variant_builder_add(&builder, "s", item.c_str());
  return g_variant_builder_end(&builder);
}

// Takes over a floating `value`. The last null in the tuple stands for an empty array of
// invalidated properties: the new value itself is in `changed`, so listeners need not ask for it.
void emit_changed(Watcher& w, const char* property, GVariant* value) {
  GVariantBuilder changed;
  g_variant_builder_init(&changed, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_add(&changed, "{sv}", property, value);
  g_dbus_connection_emit_signal(w.bus, nullptr, kPath, "org.freedesktop.DBus.Properties", "PropertiesChanged",
                                g_variant_new("(sa{sv}as)", kName, &changed, nullptr), nullptr);
}

// A host state that is already set sends nothing, so repeating "host" gives listeners one signal,
// not two. The flush at the end writes the signals out before on_input reports the command as
// done.
void set_host(Watcher& w, bool host) {
  if (w.host == host) return;
  w.host = host;
  g_dbus_connection_emit_signal(w.bus, nullptr, kPath, kName,
                                host ? "StatusNotifierHostRegistered" : "StatusNotifierHostUnregistered", nullptr,
                                nullptr);
  emit_changed(w, "IsStatusNotifierHostRegistered", g_variant_new_boolean(host));
  g_dbus_connection_flush_sync(w.bus, nullptr, nullptr);
}

// Both declared methods take a single string, so one decoding serves them. The else branch is
// RegisterStatusNotifierHost, as GDBus itself refuses methods that kIntrospection does not
// declare.
void on_call(GDBusConnection*, const gchar* sender, const gchar*, const gchar*, const gchar* method,
             GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
  auto& w = *static_cast<Watcher*>(data);
  const char* service = "";
  // "&s" borrows the text from `parameters` instead of copying it, so there is nothing to free
  // here.
  g_variant_get(parameters, "(&s)", &service);
  if (std::strcmp(method, "RegisterStatusNotifierItem") == 0) {
    // A path alone names an item on the caller's own connection.
    std::string item = service[0] == '/' ? std::string(sender) + service : std::string(service);
    // Example: sender ":1.42" with service "/Item" is stored as ":1.42/Item", while a service
    // "org.example.App" is stored unchanged.
    w.items.push_back(item);
    g_dbus_method_invocation_return_value(invocation, nullptr);
    g_dbus_connection_emit_signal(w.bus, nullptr, kPath, kName, "StatusNotifierItemRegistered",
                                  g_variant_new("(s)", item.c_str()), nullptr);
    emit_changed(w, "RegisteredStatusNotifierItems", items_value(w));
    say("item " + item);
  } else {
    g_dbus_method_invocation_return_value(invocation, nullptr);
    set_host(w, true);
  }
}

// The fall-through answers RegisteredStatusNotifierItems, the one declared property not tested by
// name above it. A property added to kIntrospection needs its own test here.
GVariant* on_get(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* property, GError**,
                 gpointer data) {
  auto& w = *static_cast<Watcher*>(data);
  if (std::strcmp(property, "IsStatusNotifierHostRegistered") == 0) return g_variant_new_boolean(w.host);
  if (std::strcmp(property, "ProtocolVersion") == 0) return g_variant_new_int32(0);
  return items_value(w);
}

// The setter is null because the declared properties are all read-only.
const GDBusInterfaceVTable kVTable = {on_call, on_get, nullptr, {}};

// One read may hold part of a line or several lines. After "host\nno-h" the first command runs and
// "no-h" waits in `input` for the rest.
gboolean on_input(gint fd, GIOCondition, gpointer data) {
  auto& w = *static_cast<Watcher*>(data);
  char buffer[256];
  ssize_t n = read(fd, buffer, sizeof buffer);
  if (n <= 0) {
    g_main_loop_quit(w.loop);
    return G_SOURCE_REMOVE;
  }
  w.input.append(buffer, static_cast<std::size_t>(n));
  for (auto end = w.input.find('\n'); end != std::string::npos; end = w.input.find('\n')) {
    std::string line = w.input.substr(0, end);
    w.input.erase(0, end + 1);
    if (line == "host") set_host(w, true);
    if (line == "no-host") set_host(w, false);
    // Printed for each line, known or not, and after set_host has flushed, so a test can wait for
    // it before it checks the effect.
    say("done " + line);
  }
  return G_SOURCE_CONTINUE;
}

void on_name_acquired(GDBusConnection*, const gchar*, gpointer) { say("ready"); }

// Also called when the name has an owner already, since DO_NOT_QUEUE makes the request fail
// instead of waiting for its turn.
void on_name_lost(GDBusConnection*, const gchar*, gpointer data) {
  std::fprintf(stderr, "tray-watcher-standin: cannot own %s\n", kName);
  g_main_loop_quit(static_cast<Watcher*>(data)->loop);
}

}  // namespace

int main(int argc, char** argv) {
  Watcher w;
  // Set directly rather than through set_host: there is no bus connection yet on which to send a
  // signal.
  w.host = argc > 1 && std::strcmp(argv[1], "--host") == 0;
  w.loop = g_main_loop_new(nullptr, FALSE);
  GError* error = nullptr;
  w.bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!w.bus) {
    std::fprintf(stderr, "tray-watcher-standin: %s\n", error->message);
    return 1;
  }
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
  g_dbus_connection_register_object(w.bus, kPath, node->interfaces[0], &kVTable, &w, nullptr, nullptr);
  // The object is registered before the name is requested, so a client that sees the name appear
  // finds the methods already answering.
  g_bus_own_name_on_connection(w.bus, kName, G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE, on_name_acquired, on_name_lost, &w,
                               nullptr);
  // Commands are read in the same loop that serves the bus calls, so the state needs no lock.
  g_unix_fd_add(0, G_IO_IN, on_input, &w);
  g_main_loop_run(w.loop);
  g_dbus_node_info_unref(node);
  return 0;
}
