#pragma once
// Whether a tray host shows the program's tray icon, as the tray library sees
// it: a StatusNotifier watcher owns its name on the session bus and reports a
// host registered, or, where there is none, an XEmbed system tray owns
// _NET_SYSTEM_TRAY_S<n> on the screen (the library falls back to it).
// Followed while the program runs (the watcher, hosts and trays may come and
// go with the desktop's panel or extension).
#include <functional>

typedef struct _GDBusConnection GDBusConnection;
typedef struct _GCancellable GCancellable;
typedef struct _GObject GObject;
typedef struct _GAsyncResult GAsyncResult;
typedef struct _GVariant GVariant;

namespace zw::gtk {

class TrayHostWatch {
 public:
  using OnChange = std::function<void(bool present)>;

  // Starts following the watcher on the session bus (main thread). Until the
  // watcher answered, and without a session bus, there is no host.
  explicit TrayHostWatch(OnChange on_change);
  ~TrayHostWatch();
  TrayHostWatch(const TrayHostWatch&) = delete;
  TrayHostWatch& operator=(const TrayHostWatch&) = delete;

  bool present() const { return present_; }

  // Whether an XEmbed system tray owns its selection on the default screen now.
  static bool xembed_tray_owned();

 private:
  static void on_appeared(GDBusConnection*, const char*, const char*, void* data);
  static void on_vanished(GDBusConnection*, const char*, void* data);
  static void on_signal(GDBusConnection*, const char*, const char*, const char*, const char*, GVariant*, void* data);
  static void on_answer(GObject* source, GAsyncResult* result, void* data);
  static int on_poll(void* data);
  void ask();
  void set_registered(bool registered);
  void update();

  OnChange on_change_;
  GDBusConnection* bus_ = nullptr;
  GCancellable* pending_ = nullptr;
  unsigned name_watch_ = 0;
  unsigned watcher_signals_ = 0;
  unsigned property_signals_ = 0;
  unsigned xembed_poll_ = 0;
  bool registered_ = false;  // the StatusNotifier watcher's answer
  bool xembed_ = false;      // an XEmbed tray's selection owned
  bool present_ = false;
};

}  // namespace zw::gtk
