// The real zestwick-companion in a real window: under the Xvfb display and the
// private session bus of scripts/session. The window is found and driven
// through X11; the tray menu through its StatusNotifier and menu objects on
// the session bus, exactly as a tray host would use them. The session has no
// tray host; the cases that need one (or need to be sure of none) run on a
// bus of their own with a stand-in StatusNotifier watcher.
#include <gtest/gtest.h>

#include <gio/gio.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/json.hpp"
#include "common/time.hpp"
#include "support/guild_devserver.hpp"
#include "support/helpers.hpp"

// Last: Xlib defines macros (Status, Bool, None) that clash with C++ names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

bool eventually(const std::function<bool()>& done, std::chrono::milliseconds limit = 20s) {
  for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
    if (done()) return true;
    std::this_thread::sleep_for(50ms);
  }
  return done();
}

// One run of the program with a home of its own; its standard output and
// error (the page-debugging trace among them) go to a file. Several runs in
// one folder share the home and config folder, each with its own `log_name`;
// `extra_env` adds to or replaces the environment.
class Companion {
 public:
  explicit Companion(const zwtest::TempDir& dir, std::map<std::string, std::string> extra_env = {},
                     std::string program = ZW_COMPANION_PATH, const std::string& log_name = "companion.log")
      : log_(dir / log_name), appdata_(dir / "appdata") {
    std::map<std::string, std::string> env = {
        {"HOME", (dir / "home").string()},
        {"XDG_CONFIG_HOME", (dir / "config").string()},
        {"XDG_DATA_HOME", (dir / "data").string()},
        {"XDG_CACHE_HOME", (dir / "cache").string()},
        {"XDG_RUNTIME_DIR", (dir / "run").string()},
        {"APPDATA", appdata_.string()},
        {"ZESTWICK_DEBUG_PAGE", "1"},
    };
    for (auto& [name, value] : extra_env) env[name] = value;
    appdata_ = env["APPDATA"];
    fs::create_directories(dir / "run");
    fs::permissions(dir / "run", fs::perms::owner_all);
    pid_ = ::fork();
    if (pid_ == 0) {
      int fd = ::open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(fd, 1);
      ::dup2(fd, 2);
      for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
      ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  ~Companion() {
    if (!exit_code_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  pid_t pid() const { return pid_; }
  const fs::path& appdata() const { return appdata_; }

  bool running() {
    if (exit_code_) return false;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      return false;
    }
    return true;
  }
  std::optional<int> exit_code() {
    running();
    return exit_code_;
  }

  std::string output() const { return zwtest::read_file(log_); }
  // The controls the page reported focused, oldest first (its focus trace).
  std::vector<std::string> focused() const {
    static const std::string mark = "page: focus: ";
    std::vector<std::string> out;
    std::istringstream in(output());
    for (std::string l; std::getline(in, l);) {
      if (auto at = l.find(mark); at != std::string::npos) out.push_back(l.substr(at + mark.size()));
    }
    return out;
  }
  // How often the trace holds exactly this line.
  int trace_count(const std::string& line) const {
    std::istringstream in(output());
    int n = 0;
    for (std::string l; std::getline(in, l);) n += l == "zestwick-companion: " + line;
    return n;
  }

 private:
  fs::path log_;
  fs::path appdata_;
  pid_t pid_ = -1;
  std::optional<int> exit_code_;
};

// Windows come and go while the test looks at them; a request about one that
// has just gone fails, which is no reason to end the test program.
int ignore_x_error(Display*, XErrorEvent*) { return 0; }

// The X display of the test session.
class XDisplay {
 public:
  XDisplay() : display_(XOpenDisplay(nullptr)) { XSetErrorHandler(ignore_x_error); }
  ~XDisplay() {
    if (display_) XCloseDisplay(display_);
  }
  explicit operator bool() const { return display_ != nullptr; }

  struct TopLevel {
    Window id = 0;
    std::string title;
    int x = 0, y = 0, width = 0, height = 0;
    bool viewable = false;
  };

  // The program's window "main" (by its window role and process id).
  std::optional<TopLevel> main_window(pid_t pid) {
    Window root = DefaultRootWindow(display_), parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, root, &root, &parent, &children, &count)) return std::nullopt;
    std::optional<TopLevel> found;
    for (unsigned i = 0; i < count && !found; ++i) {
      Window w = children[i];
      auto pids = cardinals(w, "_NET_WM_PID");
      if (pids.size() != 1 || static_cast<pid_t>(pids[0]) != pid || text(w, "WM_WINDOW_ROLE") != "main") continue;
      XWindowAttributes attributes;
      if (!XGetWindowAttributes(display_, w, &attributes)) continue;
      TopLevel top;
      top.id = w;
      top.title = text(w, "_NET_WM_NAME");
      top.x = attributes.x;
      top.y = attributes.y;
      top.width = attributes.width;
      top.height = attributes.height;
      top.viewable = attributes.map_state == IsViewable;
      found = top;
    }
    if (children) XFree(children);
    return found;
  }

  // The minimum size the window asks for.
  std::pair<int, int> minimum_size(Window w) {
    XSizeHints hints{};
    long supplied = 0;
    if (!XGetWMNormalHints(display_, w, &hints, &supplied) || !(hints.flags & PMinSize)) return {0, 0};
    return {hints.min_width, hints.min_height};
  }

  // The sizes of the icons the window carries (_NET_WM_ICON: width, height, pixels...).
  std::vector<int> icon_sizes(Window w) {
    auto data = cardinals(w, "_NET_WM_ICON");
    std::vector<int> sizes;
    for (std::size_t i = 0; i + 1 < data.size();) {
      auto width = data[i], height = data[i + 1];
      if (width != height) return {};
      sizes.push_back(static_cast<int>(width));
      i += 2 + width * height;
    }
    std::sort(sizes.begin(), sizes.end());
    return sizes;
  }

  // What a click on the title bar's close button sends.
  void request_close(Window w) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = w;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, w, False, NoEventMask, &event);
    XFlush(display_);
  }

  // The colours (0xRRGGBB) of a rectangle of the window as it is on screen.
  std::vector<unsigned long> pixels(Window w, int x, int y, int width, int height) {
    std::vector<unsigned long> out;
    XImage* image = XGetImage(display_, w, x, y, width, height, AllPlanes, ZPixmap);
    if (!image) return out;
    for (int j = 0; j < height; ++j) {
      for (int i = 0; i < width; ++i) out.push_back(XGetPixel(image, i, j) & 0xFFFFFF);
    }
    XDestroyImage(image);
    return out;
  }

 private:
  std::vector<unsigned long> cardinals(Window w, const char* property) {
    std::vector<unsigned long> values;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, w, XInternAtom(display_, property, False), 0, 1 << 24, False, XA_CARDINAL,
                           &type, &format, &count, &after, &data) == Success &&
        data && format == 32) {
      auto* longs = reinterpret_cast<unsigned long*>(data);
      values.assign(longs, longs + count);
    }
    if (data) XFree(data);
    return values;
  }

  std::string text(Window w, const char* property) {
    std::string value;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, w, XInternAtom(display_, property, False), 0, 1024, False, AnyPropertyType,
                           &type, &format, &count, &after, &data) == Success &&
        data && format == 8) {
      value.assign(reinterpret_cast<char*>(data), count);
    }
    if (data) XFree(data);
    return value;
  }

  Display* display_;
};

