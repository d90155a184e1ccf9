// zestwick-companion: the desktop program. One window showing the page, a tray
// icon, and the companion's work behind the page's commands. It takes no
// command-line arguments: a start at login and a start by the user are the same.
//
// Start-up, on the main thread:
//   1. claim the one program per user and config folder: when one already
//      runs, it brings its window forward and this launch ends with 0;
//   2. open the display;
//   3. load the stored sign-in and create CompanionState, so it exists before
//      the first command can run;
//   4. create the command channel and the window "main" (visible, focused);
//   5. run the main loop; its first task is the set-up step: the tray and the
//      watch for a tray host, the close handler, then the auto-sync scheduler.
// Closing the window hides it while a tray host shows the icon; without one
// nothing could bring the window back, so closing ends the program: the
// scheduler stops, a sync in progress is finished, then the process exits 0.
// "Quit" in the tray ends the process at once with exit code 0, abandoning any
// background work.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/autosync_start.hpp"
#include "app/command_args.hpp"
#include "app/command_channel.hpp"
#include "app/commands.hpp"
#include "app/desktop_notice_sender.hpp"
#include "app/sync_notifier.hpp"
#include "app/tray.hpp"
#include "app/updater_commands.hpp"
#include "app/worker_pool.hpp"
#include "common/paths.hpp"
#include "shell/gtk/desktop_shell.hpp"
#include "shell/gtk/single_instance.hpp"
#include "app/updater.hpp"
#include "sync/auth/credentials.hpp"
#include "sync/run.hpp"
#include "sync/state.hpp"

namespace {

// Background commands and the tray's sync; sign-in holds one worker while it
// waits for the browser.
constexpr std::size_t kWorkerThreads = 4;

// How long a second launch waits for the running program to answer (or,
// while that one ends, for its name to become free).
constexpr std::chrono::seconds kHandOverLimit{60};

// The desktop's token for the window a launch should raise, if it gave one.
// Read before the display opens: GTK takes the startup id out of the environment.
std::string launch_activation_token() {
  std::string token = zw::env_text("XDG_ACTIVATION_TOKEN");
  return token.empty() ? zw::env_text("DESKTOP_STARTUP_ID") : token;
}

// The config folder that scopes the one program, created if missing so that
// a link on the way to it resolves the same for every launch.
std::optional<std::filesystem::path> config_folder() {
  auto dir = zw::companion_dir();
  if (!dir) return std::nullopt;
  std::error_code ignored;
  std::filesystem::create_directories(*dir, ignored);
  return *dir;
}

class ShellTrayActions final : public zw::TrayActions {
 public:
  ShellTrayActions(zw::gtk::DesktopShell& shell, zw::AppContext& ctx, zw::WorkerPool& pool)
      : shell_(shell), ctx_(ctx), pool_(pool) {}

  // The tray's "Sync now": one forced run on the worker pool; the page learns of
  // it through the sync events, the answer is not used.
  void start_sync() override {
    pool_.submit([this] { (void)zw::run_sync(ctx_, zw::SyncTrigger::tray); });
  }
  void show_main_window() override { shell_.show_main_window(); }
  void quit(int exit_code) override { shell_.quit(exit_code); }

 private:
  zw::gtk::DesktopShell& shell_;
  zw::AppContext& ctx_;
  zw::WorkerPool& pool_;
};

}  // namespace

