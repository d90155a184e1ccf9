// Opening a URL: the program named by $BROWSER when set (the Unix convention),
// run directly with the URL as its one argument and no shell in between;
// otherwise GIO's default handler for the URL's scheme.
#include "platform/browser.hpp"

#include <cerrno>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gio/gio.h>

#include "common/paths.hpp"

extern char** environ;

namespace zw::platform {
namespace {

Status spawn_browser(const std::string& program, const std::string& url) {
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
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return {};
}

}  // namespace

Status open_in_browser(const std::string& url) {
  std::string browser = env_text("BROWSER");
  if (!browser.empty()) return spawn_browser(browser, url);
  GError* error = nullptr;
  if (!g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error)) {
    std::string description = error && error->message ? error->message : "no handler for the URL";
    if (error) g_error_free(error);
    return fail(description);
  }
  return {};
}

}  // namespace zw::platform