// A helper process beside the test, talked to a line at a time: the test
// writes its standard input and reads its standard output with a deadline.
class LineChild {
 public:
  LineChild(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env = {}) {
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
      std::vector<char*> args;
      for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
      args.push_back(nullptr);
      ::execvp(args[0], args.data());
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    in_ = in[1];
    out_ = out[0];
  }
  ~LineChild() {
    if (in_ >= 0) ::close(in_);
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
  }

  void send(const std::string& line) {
    std::string text = line + "\n";
    EXPECT_EQ(::write(in_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }

  // The next line it writes, or none when it wrote none within `limit`.
  std::optional<std::string> next_line(std::chrono::milliseconds limit = 20s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
      if (auto at = buffer_.find('\n'); at != std::string::npos) {
        std::string line = buffer_.substr(0, at);
        buffer_.erase(0, at + 1);
        return line;
      }
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (out_ < 0 || left.count() <= 0) return std::nullopt;
      pollfd p{out_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
      char chunk[512];
      ssize_t n = ::read(out_, chunk, sizeof chunk);
      if (n <= 0) return std::nullopt;
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }

  // Reads lines until one equals `line`; false when none did within `limit`.
  bool wait_for(const std::string& line, std::chrono::milliseconds limit = 20s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (auto now = std::chrono::steady_clock::now(); now < end; now = std::chrono::steady_clock::now()) {
      auto next = next_line(std::chrono::duration_cast<std::chrono::milliseconds>(end - now));
      if (!next) return false;
      if (*next == line) return true;
    }
    return false;
  }

 private:
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  std::string buffer_;
};

// A session bus of the test's own, so that a stand-in tray watcher on it
// touches no other program of the suite. It starts no services: the keyring
// is not on it, so the program starts signed out.
// An XEmbed system tray, as older panels and window managers run one: a
// connection of its own owns _NET_SYSTEM_TRAY_S<n> of the default screen
// through a window of its own and announces it on the root window (MANAGER).
// It takes no icon in; owning the selection is what tells the tray is there.
class XembedTray {
 public:
  XembedTray() : display_(XOpenDisplay(nullptr)) {
    if (!display_) return;
    const int screen = DefaultScreen(display_);
    const Window root = RootWindow(display_, screen);
    window_ = XCreateSimpleWindow(display_, root, 0, 0, 1, 1, 0, 0, 0);
    const Atom selection =
        XInternAtom(display_, ("_NET_SYSTEM_TRAY_S" + std::to_string(screen)).c_str(), False);
    XSetSelectionOwner(display_, selection, window_, CurrentTime);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = root;
    event.xclient.message_type = XInternAtom(display_, "MANAGER", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = CurrentTime;
    event.xclient.data.l[1] = static_cast<long>(selection);
    event.xclient.data.l[2] = static_cast<long>(window_);
    XSendEvent(display_, root, False, StructureNotifyMask, &event);
    XSync(display_, False);
  }
  ~XembedTray() { close(); }
  explicit operator bool() const { return display_ != nullptr; }

  // The tray goes away (its window with it, which gives up the selection).
  void close() {
    if (!display_) return;
    XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
    display_ = nullptr;
  }

 private:
  Display* display_;
  Window window_ = 0;
};

class PrivateBus {
 public:
  explicit PrivateBus(const zwtest::TempDir& dir) {
    fs::create_directories(dir / "bus");
    zwtest::write_file(dir / "bus.conf",
                       "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                       "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                       "<busconfig><type>session</type><listen>unix:dir=" + (dir / "bus").string() +
                           "</listen><auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\"/>"
                           "<allow receive_sender=\"*\"/><allow own=\"*\"/></policy></busconfig>\n");
    daemon_.emplace(std::vector<std::string>{"dbus-daemon", "--nofork", "--print-address=1",
                                             "--config-file=" + (dir / "bus.conf").string()});
    address_ = daemon_->next_line().value_or("");
  }
  ~PrivateBus() {
    if (keyring_pid_ > 0) ::kill(keyring_pid_, SIGTERM);
  }
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;
  const std::string& address() const { return address_; }
  std::map<std::string, std::string> env() const { return {{"DBUS_SESSION_BUS_ADDRESS", address_}}; }

  // A Secret Service on this bus: GNOME Keyring with an unlocked login keyring
  // of its own. Answers what went wrong, empty when it runs.
  std::string start_keyring(const zwtest::TempDir& dir) {
    const fs::path home = dir / "keyring-home";
    fs::create_directories(home / "run");
    fs::permissions(home / "run", fs::perms::owner_all);
    auto run = zwtest::run_process({"gnome-keyring-daemon", "--unlock", "--components=secrets"},
                                   {{"DBUS_SESSION_BUS_ADDRESS", address_},
                                    {"GNOME_KEYRING_CONTROL", std::nullopt},
                                    {"HOME", home.string()},
                                    {"XDG_DATA_HOME", (home / "data").string()},
                                    {"XDG_RUNTIME_DIR", (home / "run").string()}},
                                   "session\n");
    if (run.exit_code != 0) return "gnome-keyring-daemon failed: " + run.err;
    // The daemon runs on in the background: found by its name on the bus,
    // ended with the bus.
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        address_.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    if (!bus) return "cannot reach the private bus";
    eventually([&] {
      GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                    "org.freedesktop.DBus", "GetConnectionUnixProcessID",
                                                    g_variant_new("(s)", "org.freedesktop.secrets"), nullptr,
                                                    G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
      if (!reply) return false;
      guint32 pid = 0;
      g_variant_get(reply, "(u)", &pid);
      g_variant_unref(reply);
      keyring_pid_ = static_cast<pid_t>(pid);
      return true;
    });
    g_object_unref(bus);
    return keyring_pid_ > 0 ? "" : "the keyring did not appear on the bus";
  }

 private:
  std::optional<LineChild> daemon_;
  std::string address_;
  pid_t keyring_pid_ = -1;
};

// The tray as a tray host sees it: the program's StatusNotifier item and its
// exported menu on the session bus (the test session's, or the one at `address`).
class TrayOverBus {
 public:
  explicit TrayOverBus(const std::string& address = "")
      : bus_(address.empty() ? g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)
                             : g_dbus_connection_new_for_address_sync(
                                   address.c_str(),
                                   static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                                     G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                   nullptr, nullptr, nullptr)) {}
  ~TrayOverBus() {
    if (bus_) g_object_unref(bus_);
  }
  explicit operator bool() const { return bus_ != nullptr; }

  // Finds the program's connection on the bus.
  bool attach(pid_t pid) {
    GVariant* names = call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "ListNames",
                           nullptr);
    if (!names) return false;
    GVariantIter* iter = nullptr;
    const char* name = nullptr;
    g_variant_get(names, "(as)", &iter);
    while (g_variant_iter_next(iter, "&s", &name)) {
      if (name[0] != ':') continue;
      GVariant* owner = call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                             "GetConnectionUnixProcessID", g_variant_new("(s)", name));
      if (!owner) continue;
      guint32 owner_pid = 0;
      g_variant_get(owner, "(u)", &owner_pid);
      g_variant_unref(owner);
      if (static_cast<pid_t>(owner_pid) != pid) continue;
      // The program's one connection that carries the item.
      if (GVariant* title = item_property_of(name, "Title")) {
        g_variant_unref(title);
        peer_ = name;
        break;
      }
    }
    g_variant_iter_free(iter);
    g_variant_unref(names);
    return !peer_.empty();
  }

  std::string item_text(const char* property) {
    GVariant* value = item_property_of(peer_, property);
    if (!value) return "";
    std::string text = g_variant_is_of_type(value, G_VARIANT_TYPE_STRING) ? g_variant_get_string(value, nullptr)
                       : g_variant_is_of_type(value, G_VARIANT_TYPE_OBJECT_PATH) ? g_variant_get_string(value, nullptr)
                                                                                 : "";
    g_variant_unref(value);
    return text;
  }

  struct MenuItem {
    int id = 0;
    std::string label;
    std::string type;  // "" for a normal item, "separator" for a separator
    bool enabled = true;
  };

  std::vector<MenuItem> menu() {
    std::vector<MenuItem> items;
    GVariant* layout = call(peer_.c_str(), item_text("Menu").c_str(), "com.canonical.dbusmenu", "GetLayout",
                            g_variant_new("(iias)", 0, -1, nullptr));
    if (!layout) return items;
    GVariant* root = g_variant_get_child_value(layout, 1);
    GVariant* children = g_variant_get_child_value(root, 2);
    for (gsize i = 0; i < g_variant_n_children(children); ++i) {
      GVariant* boxed = g_variant_get_child_value(children, i);
      GVariant* child = g_variant_get_variant(boxed);
      MenuItem item;
      GVariant* props = nullptr;
      g_variant_get(child, "(i@a{sv}av)", &item.id, &props, nullptr);
      const char* text = nullptr;
      if (g_variant_lookup(props, "label", "&s", &text)) item.label = text;
      if (g_variant_lookup(props, "type", "&s", &text)) item.type = text;
      gboolean enabled = TRUE;
      if (g_variant_lookup(props, "enabled", "b", &enabled)) item.enabled = enabled;
      if (gboolean visible = TRUE; !g_variant_lookup(props, "visible", "b", &visible) || visible) {
        items.push_back(item);
      }
      g_variant_unref(props);
      g_variant_unref(child);
      g_variant_unref(boxed);
    }
    g_variant_unref(children);
    g_variant_unref(root);
    g_variant_unref(layout);
    return items;
  }

  // Chooses the menu item with this label, as a click in the tray would;
  // false when there is no such item. The reply is not waited for: "Quit"
  // may end the program before it answers.
  bool click(const std::string& label) {
    for (const MenuItem& item : menu()) {
      if (item.label != label) continue;
      g_dbus_connection_call(bus_, peer_.c_str(), item_text("Menu").c_str(), "com.canonical.dbusmenu", "Event",
                             g_variant_new("(isvu)", item.id, "clicked", g_variant_new_int32(0), 0u), nullptr,
                             G_DBUS_CALL_FLAGS_NO_AUTO_START, -1, nullptr, nullptr, nullptr);
      g_dbus_connection_flush_sync(bus_, nullptr, nullptr);
      return true;
    }
    return false;
  }

 private:
  GVariant* item_property_of(const std::string& peer, const char* property) {
    GVariant* reply = call(peer.c_str(), "/org/ayatana/NotificationItem/zestwick_companion",
                           "org.freedesktop.DBus.Properties", "Get",
                           g_variant_new("(ss)", "org.kde.StatusNotifierItem", property));
    if (!reply) return nullptr;
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    g_variant_unref(reply);
    return value;
  }

  GVariant* call(const char* peer, const char* path, const char* interface, const char* method, GVariant* args) {
    return g_dbus_connection_call_sync(bus_, peer, path, interface, method, args, nullptr, G_DBUS_CALL_FLAGS_NONE,
                                       5000, nullptr, nullptr);
  }

  GDBusConnection* bus_;
  std::string peer_;
};

// Mostly dark pixels, and some light ones (text) among them.
bool looks_like_the_page(const std::vector<unsigned long>& pixels) {
  std::size_t dark = 0, light = 0;
  for (unsigned long rgb : pixels) {
    unsigned r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    dark += std::max({r, g, b}) < 0x40;
    light += std::min({r, g, b}) > 0xA0;
  }
  return !pixels.empty() && dark * 2 > pixels.size() && light * 1000 > pixels.size();
}

// The `paused` preference as the program stored it.
std::optional<bool> stored_paused(const fs::path& appdata) {
  auto prefs = zw::parse_json(zwtest::read_file(appdata / "ZestwickCompanion/config.json"));
  if (!prefs || !prefs->is_object() || !prefs->contains("paused") || !prefs->at("paused").is_boolean()) {
    return std::nullopt;
  }
  return prefs->at("paused").get<bool>();
}

class CompanionProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs a display: run the tests through scripts/session";
    ASSERT_TRUE(x) << "cannot open the display";
  }

  // Waits for the window "main" to be shown and for the page's first
  // commands to be answered.
  XDisplay::TopLevel wait_for_page(Companion& app) {
    std::optional<XDisplay::TopLevel> window;
    EXPECT_TRUE(eventually([&] {
      window = x.main_window(app.pid());
      return window && window->viewable;
    })) << app.output();
    EXPECT_TRUE(eventually([&] { return app.trace_count("command get_status ok") >= 1; })) << app.output();
    return window.value_or(XDisplay::TopLevel{});
  }

  bool hidden(Companion& app) {
    auto window = x.main_window(app.pid());
    return window && !window->viewable;
  }
  bool shown(Companion& app) {
    auto window = x.main_window(app.pid());
    return window && window->viewable;
  }

  zwtest::TempDir dir;
  XDisplay x;
};

}  // namespace

