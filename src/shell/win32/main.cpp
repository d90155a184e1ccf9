// zestwick-companion.exe: the Windows desktop program. The page in a window
// of its own with the WebView2 runtime, or, where that runtime cannot be used,
// served over loopback to a browser window; a tray icon; the companion's work
// behind the page's commands. It takes no command-line arguments: a start at
// login and a start by the user are the same.
//
// Start-up, on the main thread:
//   1. claim the one program per user and config folder: when one already
//      runs, it presents its page and this launch ends with 0;
//   2. create the hidden window that receives the system's messages;
//   3. load the stored sign-in and create CompanionState, so it exists before
//      the first command can run;
//   4. start the page host, build the tray, start the auto-sync scheduler on
//      its own thread, then show the page: in the web view's window when the
//      runtime is installed and starts, else (the reason logged) in the browser;
//   5. run the message loop until "Quit", which ends the process at once with 0.
// Closing the window (or the browser window) hides it: the program keeps
// running in the tray, and "Open Zestwick Companion" shows the page again.
#include <chrono>
#include <cwchar>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <windows.h>
#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>

#include "app/autosync_start.hpp"
#include "app/command_args.hpp"
#include "app/command_channel.hpp"
#include "app/commands.hpp"
#include "app/kept_activity.hpp"
#include "app/sync_notifier.hpp"
#include "app/tray.hpp"
#include "app/updater.hpp"
#include "app/updater_commands.hpp"
#include "app/worker_pool.hpp"
#include "common/embedded.hpp"
#include "common/paths.hpp"
#include "shell/page_host/page_host.hpp"
#include "shell/win32/balloon_notices.hpp"
#include "shell/win32/clipboard.hpp"
#include "shell/win32/host_window.hpp"
#include "shell/win32/page_events.hpp"
#include "shell/win32/page_window.hpp"
#include "shell/win32/shell_log.hpp"
#include "shell/win32/single_instance.hpp"
#include "shell/win32/tray_icon.hpp"
#include "shell/win32/webview_runtime.hpp"
#include "shell/win32/webview_window.hpp"
#include "sync/auth/credentials.hpp"
#include "sync/run.hpp"
#include "sync/state.hpp"

namespace {

// Background commands and the tray's sync; sign-in holds one worker while it
// waits for the browser.
constexpr std::size_t kWorkerThreads = 4;
// How long a second launch waits for the running program to answer (or,
// while that one ends, for its mutex to become free).
constexpr std::chrono::seconds kHandOverLimit{60};
// The tray's icon resource (zestwick-companion.rc); the program's own icon is
// resource 1, which Windows shows for the executable.
constexpr int kTrayIconResource = 2;

std::optional<std::filesystem::path> config_folder() {
  auto dir = zw::companion_dir();
  if (!dir) return std::nullopt;
  std::error_code ignored;
  std::filesystem::create_directories(*dir, ignored);
  return *dir;
}

// Started by an update's restart: the program that started this one holds the
// one-program mutex until it has ended, which it does at once. Wait for that
// (bounded) so this launch takes the mutex over instead of handing over to a
// program that is going away. Children of this program do not inherit the id.
void wait_for_restarting_program() {
  wchar_t text[16] = {};
  const DWORD length = GetEnvironmentVariableW(L"ZESTWICK_RESTARTED_FROM", text, 16);
  SetEnvironmentVariableW(L"ZESTWICK_RESTARTED_FROM", nullptr);
  if (length == 0 || length >= 16) return;
  const DWORD pid = std::wcstoul(text, nullptr, 10);
  if (pid == 0 || pid == GetCurrentProcessId()) return;
  HANDLE previous = OpenProcess(SYNCHRONIZE, FALSE, pid);
  if (!previous) return;  // already ended
  WaitForSingleObject(previous, static_cast<DWORD>(std::chrono::milliseconds(kHandOverLimit).count()));
  CloseHandle(previous);
}

// The web view's data (its profile): %LOCALAPPDATA%\ZestwickCompanion\WebView2.
std::wstring web_view_data_folder() {
  PWSTR local = nullptr;
  if (FAILED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &local))) return {};
  std::filesystem::path folder = std::filesystem::path(local) / L"ZestwickCompanion" / L"WebView2";
  CoTaskMemFree(local);
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  return folder.wstring();
}

