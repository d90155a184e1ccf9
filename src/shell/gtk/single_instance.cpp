/*
 * Makes sure one program runs per config folder, using a name on the session bus as the lock.
 * claim() exports an object with a Present method, then asks for the name derived from the folder.
 * If it gets the name, this process is the running program; if another holds it, that one is asked
 * to present its window, and both steps repeat until one succeeds or the time limit passes. When
 * there is no folder or no bus, or the bus refuses the request, the program runs without the
 * check.
 */
#include "shell/gtk/single_instance.hpp"

#include <algorithm>
#include <thread>

#include <gio/gio.h>

namespace zw::gtk {
namespace {

using namespace std::chrono_literals;

constexpr const char* kObjectPath = "/com/zestwick/companion/Instance";
constexpr const char* kInterface = "com.zestwick.companion.Instance";
constexpr const char* kIntrospection =
    "<node><interface name='com.zestwick.companion.Instance'>"
    "<method name='Present'><arg type='s' name='activation_token' direction='in'/></method>"
    "</interface></node>";

// RequestName: fail rather than queue; its answers.
constexpr guint32 kDoNotQueue = 4;
constexpr guint32 kPrimaryOwner = 1;
constexpr guint32 kAlreadyOwner = 4;

// How long one request to the running program may take, and the pause
// before asking again while it ends.
constexpr auto kCallLimit = 10s;
constexpr auto kRetryPause = 100ms;

// Consumes the error: the text is copied out before it is freed, so the caller must not use the
// pointer again.
std::string take_message(GError* error) {
  std::string text = error ? error->message : "unknown error";
  if (error) g_error_free(error);
  return text;
}

void on_method_call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                    GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
  auto* present = static_cast<std::function<bool(const std::string&)>*>(data);
  if (std::string_view(method) != "Present") {
    g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.UnknownMethod",
                                               "unknown method");
    return;
  }
  const char* token = "";
  // "&s" borrows the string from `parameters`, so there is nothing to free.
  g_variant_get(parameters, "(&s)", &token);
  // A false answer becomes a D-Bus error, which the calling launch sees as a failed Present and
  // answers by trying for the name again.
  if ((*present)(token)) {
    g_dbus_method_invocation_return_value(invocation, nullptr);
  } else {
    g_dbus_method_invocation_return_dbus_error(invocation, "com.zestwick.companion.Error.Ending",
                                               "the program is ending");
  }
}

// GDBus calls this once the object is unregistered and its callbacks can no longer run.
void delete_present(gpointer data) { delete static_cast<std::function<bool(const std::string&)>*>(data); }

const GDBusInterfaceVTable kVTable = {on_method_call, nullptr, nullptr, {}};

}  // namespace

// The same folder must give the same name however it is written, so the path is made absolute and
// its links are resolved before hashing; if a step fails, the form reached so far is used. Half of
// the 64 hex digits are kept, which is 128 bits and keeps the name well under the bus's limit of
// 255 characters.
std::string SingleInstance::bus_name_for(const std::filesystem::path& config_dir) {
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::absolute(config_dir, ec);
  if (ec) folder = config_dir;
  if (auto resolved = std::filesystem::weakly_canonical(folder, ec); !ec) folder = resolved;
  const std::string& bytes = folder.native();
  gchar* digest = g_compute_checksum_for_data(G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(bytes.data()),
                                              bytes.size());
  // Bus name elements may not start with a digit, hence the letter.
  std::string name = "com.zestwick.companion.h" + std::string(digest, 32);
  g_free(digest);
  return name;
}

Result<std::unique_ptr<SingleInstance>> SingleInstance::claim(const std::optional<std::filesystem::path>& config_dir,
                                                              const std::string& activation_token,
                                                              std::chrono::seconds limit) {
  std::unique_ptr<SingleInstance> instance(new SingleInstance());
  if (!config_dir) return instance;
  instance->bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  // The object is exported before the name is requested, so a launch that finds the name taken
  // also finds the object behind it.
  if (!instance->bus_ || !instance->export_object()) return instance;

  const std::string name = bus_name_for(*config_dir);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::string last_failure;
  for (;;) {
    // Null again on every round, as GLib requires of an error that is passed in. A successful
    // RequestName leaves it null, so the Present call below can reuse it.
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(
        instance->bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", name.c_str(), kDoNotQueue), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE,
        static_cast<int>(std::chrono::milliseconds(kCallLimit).count()), nullptr, &error);
    if (!reply) {
      // A bus that refuses names: run without the check rather than not at all.
      g_error_free(error);
      return instance;
    }
    guint32 answer = 0;
    g_variant_get(reply, "(u)", &answer);
    g_variant_unref(reply);
    if (answer == kPrimaryOwner || answer == kAlreadyOwner) return instance;

    // Another program owns the name: ask it for its window. It may be ending
    // (it refuses) or just gone (no answer); then try the name again.
    auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // The call may not outlast the deadline: with 40 s left it gets 10 s, with 3 s left it gets 3
    // s. A deadline already passed would give zero or less, and -1 means the default timeout to
    // GDBus, so the lower bound is 1 ms.
    auto call_limit = std::max(std::min(remaining, std::chrono::milliseconds(kCallLimit)), std::chrono::milliseconds(1));
    GVariant* presented = g_dbus_connection_call_sync(
        instance->bus_, name.c_str(), kObjectPath, kInterface, "Present", g_variant_new("(s)", activation_token.c_str()),
        nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, static_cast<int>(call_limit.count()), nullptr, &error);
    if (presented) {
      g_variant_unref(presented);
      instance->handed_over_ = true;
      return instance;
    }
    last_failure = take_message(error);
    // Checked after the attempt, so even a limit of zero asks for the name and the window once.
    if (std::chrono::steady_clock::now() >= deadline) {
      return fail("the Zestwick Companion already running does not answer: " + last_failure);
    }
    std::this_thread::sleep_for(kRetryPause);
  }
}

bool SingleInstance::export_object() {
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
  if (!node) return false;
  // The function holds `this`, so the instance must stay at one address while the object is
  // registered; claim() creates it on the heap and moves only the pointer.
  auto* present = new std::function<bool(const std::string&)>(
      [this](const std::string& token) { return this->present(token); });
  // Calls to the object are delivered through the main context, so a Present that arrives during
  // start-up waits until the main loop runs.
  registration_ = g_dbus_connection_register_object(bus_, kObjectPath, node->interfaces[0], &kVTable, present,
                                                    delete_present, nullptr);
  g_dbus_node_info_unref(node);
  return registration_ != 0;
}

bool SingleInstance::present(const std::string& activation_token) {
  // Before a handler is set the window is about to be shown anyway.
  return on_present_ ? on_present_(activation_token) : true;
}

SingleInstance::~SingleInstance() {
  // Unregistering needs the connection, so it comes before the reference to the bus is dropped. A
  // zero id means nothing was exported.
  if (bus_ && registration_) g_dbus_connection_unregister_object(bus_, registration_);
  if (bus_) g_object_unref(bus_);
}

}  // namespace zw::gtk