TEST_F(CompanionProgram, OpensItsWindowShowingThePageThatTalksToTheProgram) {
  Companion app(dir);
  auto window = wait_for_page(app);
  ASSERT_NE(window.id, 0u);
  EXPECT_EQ(window.title, "Zestwick Companion");
  EXPECT_EQ(window.width, 760);
  EXPECT_EQ(window.height, 800);
  EXPECT_EQ(x.minimum_size(window.id), std::make_pair(560, 600));
  EXPECT_EQ(x.icon_sizes(window.id), (std::vector<int>{16, 24, 32, 48, 64, 256}));
  // The page's script ran: it asked for the status and got its answer.
  EXPECT_GE(app.trace_count("command get_status ok"), 1) << app.output();

  // The page is drawn: an empty web view is white, the page is mostly the
  // dark colours of its scheme with light text on them. Once drawn, let it
  // settle before the screenshot, so the picture shows the answers too.
  EXPECT_TRUE(eventually([&] { return looks_like_the_page(x.pixels(window.id, 0, 0, 760, 800)); })) << app.output();
  eventually([&] {
    auto before = x.pixels(window.id, 0, 0, 760, 800);
    std::this_thread::sleep_for(300ms);
    return before == x.pixels(window.id, 0, 0, 760, 800);
  }, 5s);
  fs::path shot = fs::path(ZW_BUILD_DIR) / "shell-window.png";
  fs::remove(shot);
  auto taken = zwtest::run_process({"import", "-window", "root", shot.string()});
  EXPECT_EQ(taken.exit_code, 0) << taken.err;
  EXPECT_GT(fs::exists(shot) ? fs::file_size(shot) : 0, 0u);
  EXPECT_TRUE(app.running());
}

