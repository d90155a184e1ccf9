// Opening a URL: the program named by $BROWSER when set (the Unix convention),
// run directly with the URL as its one argument and no shell in between;
// otherwise GIO's default handler for the URL's scheme. A $BROWSER program is
// waited for in the background, so a browser that exits with a failure (as
// xdg-open does when no handler exists) is reported instead of passing for a
// success.
#include "platform/browser.hpp"

#include <cerrno>
#include <string>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gio/gio.h>

#include "common/paths.hpp"

extern char** environ;

namespace zw::platform {
namespace {

std::string exit_description(const std::string& program, int status) {
  if (WIFSIGNALED(status)) return program + " was ended by signal " + std::to_string(WTERMSIG(status));
  return program + " exited with status " + std::to_string(WEXITSTATUS(status));
}

Status spawn_browser(const std::string& program, const std::string& url, BrowserFailed on_failure) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  int err = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) return fail(program + ": " + errno_text(err));
  // The browser may outlive the request; reap it whenever it ends.
  std::thread([pid, program, on_failure = std::move(on_failure)] {
    int status = 0;
    pid_t waited = 0;
    while ((waited = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    if (waited != pid || !on_failure) return;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
    on_failure(exit_description(program, status));
  }).detach();
  return {};
}

}  // namespace

Status open_in_browser(const std::string& url, BrowserFailed on_failure) {
  std::string browser = env_text("BROWSER");
  if (!browser.empty()) return spawn_browser(browser, url, std::move(on_failure));
  GError* error = nullptr;
  if (!g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error)) {
    std::string description = error && error->message ? error->message : "no handler for the URL";
    if (error) g_error_free(error);
    return fail(description);
  }
  return {};
}

}  // namespace zw::platform