class ShellTrayActions final : public zw::TrayActions {
 public:
  ShellTrayActions(zw::win32::HostWindow& window, std::function<void()> show_page, zw::AppContext& ctx,
                   zw::WorkerPool& pool)
      : window_(window), show_page_(std::move(show_page)), ctx_(ctx), pool_(pool) {}

  // The tray's "Sync now": one forced run on the worker pool; the page learns
  // of it through the sync events, the answer is not used.
  void start_sync() override {
    pool_.submit([this] { (void)zw::run_sync(ctx_, zw::SyncTrigger::tray); });
  }
  void show_main_window() override { show_page_(); }
  void quit(int exit_code) override { window_.quit(exit_code); }

 private:
  zw::win32::HostWindow& window_;
  std::function<void()> show_page_;
  zw::AppContext& ctx_;
  zw::WorkerPool& pool_;
};

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  namespace win32 = zw::win32;
  wait_for_restarting_program();
  auto claim = win32::SingleInstance::claim(config_folder(), kHandOverLimit);
  if (!claim) win32::fail_start(claim.error());
  if ((*claim)->handed_over()) {
    win32::shell_log("Zestwick Companion is already running: its window was brought forward");
    return 0;
  }

  // The web view's objects live in this thread's single-threaded apartment.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  if (FAILED(com)) win32::shell_log("COM could not be started; the web view will not start either");

  auto window = win32::HostWindow::create(instance, (*claim)->window_title());
  if (!window) win32::fail_start(window.error());
  win32::HostWindow& host_window = **window;

  // The stored sign-in; signed out when it is missing or unreadable.
  zw::CompanionState state;
  zw::load_stored_sign_in(state);

  // The page host answers each call through the channel on the main thread.
  std::unique_ptr<zw::CommandChannel> channel;
  std::optional<win32::PageWindow> page;
  zw::PageHost::Options page_options;
  page_options.files = zw::ui_assets();
  page_options.on_call = [&](zw::Json message, zw::PageHost::Reply reply) {
    host_window.post([&, message = std::move(message), reply = std::move(reply)] {
      channel->handle(message, [reply](const zw::Result<zw::Json>& answer) {
        reply(zw::to_json_text(zw::answer_envelope(answer)));
      });
    });
  };
  page_options.on_pages_changed = [&](int pages) {
    host_window.post([&, pages] { page->pages_changed(pages); });
  };
  page_options.log = [](const std::string& line) { win32::shell_log(line); };
  auto page_host = zw::PageHost::start(std::move(page_options));
  if (!page_host) win32::fail_start(page_host.error());
  page.emplace((*page_host)->address());

  win32::PageEvents events(**page_host, host_window);
  zw::AppContext ctx{state, events, nullptr};
  // The page's window: the web view's while it works, else the browser's.
  std::unique_ptr<win32::WebViewWindow> web_view;
  auto show_page = [&] {
    if (web_view && !web_view->failed()) {
      web_view->show();
    } else {
      page->show();
    }
  };
  // Notifications after syncs, as the tray icon's balloon; a sync started
  // from the page while it is open is not announced.
  win32::BalloonNotices balloons(host_window);
  zw::SyncNotifier notifier(balloons, [&] { return page->shown() || events.web_view_shown(); });
  ctx.notifier = &notifier;
  zw::WorkerPool pool(kWorkerThreads);
  channel = std::make_unique<zw::CommandChannel>(ctx, pool, host_window);

  // The update component; the executable to replace and restart is found now,
  // before any update could replace it.
  auto updater_config = zw::running_updater_config();
  std::unique_ptr<zw::Updater> updater;
  if (updater_config) updater = zw::make_updater(*updater_config);
  channel->add_commands(
      [&](std::string_view name, const zw::Json&) -> zw::Result<zw::Json> {
        if (!updater) return zw::fail("updates are not available: " + updater_config.error());
        return zw::run_updater_command(*updater, ctx.events, name);
      },
      zw::updater_command_kind);
  channel->add_commands(
      [&](std::string_view, const zw::Json& args) -> zw::Result<zw::Json> {
        auto text = zw::CommandArgs("write_clipboard", args).text("text");
        if (!text) return zw::fail(text.error());
        if (auto copied = win32::set_clipboard_text(host_window.handle(), *text); !copied) {
          return zw::fail(copied.error());
        }
        return zw::Json(nullptr);
      },
      [](std::string_view name) -> std::optional<zw::CommandKind> {
        if (name == "write_clipboard") return zw::CommandKind::immediate;
        return std::nullopt;
      });

  // Closing the browser window ends its page: the program keeps the page's
  // activity log for the page opened next.
  zw::KeptActivity kept_activity;
  channel->add_commands(
      [&](std::string_view name, const zw::Json& args) {
        return zw::run_kept_activity_command(kept_activity, name, args);
      },
      zw::kept_activity_command_kind);

  // The set-up step: the tray, then the scheduler.
  ShellTrayActions actions(host_window, show_page, ctx, pool);
  std::unique_ptr<zw::Tray> tray;
  auto tray_icon_image = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kTrayIconResource), IMAGE_ICON,
                                                       GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                                                       LR_DEFAULTCOLOR));
  auto tray_icon = win32::TrayIcon::create(host_window, tray_icon_image, [&tray](std::string_view id) {
    if (tray) tray->on_menu_item(id);
  });
  if (!tray_icon) win32::fail_start(tray_icon.error());
  tray = std::make_unique<zw::Tray>(**tray_icon, actions, ctx.events);
  ctx.tray = tray.get();
  balloons.attach(tray_icon->get());
  // Clicking a balloon opens the window.
  (*tray_icon)->on_balloon_click(show_page);

  // A later launch with the same config folder: present the page.
  host_window.add_handler([&](UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message != win32::SingleInstance::present_message()) return std::nullopt;
    win32::shell_log("window presented for another launch");
    show_page();
    return 1;
  });

  zw::SchedulerThread scheduler(ctx);
  win32::shell_log("running: page host at " + (*page_host)->address().origin() + "/");
  auto open_in_browser = [&](const std::string& reason) {
    win32::shell_log("web view: " + reason + "; the page opens in a browser window");
    page->show();
  };
  auto runtime = win32::find_webview_runtime();
  if (!runtime) {
    open_in_browser(runtime.error());
  } else {
    const std::string which = "the WebView2 runtime " + runtime->version + " (" + runtime->found_in + ")";
    win32::WebViewWindow::Options options;
    options.instance = instance;
    options.runtime = *runtime;
    options.files = zw::ui_assets();
    options.user_data_folder = web_view_data_folder();
    options.developer_tools = GetEnvironmentVariableW(L"ZESTWICK_DEBUG_PAGE", nullptr, 0) > 0;
    options.on_call = [&](zw::Json message, win32::WebViewWindow::Reply reply) {
      channel->handle(message, [reply = std::move(reply)](const zw::Result<zw::Json>& answer) {
        reply(zw::to_json_text(zw::answer_envelope(answer)));
      });
    };
    options.on_failure = [&, which](const std::string& reason) {
      events.set_web_view(nullptr);
      open_in_browser(which + " could not be used: " + reason);
    };
    auto started = win32::WebViewWindow::start(std::move(options));
    if (!started) {
      open_in_browser(which + " could not be used: " + started.error());
    } else {
      web_view = std::move(*started);
      if (!web_view->failed()) events.set_web_view(web_view.get());
    }
  }

  const int exit_code = host_window.run();
  win32::shell_log("quitting with exit code " + std::to_string(exit_code));
  // Ends at once: running background commands, the scheduler and the page
  // host are abandoned rather than waited for.
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(exit_code);
}