TEST_F(CompanionProgram, CloseHidesTheWindowAndTheTrayBringsItBackOrQuits) {
  PrivateBus bus(dir);
  ASSERT_FALSE(bus.address().empty());
  LineChild watcher({ZW_TRAY_WATCHER_PATH, "--host"}, bus.env());
  ASSERT_TRUE(watcher.wait_for("ready"));
  Companion app(dir, bus.env());
  auto window = wait_for_page(app);
  ASSERT_NE(window.id, 0u);
  TrayOverBus tray(bus.address());
  ASSERT_TRUE(tray);
  ASSERT_TRUE(eventually([&] { return tray.attach(app.pid()); })) << app.output();
  ASSERT_TRUE(eventually([&] { return app.trace_count("tray host: present") == 1; })) << app.output();

  x.request_close(window.id);
  ASSERT_TRUE(eventually([&] { return app.trace_count("closing: hidden to the tray") == 1; })) << app.output();
  ASSERT_TRUE(eventually([&] { return hidden(app); }));
  EXPECT_TRUE(app.running());

  // "Open Zestwick Companion" shows the same window with the same page: it
  // was never destroyed nor loaded again (checked once the page has had the
  // next tray action).
  int status_loads = app.trace_count("command get_status ok");
  ASSERT_TRUE(tray.click("Open Zestwick Companion"));
  ASSERT_TRUE(eventually([&] { return shown(app); }));
  EXPECT_EQ(x.main_window(app.pid())->id, window.id);

  // "Check for updates" shows it too and asks the page to check.
  x.request_close(window.id);
  ASSERT_TRUE(eventually([&] { return hidden(app); }));
  ASSERT_TRUE(tray.click("Check for updates"));
  ASSERT_TRUE(eventually([&] { return shown(app); }));
  EXPECT_TRUE(eventually([&] { return app.trace_count("event tray-check-update") == 1; })) << app.output();
  EXPECT_EQ(app.trace_count("command get_status ok"), status_loads) << app.output();

  // "Quit" with the window hidden ends the program with exit code 0.
  x.request_close(window.id);
  ASSERT_TRUE(eventually([&] { return hidden(app); }));
  ASSERT_TRUE(tray.click("Quit"));
  ASSERT_TRUE(eventually([&] { return !app.running(); }, 10s)) << app.output();
  EXPECT_EQ(app.exit_code(), 0);
}

