/*
 * Gives tests temporary folders, environment overrides and child processes on POSIX systems.
 * run_process and RunningProcess start another program through exec_child, while
 * as_unprivileged_user and in_child_processes run a callable in a forked copy of the test. Results
 * come back through pipes: the parent closes its write ends, reads until the end of file and reaps
 * the child with waitpid. In RunningProcess, next_error_line and wait share err_buffer_, so lines
 * already taken do not appear again in the result of wait.
 */
#include "support/helpers.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zwtest {

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "zwtest-XXXXXX").string();
  // mkdtemp replaces the X's in place, hence the writable string. The folder is open to its owner
  // only, so a check run as another user needs its permissions widened first.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

// The file system calls here report through `ec`, so that cleaning up does not throw from a
// destructor.
TempDir::~TempDir() {
  std::error_code ec;
  // Make read-only folders removable again.
  for (auto it = fs::recursive_directory_iterator(path_, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // The iterator enters a folder only on the next increment, so the permissions added here
    // already count then. Links are left out because the change would reach their target, which
    // may lie outside this folder.
    if (it->is_directory(ec) && !it->is_symlink(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

EnvScope::EnvScope(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
  // Copied before the change, since setenv may invalidate the pointer. A variable that was not set
  // leaves old_ empty, so the destructor unsets it instead of making it an empty string.
  if (const char* old = std::getenv(name_.c_str())) old_ = old;
  if (value) {
    ::setenv(name_.c_str(), value->c_str(), 1);
  } else {
    ::unsetenv(name_.c_str());
  }
}

EnvScope::~EnvScope() {
  if (old_) {
    ::setenv(name_.c_str(), old_->c_str(), 1);
  } else {
    ::unsetenv(name_.c_str());
  }
}

namespace {

// In a forked child: sets the environment changes and runs argv; never returns.
[[noreturn]] void exec_child(const std::vector<std::string>& argv,
                             const std::map<std::string, std::optional<std::string>>& env) {
  // Done before execvp, so a changed PATH already applies to the search for the program.
  for (const auto& [name, value] : env) {
    if (value) {
      ::setenv(name.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  ::execvp(args[0], args.data());
  // Standard error is already the pipe here, so the parent finds this message in the child's error
  // output, along with exit code 127.
  std::fprintf(stderr, "exec %s: %s\n", args[0], std::strerror(errno));
  ::_exit(127);
}

}  // namespace

ProcessResult run_process(const std::vector<std::string>& argv,
                          const std::map<std::string, std::optional<std::string>>& env,
                          const std::string& input) {
  // With O_CLOEXEC the program keeps only the copies on 0, 1 and 2. If it also held the write end
  // of its own input, it would never see that input end.
  int in_pipe[2], out_pipe[2], err_pipe[2];
  if (::pipe2(in_pipe, O_CLOEXEC) || ::pipe2(out_pipe, O_CLOEXEC) || ::pipe2(err_pipe, O_CLOEXEC)) {
    throw std::runtime_error("pipe failed");
  }
  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    ::dup2(in_pipe[0], 0);
    ::dup2(out_pipe[1], 1);
    ::dup2(err_pipe[1], 2);
    exec_child(argv, env);
  }
  ::close(in_pipe[0]);
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  if (!input.empty()) (void)!::write(in_pipe[1], input.data(), input.size());
  ::close(in_pipe[1]);

  ProcessResult result;
  // Both outputs are polled together: reading one to its end first could leave the child blocked
  // on the other's full pipe.
  pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  int open_fds = 2;
  char buf[65536];
  while (open_fds > 0) {
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      // A closed pipe may report POLLHUP without POLLIN, so that must lead to a read too; the read
      // of 0 bytes then closes the entry.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
      if (n <= 0) {
        ::close(fds[i].fd);
        // poll passes over negative descriptors, so the other pipe can go on alone.
        fds[i].fd = -1;
        --open_fds;
      } else {
        (i == 0 ? result.out : result.err).append(buf, static_cast<std::size_t>(n));
      }
    }
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A program that calls exit(3) gives 3; one ended by a signal gives -1.
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

RunningProcess::RunningProcess(const std::vector<std::string>& argv,
                               const std::map<std::string, std::optional<std::string>>& env) {
  int out_pipe[2], err_pipe[2];
  if (::pipe2(out_pipe, O_CLOEXEC) || ::pipe2(err_pipe, O_CLOEXEC)) throw std::runtime_error("pipe failed");
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    // Reading standard input gives the child an immediate end of file instead of the test's own
    // input.
    int null_fd = ::open("/dev/null", O_RDONLY);
    ::dup2(null_fd, 0);
    ::dup2(out_pipe[1], 1);
    ::dup2(err_pipe[1], 2);
    exec_child(argv, env);
  }
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  out_ = out_pipe[0];
  err_ = err_pipe[0];
}

// After wait() pid_ is -1, so no signal goes to a process number that may have been reused.
RunningProcess::~RunningProcess() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (out_ >= 0) ::close(out_);
  if (err_ >= 0) ::close(err_);
}

// Serves buffered lines before it reads more. If "a\nb" arrives and the pipe then closes, the
// calls answer "a" and then none; "b" stays in err_buffer_ for wait().
std::optional<std::string> RunningProcess::next_error_line() {
  for (;;) {
    auto end = err_buffer_.find('\n');
    if (end != std::string::npos) {
      std::string line = err_buffer_.substr(0, end);
      err_buffer_.erase(0, end + 1);
      return line;
    }
    if (err_ < 0) return std::nullopt;
    char buf[4096];
    ssize_t n = ::read(err_, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(err_);
      err_ = -1;
      continue;
    }
    err_buffer_.append(buf, static_cast<std::size_t>(n));
  }
}

ProcessResult RunningProcess::wait() {
  ProcessResult result;
  // Standard output stays small here (one JSON result), so reading it after
  // standard error has closed cannot fill its pipe first.
  while (auto line = next_error_line()) result.err += *line + "\n";
  // Adds a last line that had no line feed.
  result.err += err_buffer_;
  err_buffer_.clear();
  char buf[4096];
  for (ssize_t n; (n = ::read(out_, buf, sizeof buf)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    result.out.append(buf, static_cast<std::size_t>(n));
  }
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

fs::path own_program() { return fs::read_symlink("/proc/self/exe"); }

std::string as_unprivileged_user(const std::function<std::string()>& check) {
  int fds[2];
  if (::pipe(fds) != 0) return "pipe failed";
  pid_t pid = ::fork();
  if (pid < 0) return "fork failed";
  if (pid == 0) {
    ::close(fds[0]);
    std::string answer;
    constexpr uid_t kNobody = 65534;
    // The order matters: once the user ID is given up, the process may no longer change its
    // groups. Setting the real, effective and saved IDs together leaves no way back to root.
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
                             ::setresuid(kNobody, kNobody, kNobody) != 0)) {
      answer = "could not become an unprivileged user";
    } else {
      answer = check();
    }
    (void)!::write(fds[1], answer.data(), answer.size());
    ::_exit(0);
  }
  ::close(fds[1]);
  // Reads to the end before waiting, so a long answer cannot block the child on a full pipe.
  std::string answer;
  char buf[4096];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    answer.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the check's process ended abnormally: " + answer;
  return answer;
}

std::vector<std::string> in_child_processes(const std::vector<std::function<std::string()>>& checks,
                                            std::chrono::seconds limit) {
  struct Child {
    pid_t pid = -1;
    int out = -1;
    std::string answer;
    // Set when the child's pipe reaches its end; a child without it at the deadline is killed.
    bool done = false;
  };
  std::vector<Child> children(checks.size());
  for (std::size_t i = 0; i < checks.size(); ++i) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
    pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
      ::close(fds[0]);
      std::string answer = checks[i]();
      (void)!::write(fds[1], answer.data(), answer.size());
      ::_exit(0);
    }
    ::close(fds[1]);
    // The write end is closed before the next fork, so no later child holds a copy that would
    // delay the end of file on this pipe.
    children[i].pid = pid;
    children[i].out = fds[0];
  }
  // One deadline covers all the children, as they run at the same time. With a limit of 10 s, if
  // the first takes 4 s, about 6 s remain for the second.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (Child& child : children) {
    char buf[4096];
    while (!child.done) {
      // Past the deadline, what a child already wrote is still taken.
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd p{child.out, POLLIN, 0};
      // Clamped at 0 because poll takes a negative timeout as no limit at all.
      int ready = ::poll(&p, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) break;
      ssize_t n = ::read(child.out, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        child.done = true;
      } else {
        child.answer.append(buf, static_cast<std::size_t>(n));
      }
    }
  }
  std::vector<std::string> answers;
  for (Child& child : children) {
    int status = 0;
    // Must come before waitpid, which would otherwise wait for a child that hangs.
    if (!child.done) ::kill(child.pid, SIGKILL);
    ::waitpid(child.pid, &status, 0);
    ::close(child.out);
    if (!child.done) {
      answers.push_back("did not finish within " + std::to_string(limit.count()) + " s");
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      answers.push_back("ended abnormally: " + child.answer);
    } else {
      answers.push_back(std::move(child.answer));
    }
  }
  return answers;
}

}  // namespace zwtest
