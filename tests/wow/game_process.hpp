#pragma once
// A real process that looks like a running game client to the process list: a
// copy of a small program, started with a Windows-style argv[0] as Wine shows it.
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/helpers.hpp"

namespace zwtest {

class GameProcess {
 public:
  // Copies /bin/sleep to `executable` and runs it with `argv0` until stopped.
  GameProcess(const fs::path& executable, const std::string& argv0) {
    fs::create_directories(executable.parent_path());
    fs::copy_file("/bin/sleep", executable, fs::copy_options::overwrite_existing);
    fs::permissions(executable, fs::perms::owner_all, fs::perm_options::add);
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      const char* args[] = {argv0.c_str(), "60", nullptr};
      ::execv(executable.c_str(), const_cast<char* const*>(args));
      ::_exit(127);
    }
    // Wait until the new program runs, so its argv[0] is the one given.
    fs::path cmdline = "/proc/" + std::to_string(pid_) + "/cmdline";
    for (int i = 0; i < 500 && read_file(cmdline).rfind(argv0, 0) != 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  ~GameProcess() { stop(); }
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  pid_t pid() const { return pid_; }

  // Ends the process and waits for it, so it has left the process list.
  void stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
};

// A game executable name of the detected form that no other test uses at the same time.
inline std::string unique_game_exe_name() { return "Wow" + std::to_string(::getpid()) + ".exe"; }

}  // namespace zwtest