// The page lives on while the window is hidden: the syncs the scheduler starts
// then (at start, and when a game client starts) reach it and it draws them.
TEST_F(CompanionProgram, AHiddenWindowsPageKeepsDrawingWhatHappens) {
  // A bus of its own with a tray host (closing hides the window) and a keyring
  // that holds this test's sign-in only.
  PrivateBus bus(dir);
  ASSERT_FALSE(bus.address().empty());
  ASSERT_EQ(bus.start_keyring(dir), "");
  LineChild watcher({ZW_TRAY_WATCHER_PATH, "--host"}, bus.env());
  ASSERT_TRUE(watcher.wait_for("ready"));
  zwtest::GuildDevServer guild({"--auto-redirect"});
  const fs::path prefix = dir / "prefix";
  const fs::path client = prefix / "drive_c/Program Files (x86)/World of Warcraft/_forever_";
  fs::create_directories(client / "Interface/AddOns");
  fs::copy(fs::path(ZW_SOURCE_DIR) / "tools/demo/_forever_", client, fs::copy_options::recursive);
  zwtest::write_file(client / "Wow.exe", "MZ");
  auto env = bus.env();
  env.insert({{"WINEPREFIX", prefix.string()}, {"ZESTWICK_BASE_URL", guild.url()}, {"BROWSER", ZW_TEST_BROWSER}});
  std::map<std::string, std::optional<std::string>> cli_env(env.begin(), env.end());
  cli_env.insert({{"HOME", (dir / "home").string()}, {"APPDATA", (dir / "appdata").string()}});
  // Signed in beforehand, so the scheduler syncs.
  auto paired = zwtest::run_process({zwtest::cli_path(), "pair"}, cli_env);
  ASSERT_EQ(paired.exit_code, 0) << paired.err;

  {
    Companion app(dir, env);
    auto window = wait_for_page(app);
    ASSERT_NE(window.id, 0u);
    ASSERT_TRUE(eventually([&] { return app.trace_count("tray host: present") == 1; })) << app.output();
    x.request_close(window.id);
    ASSERT_TRUE(eventually([&] { return hidden(app); }));
    auto auto_syncs = [&] {
      std::istringstream in(app.output());
      int n = 0;
      for (std::string l; std::getline(in, l);) n += l.find("page: activity: ") != std::string::npos && l.find("auto-sync") != std::string::npos;
      return n;
    };
    ASSERT_TRUE(eventually([&] { return auto_syncs() >= 1; }, 60s)) << app.output();
    int before = auto_syncs();
    fs::create_directories(dir / "bin");
    fs::copy_file("/bin/sleep", dir / "bin/Wow.exe");
    zwtest::RunningProcess game({(dir / "bin/Wow.exe").string(), "120"});
    EXPECT_TRUE(eventually([&] {
      return zwtest::read_file(app.appdata() / "ZestwickCompanion/companion.log").find("syncing: client start detected") !=
                 std::string::npos &&
             auto_syncs() > before;
    }, 60s)) << app.output();
    EXPECT_TRUE(hidden(app));
  }
}

// A sync that brings new assignments while the window is hidden sends one
// notification with the program's icon, desktop entry and a default action;
// the service reporting that action clicked brings the window back.
TEST_F(CompanionProgram, ClickingTheNotificationOfNewAssignmentsOpensTheWindow) {
  PrivateBus bus(dir);
  ASSERT_FALSE(bus.address().empty());
  ASSERT_EQ(bus.start_keyring(dir), "");
  LineChild watcher({ZW_TRAY_WATCHER_PATH, "--host"}, bus.env());
  ASSERT_TRUE(watcher.wait_for("ready"));
  const fs::path record = dir / "notifications.jsonl";
  zwtest::RunningProcess service({ZW_NOTIFICATION_STANDIN, "--record", record.string(), "--answer-delay-ms", "200",
                                  "--click-default"},
                                 {{"DBUS_SESSION_BUS_ADDRESS", bus.address()}});
  ASSERT_EQ(service.next_error_line(), "ready");
  zwtest::GuildDevServer guild({"--auto-redirect"});
  const fs::path prefix = dir / "prefix";
  const fs::path client = prefix / "drive_c/Program Files (x86)/World of Warcraft/_forever_";
  fs::create_directories(client / "Interface/AddOns");
  fs::copy(fs::path(ZW_SOURCE_DIR) / "tools/demo/_forever_", client, fs::copy_options::recursive);
  zwtest::write_file(client / "Wow.exe", "MZ");
  auto env = bus.env();
  env.insert({{"WINEPREFIX", prefix.string()}, {"ZESTWICK_BASE_URL", guild.url()}, {"BROWSER", ZW_TEST_BROWSER}});
  std::map<std::string, std::optional<std::string>> cli_env(env.begin(), env.end());
  cli_env.insert({{"HOME", (dir / "home").string()}, {"APPDATA", (dir / "appdata").string()}});
  auto paired = zwtest::run_process({zwtest::cli_path(), "pair"}, cli_env);
  ASSERT_EQ(paired.exit_code, 0) << paired.err;

  Companion app(dir, env);
  auto window = wait_for_page(app);
  ASSERT_NE(window.id, 0u);
  ASSERT_TRUE(eventually([&] { return app.trace_count("tray host: present") == 1; })) << app.output();
  x.request_close(window.id);
  ASSERT_TRUE(eventually([&] { return hidden(app); }));
  // The scheduler's first sync (5 seconds after start) brings the stand-in's assignments.
  const fs::path log = app.appdata() / "ZestwickCompanion/companion.log";
  ASSERT_TRUE(eventually([&] { return fs::exists(log) && zwtest::read_file(log).find(" notified: ") != std::string::npos; },
                         60s)) << app.output();
  std::istringstream lines(zwtest::read_file(record));
  std::vector<zw::Json> calls;
  for (std::string line; std::getline(lines, line);) calls.push_back(zw::Json::parse(line));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0]["title"], "Zestwick Companion");
  EXPECT_TRUE(calls[0]["body"].get<std::string>().ends_with(" new assignment updates \u2014 /reload in game to see them"))
      << calls[0].dump();
  EXPECT_EQ(calls[0]["icon"], "zestwick-companion");
  EXPECT_EQ(calls[0]["hints"]["desktop-entry"], "com.zestwick.companion");
  ASSERT_FALSE(calls[0]["actions"].empty());
  EXPECT_EQ(calls[0]["actions"][0], "default");
  EXPECT_TRUE(eventually([&] { return shown(app); })) << app.output();
}