int main() {
  auto instance = zw::gtk::SingleInstance::claim(config_folder(), launch_activation_token(), kHandOverLimit);
  if (!instance) zw::gtk::fail_start(instance.error());
  if ((*instance)->handed_over()) {
    std::fprintf(stderr, "Zestwick Companion is already running: its window was brought forward\n");
    return 0;
  }

  auto opened = zw::gtk::DesktopShell::open();
  if (!opened) zw::gtk::fail_start(opened.error());
  zw::gtk::DesktopShell& shell = **opened;
  // Page console messages and a line per command answered and event sent, for
  // developing the page.
  const bool debug_page = !zw::env_text("ZESTWICK_DEBUG_PAGE").empty();

  // The stored sign-in; signed out when it is missing or unreadable.
  zw::CompanionState state;
  zw::load_stored_sign_in(state);
  zw::AppContext ctx{state, shell.page_events(), nullptr};
  // Notifications after syncs: clicking one opens the window; a sync started
  // from the window while it is on screen is not announced.
  std::unique_ptr<zw::NoticeSender> notices = zw::desktop_notice_sender([&shell] { shell.show_main_window(); });
  zw::SyncNotifier notifier(*notices, [&shell] { return shell.main_window_shown(); });
  ctx.notifier = &notifier;
  zw::WorkerPool pool(kWorkerThreads);
  zw::CommandChannel channel(ctx, pool, shell.main_queue());
  if (debug_page) channel.set_trace(zw::gtk::DesktopShell::trace);

  // The update component; the executable to replace and restart is found now,
  // before any update could replace it.
  auto updater_config = zw::running_updater_config();
  std::unique_ptr<zw::Updater> updater;
  if (updater_config) updater = zw::make_updater(*updater_config);
  channel.add_commands(
      [&](std::string_view name, const zw::Json&) -> zw::Result<zw::Json> {
        if (!updater) return zw::fail("updates are not available: " + updater_config.error());
        return zw::run_updater_command(*updater, ctx.events, name);
      },
      zw::updater_command_kind);
  // The clipboard, for a page the web view does not let write it.
  channel.add_commands(
      [&](std::string_view, const zw::Json& args) -> zw::Result<zw::Json> {
        auto text = zw::CommandArgs("write_clipboard", args).text("text");
        if (!text) return zw::fail(text.error());
        shell.set_clipboard_text(*text);
        return zw::Json(nullptr);
      },
      [](std::string_view name) -> std::optional<zw::CommandKind> {
        if (name == "write_clipboard") return zw::CommandKind::immediate;
        return std::nullopt;
      });
  shell.open_main_window(channel, debug_page);

  auto trace = [debug_page](const std::string& line) {
    if (debug_page) zw::gtk::DesktopShell::trace(line);
  };

  ShellTrayActions actions(shell, ctx, pool);
  std::unique_ptr<zw::TrayView> tray_view;
  std::unique_ptr<zw::Tray> tray;
  std::unique_ptr<zw::SchedulerThread> scheduler;
  bool ending = false;

  // Closing without a tray host: the window goes at once; the scheduler stops
  // and a sync in progress (scheduled, or started from the page or the tray)
  // ends before the process does. The sync lock then stays taken, so no new
  // run starts while the loop ends.
  auto end_after_work = [&] {
    if (ending) return;
    ending = true;
    trace("closing: no tray host, ending");
    shell.hide_main_window();
    std::thread([&] {
      if (scheduler) scheduler->stop_and_join();
      state.sync_lock().lock();
      shell.main_queue().post([&] { shell.quit(0); });
    }).detach();
  };

  // A later launch with the same config folder: bring the window forward,
  // unless this program is already ending (that launch then starts afresh).
  (*instance)->on_present([&](const std::string& token) {
    if (ending) return false;
    shell.show_main_window(token);
    trace("window presented for another launch");
    return true;
  });

  int exit_code = shell.run([&]() -> zw::Status {
    auto view = shell.build_tray([&tray](std::string_view id) {
      if (tray) tray->on_menu_item(id);
    });
    if (!view) return zw::fail(view.error());
    tray_view = std::move(*view);
    tray = std::make_unique<zw::Tray>(*tray_view, actions, ctx.events);
    ctx.tray = tray.get();
    shell.watch_tray_host([&](bool present) { trace(present ? "tray host: present" : "tray host: none"); });
    shell.set_close_handler([&] {
      if (shell.tray_host_present()) {
        shell.hide_main_window();
        trace("closing: hidden to the tray");
      } else {
        end_after_work();
      }
    });
    scheduler = std::make_unique<zw::SchedulerThread>(ctx);
    return {};
  });

  // Ends at once: after "Quit" running background commands, the scheduler and
  // the web view are abandoned rather than waited for.
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(exit_code);
}
