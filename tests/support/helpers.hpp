#pragma once
// Small helpers shared by the C++ tests: temporary folders, environment
// overrides, files, and running real processes.
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zwtest {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with its contents.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }
  fs::path operator/(const fs::path& rel) const { return path_ / rel; }

 private:
  fs::path path_;
};

// Sets (or, with nullopt, unsets) an environment variable until destroyed.
class EnvScope {
 public:
  EnvScope(std::string name, std::optional<std::string> value);
  ~EnvScope();
  EnvScope(const EnvScope&) = delete;
  EnvScope& operator=(const EnvScope&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

std::string read_file(const fs::path& path);
// Writes `bytes`, creating parent folders.
void write_file(const fs::path& path, const std::string& bytes);

struct ProcessResult {
  int exit_code = -1;  // -1 when killed by a signal
  std::string out;
  std::string err;
};

// Runs `argv` to its end with extra environment variables (a value of nullopt
// removes the variable) and answers its exit code and output.
ProcessResult run_process(const std::vector<std::string>& argv,
                          const std::map<std::string, std::optional<std::string>>& env = {},
                          const std::string& input = "");

// Runs `check` in a child process and answers what it answered: empty for a
// pass, else what went wrong. Under root the child first becomes the
// unprivileged user nobody, so that file permissions bind it as they bind a
// player; the folders it uses must then be open to others.
std::string as_unprivileged_user(const std::function<std::string()>& check);

// Runs each check in a child process of its own, all at once, and answers
// what each answered; a child still running after `limit` is killed and
// answers "did not finish within <n> s", so a check that hangs fails fast.
std::vector<std::string> in_child_processes(const std::vector<std::function<std::string()>>& checks,
                                            std::chrono::seconds limit);

// A process that runs beside the test: its standard error is read line by
// line while it runs (standard output is kept for the end). Killed when
// destroyed if it still runs.
class RunningProcess {
 public:
  RunningProcess(const std::vector<std::string>& argv, const std::map<std::string, std::optional<std::string>>& env = {});
  ~RunningProcess();
  RunningProcess(const RunningProcess&) = delete;
  RunningProcess& operator=(const RunningProcess&) = delete;

  // The next line it writes on standard error (without the line feed), or none
  // when it closed standard error first.
  std::optional<std::string> next_error_line();
  // Waits for its end: its exit code, standard output and the rest of standard error.
  ProcessResult wait();

 private:
#ifdef _WIN32
  void* process_ = nullptr;
  void* out_ = nullptr;
  void* err_ = nullptr;
#else
  int pid_ = -1;
  int out_ = -1;
  int err_ = -1;
#endif
  std::string err_buffer_;
};

// The zestwick-cli program of this build.
std::string cli_path();

// The test program that is running.
fs::path own_program();

}  // namespace zwtest