// Without a tray host nothing could bring a hidden window back: closing it
// ends the program, with exit code 0.
TEST_F(CompanionProgram, WithoutATrayHostClosingTheWindowEndsTheProgram) {
  PrivateBus bus(dir);
  ASSERT_FALSE(bus.address().empty());
  Companion app(dir, bus.env());
  auto window = wait_for_page(app);
  ASSERT_NE(window.id, 0u);

  x.request_close(window.id);
  ASSERT_TRUE(eventually([&] { return !app.running(); })) << app.output();
  EXPECT_EQ(app.exit_code(), 0) << app.output();
  EXPECT_EQ(app.trace_count("closing: no tray host, ending"), 1) << app.output();
  EXPECT_FALSE(fs::exists(app.appdata() / "ZestwickCompanion/config.json.tmp"));
}

// No StatusNotifier watcher, but an XEmbed tray on the screen: the tray library
// shows the icon there, so closing hides the window; once that tray is gone,
// closing ends the program.
TEST_F(CompanionProgram, AnXembedTrayCountsAsATrayHost) {
  PrivateBus bus(dir);
  ASSERT_FALSE(bus.address().empty());
  XembedTray tray;
  ASSERT_TRUE(tray);
  Companion app(dir, bus.env());
  auto window = wait_for_page(app);
  ASSERT_NE(window.id, 0u);
  ASSERT_TRUE(eventually([&] { return app.trace_count("tray host: present") == 1; })) << app.output();
  x.request_close(window.id);
  ASSERT_TRUE(eventually([&] { return hidden(app); })) << app.output();
  EXPECT_TRUE(app.running());
  EXPECT_EQ(app.trace_count("closing: hidden to the tray"), 1) << app.output();

  tray.close();
  ASSERT_TRUE(eventually([&] { return app.trace_count("tray host: none") == 1; })) << app.output();
}

// Closing without a tray host while a sync runs: the window goes at once, the
// run is finished and its outcome stored, and only then does the program end.
TEST_F(CompanionProgram, WithoutATrayHostClosingDuringASyncEndsAfterTheSync) {
  PrivateBus bus(dir);
  ASSERT_FALSE(bus.address().empty());
  ASSERT_EQ(bus.start_keyring(dir), "");
  const fs::path client = dir / "prefix/drive_c/Program Files (x86)/World of Warcraft/_forever_";
  fs::create_directories(client / "Interface/AddOns");
  fs::copy(fs::path(ZW_SOURCE_DIR) / "tools/demo/_forever_", client, fs::copy_options::recursive);
  zwtest::write_file(client / "Wow.exe", "MZ");
  zwtest::GuildDevServer service({"--auto-redirect"});
  auto env = bus.env();
  env.insert({{"WINEPREFIX", (dir / "prefix").string()}, {"ZESTWICK_BASE_URL", service.url()}});

  // Signed in through the browser, into the keyring on this bus.
  std::map<std::string, std::optional<std::string>> cli_env(env.begin(), env.end());
  cli_env.insert({{"HOME", (dir / "home").string()}, {"APPDATA", (dir / "appdata").string()},
                  {"BROWSER", ZW_TEST_BROWSER}});
  auto paired = zwtest::run_process({zwtest::cli_path(), "pair"}, cli_env);
  ASSERT_EQ(paired.exit_code, 0) << paired.err;

  // The scheduler's first sync is held at its upload.
  service.control("POST", "failure", {{"path", "/api/companion/sync"}, {"hold", true}, {"times", 1}});
  Companion app(dir, env);
  auto window = wait_for_page(app);
  ASSERT_NE(window.id, 0u);
  ASSERT_TRUE(eventually([&] { return service.control("GET", "state")["held"] == 1; }, 30s)) << app.output();

  x.request_close(window.id);
  ASSERT_TRUE(eventually([&] { return app.trace_count("closing: no tray host, ending") == 1; })) << app.output();
  EXPECT_TRUE(eventually([&] { return hidden(app); })) << app.output();
  EXPECT_TRUE(app.running()) << "ended with the sync still held";

  service.control("POST", "let-go");
  ASSERT_TRUE(eventually([&] { return !app.running(); }, 40s)) << app.output();
  EXPECT_EQ(app.exit_code(), 0);
  auto prefs = zw::parse_json(zwtest::read_file(app.appdata() / "ZestwickCompanion/config.json"));
  ASSERT_TRUE(prefs && prefs->contains("lastSync")) << app.output();
  EXPECT_EQ((*prefs)["lastSync"]["ok"], true) << (*prefs)["lastSync"];
  EXPECT_FALSE(fs::exists(app.appdata() / "ZestwickCompanion/config.json.tmp"));
}

// The program follows the watcher: a host that registers later makes closing
// hide the window; once the host leaves, closing ends the program again.
TEST_F(CompanionProgram, FollowsTheTrayHostComingAndGoing) {
  PrivateBus bus(dir);
  ASSERT_FALSE(bus.address().empty());
  LineChild watcher({ZW_TRAY_WATCHER_PATH}, bus.env());
  ASSERT_TRUE(watcher.wait_for("ready"));
  Companion app(dir, bus.env());
  auto window = wait_for_page(app);
  ASSERT_NE(window.id, 0u);
  // The tray icon reached the watcher, as it reaches a panel's.
  auto item = watcher.next_line();
  ASSERT_TRUE(item && item->starts_with("item ")) << item.value_or("(none)") << app.output();

  watcher.send("host");
  ASSERT_TRUE(watcher.wait_for("done host"));
  ASSERT_TRUE(eventually([&] { return app.trace_count("tray host: present") == 1; })) << app.output();
  x.request_close(window.id);
  ASSERT_TRUE(eventually([&] { return hidden(app); })) << app.output();
  EXPECT_TRUE(app.running());
  EXPECT_EQ(app.trace_count("closing: hidden to the tray"), 1) << app.output();

  TrayOverBus tray(bus.address());
  ASSERT_TRUE(eventually([&] { return tray.attach(app.pid()); })) << app.output();
  watcher.send("no-host");
  ASSERT_TRUE(watcher.wait_for("done no-host"));
  ASSERT_TRUE(eventually([&] { return app.trace_count("tray host: none") == 1; })) << app.output();
  ASSERT_TRUE(tray.click("Open Zestwick Companion"));
  ASSERT_TRUE(eventually([&] { return shown(app); })) << app.output();
  x.request_close(window.id);
  ASSERT_TRUE(eventually([&] { return !app.running(); })) << app.output();
  EXPECT_EQ(app.exit_code(), 0);
}

// A second launch with the same config folder brings the first program's
// window forward (also from the tray) and ends with 0; one program remains.
TEST_F(CompanionProgram, ASecondLaunchShowsTheRunningProgramsWindowAndEnds) {
  PrivateBus bus(dir);
  ASSERT_FALSE(bus.address().empty());
  LineChild watcher({ZW_TRAY_WATCHER_PATH, "--host"}, bus.env());
  ASSERT_TRUE(watcher.wait_for("ready"));
  Companion first(dir, bus.env());
  auto window = wait_for_page(first);
  ASSERT_NE(window.id, 0u);
  ASSERT_TRUE(eventually([&] { return first.trace_count("tray host: present") == 1; })) << first.output();
  x.request_close(window.id);
  ASSERT_TRUE(eventually([&] { return hidden(first); })) << first.output();

  Companion second(dir, bus.env(), ZW_COMPANION_PATH, "second.log");
  ASSERT_TRUE(eventually([&] { return !second.running(); })) << second.output();
  EXPECT_EQ(second.exit_code(), 0) << second.output();
  EXPECT_TRUE(eventually([&] { return shown(first); })) << first.output();
  EXPECT_EQ(x.main_window(first.pid())->id, window.id);
  EXPECT_EQ(first.trace_count("window presented for another launch"), 1) << first.output();
  EXPECT_EQ(second.trace_count("command get_status ok"), 0) << second.output();
  EXPECT_TRUE(first.running());

  // Shown already, and the config folder reached through a link: a launch
  // still hands over and ends.
  fs::create_directory_symlink(first.appdata(), dir / "appdata-link");
  auto linked = bus.env();
  linked["APPDATA"] = (dir / "appdata-link").string();
  Companion third(dir, linked, ZW_COMPANION_PATH, "third.log");
  ASSERT_TRUE(eventually([&] { return !third.running(); })) << third.output();
  EXPECT_EQ(third.exit_code(), 0) << third.output();
  EXPECT_TRUE(eventually([&] { return first.trace_count("window presented for another launch") == 2; }));
  EXPECT_TRUE(first.running());
}

// Programs with different config folders are different programs: they run
// side by side on one session bus.
TEST_F(CompanionProgram, ALaunchWithAnotherConfigFolderRunsAlongside) {
  zwtest::TempDir other_dir;
  Companion first(dir);
  wait_for_page(first);
  Companion other(other_dir);
  auto other_window = wait_for_page(other);
  EXPECT_NE(other_window.id, 0u) << other.output();
  EXPECT_TRUE(first.running());
  EXPECT_TRUE(other.running());
  EXPECT_TRUE(shown(first));
}

// A program killed outright leaves nothing that blocks the next launch.
TEST_F(CompanionProgram, ALaunchAfterTheProgramWasKilledStartsNormally) {
  {
    Companion killed(dir);
    wait_for_page(killed);
    ASSERT_EQ(::kill(killed.pid(), SIGKILL), 0);
    ASSERT_TRUE(eventually([&] { return !killed.running(); }));
  }
  Companion next(dir, {}, ZW_COMPANION_PATH, "next.log");
  auto window = wait_for_page(next);
  EXPECT_NE(window.id, 0u) << next.output();
  EXPECT_TRUE(next.running());
}

TEST_F(CompanionProgram, TrayMenuAndTooltipAsATrayHostSeesThem) {
  // A bus of its own: the session's keyring may hold another test's sign-in,
  // and a signed-in program syncs on its own, which this case counts.
  PrivateBus bus(dir);
  ASSERT_FALSE(bus.address().empty());
  Companion app(dir, bus.env());
  wait_for_page(app);
  TrayOverBus tray(bus.address());
  ASSERT_TRUE(tray);
  ASSERT_TRUE(eventually([&] { return tray.attach(app.pid()); })) << app.output();

  EXPECT_EQ(tray.item_text("Title"), "Zestwick Companion");
  // The icon is the program's own 32 x 32 PNG, in a folder the host can read.
  fs::path icon = fs::path(tray.item_text("IconThemePath")) / (tray.item_text("IconName") + ".png");
  std::string png = zwtest::read_file(icon);
  ASSERT_GE(png.size(), 24u) << icon;
  EXPECT_EQ(png.substr(1, 3), "PNG");
  auto be32 = [&](std::size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  EXPECT_EQ(be32(16), 32u);
  EXPECT_EQ(be32(20), 32u);
  EXPECT_EQ(png[25], 6) << "RGBA";

  std::vector<std::string> labels;
  for (const auto& item : tray.menu()) {
    labels.push_back(item.label);
    EXPECT_EQ(item.type, "") << item.label;
    EXPECT_TRUE(item.enabled) << item.label;
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"Sync now", "Open Zestwick Companion", "Pause / resume auto-sync",
                                              "Check for updates", "Quit"}));

  // Pausing flips the preference and tells the page, which loads its status again.
  int status_loads = app.trace_count("command get_status ok");
  ASSERT_TRUE(tray.click("Pause / resume auto-sync"));
  EXPECT_TRUE(eventually([&] { return stored_paused(app.appdata()) == true; }));
  EXPECT_TRUE(eventually([&] { return app.trace_count("command get_status ok") == status_loads + 1; }))
      << app.output();
  ASSERT_TRUE(tray.click("Pause / resume auto-sync"));
  EXPECT_TRUE(eventually([&] { return stored_paused(app.appdata()) == false; }));
  EXPECT_TRUE(eventually([&] { return app.trace_count("command get_status ok") == status_loads + 2; }))
      << app.output();
  EXPECT_EQ(app.trace_count("event prefs-changed"), 2);

  // "Sync now" runs a sync. No keyring is on this bus, so it fails with the
  // reason the program starts signed out. The outcome is stored as lastSync
  // and shown to the page; the program runs on.
  ASSERT_TRUE(tray.click("Sync now"));
  EXPECT_TRUE(eventually([&] { return app.trace_count("event sync-state") == 1; })) << app.output();
  EXPECT_EQ(app.trace_count("event sync-started"), 1) << app.output();
  auto prefs = zw::parse_json(zwtest::read_file(app.appdata() / "ZestwickCompanion/config.json"));
  ASSERT_TRUE(prefs && prefs->contains("lastSync")) << zwtest::read_file(app.appdata() / "ZestwickCompanion/config.json");
  const zw::Json& last = (*prefs)["lastSync"];
  EXPECT_EQ(last["ok"], false) << last;
  EXPECT_TRUE(last["error"].is_string() &&
              last["error"].get<std::string>().starts_with("credential store unavailable: ")) << last;
  EXPECT_TRUE(last["at"].is_string() && zw::parse_rfc3339(last["at"].get<std::string>())) << last;
  EXPECT_TRUE(app.running());
}

TEST(CompanionWithoutDisplay, StopsWithTheFatalMessage) {
  zwtest::TempDir dir;
  auto run = zwtest::run_process({ZW_COMPANION_PATH}, {{"DISPLAY", std::nullopt},
                                                       {"WAYLAND_DISPLAY", std::nullopt},
                                                       {"HOME", dir.path().string()},
                                                       {"APPDATA", (dir / "appdata").string()}});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("error while running Zestwick Companion: cannot open the display"), std::string::npos)
      << run.err;
}

// The whole self-update of the real program: the stand-in offers a newer build
// signed with the key it made at start; the program finds it at start, the
// user presses "Install update", and the program replaces its own file and
// restarts into the newer build (the same process, a new program).
TEST_F(CompanionProgram, UpdatesItselfToTheSignedNewerBuildAndRestartsIntoIt) {
  fs::path installed = dir / "install" / "zestwick-companion";
  fs::create_directories(installed.parent_path());
  fs::copy_file(ZW_COMPANION_PATH, installed);
  fs::permissions(installed, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  zwtest::GuildDevServer service({"--release-file", ZW_COMPANION_NEXT_PATH, "--release-version", ZW_NEXT_VERSION,
                                  "--release-notes", "A newer build."});
  std::string key = service.control("GET", "release")["publicKey"];
  Companion app(dir, {{"ZESTWICK_BASE_URL", service.url()}, {"ZESTWICK_UPDATE_PUBLIC_KEY", key}}, installed.string());
  auto window = wait_for_page(app);
  ASSERT_NE(window.id, 0u);
  TrayOverBus tray;
  ASSERT_TRUE(tray);
  ASSERT_TRUE(eventually([&] { return tray.attach(app.pid()); })) << app.output();
  const std::string offered = std::string("Install update ") + ZW_NEXT_VERSION;
  auto labels = [&] {
    std::vector<std::string> out;
    for (const auto& item : tray.menu()) out.push_back(item.label);
    return out;
  };
  ASSERT_TRUE(eventually([&] {
    auto now = labels();
    return now.size() == 5 && now[3] == offered;
  })) << app.output();

  // Press the banner's "Install update" as a keyboard user would: Tab until
  // the page reports that button focused, then Return.
  ASSERT_EQ(zwtest::run_process({"xdotool", "windowfocus", "--sync", std::to_string(window.id)}).exit_code, 0);
  auto last_focused = [&] {
    auto all = app.focused();
    return all.empty() ? std::string() : all.back();
  };
  for (int i = 0; i < 40 && last_focused() != "update-install"; ++i) {
    std::size_t seen = app.focused().size();
    ASSERT_EQ(zwtest::run_process({"xdotool", "key", "Tab"}).exit_code, 0);
    eventually([&] { return app.focused().size() > seen; }, 3s);
  }
  ASSERT_EQ(last_focused(), "update-install") << app.output();
  ASSERT_EQ(zwtest::run_process({"xdotool", "key", "Return"}).exit_code, 0);

  // The program restarts into the newer build: the same process now runs the new file.
  ASSERT_TRUE(eventually([&] { return app.trace_count("command update_install ok") == 1; }, 60s)) << app.output();
  const std::string next = zwtest::read_file(ZW_COMPANION_NEXT_PATH);
  EXPECT_EQ(zwtest::read_file(installed), next);
  struct stat st {};
  ASSERT_EQ(::stat(installed.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0750u);
  auto exe_path = [&] {
    std::error_code ec;
    return fs::read_symlink("/proc/" + std::to_string(app.pid()) + "/exe", ec).string();
  };
  ASSERT_TRUE(eventually([&] { return exe_path() == installed.string(); }, 30s)) << exe_path() << app.output();
  // The newer build checks at its start, finds itself up to date, and its tray reads as at start.
  ASSERT_TRUE(eventually([&] { return app.trace_count("command update_check ok") >= 2; }, 30s)) << app.output();
  TrayOverBus restarted;
  ASSERT_TRUE(eventually([&] { return restarted.attach(app.pid()); })) << app.output();
  EXPECT_TRUE(eventually([&] {
    auto items = restarted.menu();
    return items.size() == 5 && items[3].label == "Check for updates";
  })) << app.output();
  EXPECT_EQ(restarted.item_text("Title"), "Zestwick Companion");
  EXPECT_TRUE(app.running());
}
