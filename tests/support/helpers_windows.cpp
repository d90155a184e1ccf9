// The helpers of the tests that run under Windows: temporary folders,
// environment overrides and running real processes. Windows has no fork, so
// a check that must run in a child process runs in this test program started
// again for the current test only (see in_child_processes).
#include "support/helpers.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cwctype>
#include <mutex>
#include <random>
#include <stdexcept>
#include <thread>

#include <windows.h>

namespace zwtest {
namespace {

std::wstring wide(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())).wstring(); }

std::string narrow(const std::wstring& text) {
  std::u8string utf8 = fs::path(text).u8string();
  return std::string(utf8.begin(), utf8.end());
}

// One argument quoted as the C runtime's command-line parser reads it back.
std::wstring quoted(const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) return argument;
  std::wstring out = L"\"";
  for (std::size_t i = 0;; ++i) {
    std::size_t backslashes = 0;
    while (i < argument.size() && argument[i] == L'\\') {
      ++backslashes;
      ++i;
    }
    if (i == argument.size()) {
      out.append(backslashes * 2, L'\\');
      break;
    }
    if (argument[i] == L'"') {
      out.append(backslashes * 2 + 1, L'\\');
    } else {
      out.append(backslashes, L'\\');
    }
    out += argument[i];
  }
  return out + L"\"";
}

std::wstring command_line(const std::vector<std::string>& argv) {
  std::wstring line;
  for (const auto& argument : argv) {
    if (!line.empty()) line += L' ';
    line += quoted(wide(argument));
  }
  return line;
}

std::wstring upper(std::wstring text) {
  std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towupper(c); });
  return text;
}

// This process's environment with the changes (names compared without case,
// as Windows does), as the sorted block CreateProcessW takes.
std::wstring environment_block(const std::map<std::string, std::optional<std::string>>& changes) {
  std::map<std::wstring, std::wstring> entries;  // upper-case name -> "Name=value"
  if (wchar_t* block = GetEnvironmentStringsW()) {
    for (const wchar_t* entry = block; *entry; entry += wcslen(entry) + 1) {
      std::wstring text(entry);
      // Entries such as "=C:=C:\\" start with '=': their name runs to the next one.
      const auto equals = text.find(L'=', 1);
      entries[upper(text.substr(0, equals))] = text;
    }
    FreeEnvironmentStringsW(block);
  }
  for (const auto& [name, value] : changes) {
    const std::wstring key = upper(wide(name));
    if (value) {
      entries[key] = wide(name) + L"=" + wide(*value);
    } else {
      entries.erase(key);
    }
  }
  std::wstring block;
  for (const auto& [key, entry] : entries) block += entry + L'\0';
  return block + L'\0';
}

// Inheritable handles exist only while this is held, so a process started
// by another thread never inherits the pipes of this one.
std::mutex& start_mutex() {
  static std::mutex mutex;
  return mutex;
}

struct Pipe {
  HANDLE read = nullptr;
  HANDLE write = nullptr;
};

// A pipe whose `child_end` (0: read end, 1: write end) the child inherits.
Pipe make_pipe(int child_end) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  Pipe pipe;
  if (!CreatePipe(&pipe.read, &pipe.write, &inherit, 0)) throw std::runtime_error("CreatePipe failed");
  SetHandleInformation(child_end == 0 ? pipe.write : pipe.read, HANDLE_FLAG_INHERIT, 0);
  return pipe;
}

std::string read_all(HANDLE from) {
  std::string text;
  char buffer[16384];
  DWORD got = 0;
  while (ReadFile(from, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
  return text;
}

// A started process with the parent's ends of its three pipes.
struct Started {
  HANDLE process = nullptr;
  HANDLE input = nullptr;
  HANDLE output = nullptr;
  HANDLE error = nullptr;
};

Started start(const std::vector<std::string>& argv, const std::map<std::string, std::optional<std::string>>& env) {
  std::wstring line = command_line(argv);
  std::wstring block = environment_block(env);
  std::lock_guard lock(start_mutex());
  Pipe in = make_pipe(0), out = make_pipe(1), err = make_pipe(1);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in.read;
  startup.hStdOutput = out.write;
  startup.hStdError = err.write;
  PROCESS_INFORMATION process{};
  const BOOL made = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE,
                                   CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT, block.data(), nullptr, &startup,
                                   &process);
  CloseHandle(in.read);
  CloseHandle(out.write);
  CloseHandle(err.write);
  if (!made) {
    CloseHandle(in.write);
    CloseHandle(out.read);
    CloseHandle(err.read);
    throw std::runtime_error("could not start " + argv.at(0));
  }
  CloseHandle(process.hThread);
  return {process.hProcess, in.write, out.read, err.read};
}

int exit_code_of(HANDLE process) {
  DWORD code = 0;
  GetExitCodeProcess(process, &code);
  return static_cast<int>(code);
}

}  // namespace

TempDir::TempDir() {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path candidate = fs::temp_directory_path() / ("zwtest-" + std::to_string(random()));
    std::error_code ec;
    if (fs::create_directory(candidate, ec)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("no temporary folder could be made");
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

EnvScope::EnvScope(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
  if (const wchar_t* old = ::_wgetenv(wide(name_).c_str())) old_ = narrow(old);
  ::_wputenv_s(wide(name_).c_str(), value ? wide(*value).c_str() : L"");
}

EnvScope::~EnvScope() { ::_wputenv_s(wide(name_).c_str(), old_ ? wide(*old_).c_str() : L""); }

ProcessResult run_process(const std::vector<std::string>& argv,
                          const std::map<std::string, std::optional<std::string>>& env, const std::string& input) {
  Started child = start(argv, env);
  ProcessResult result;
  std::thread output([&] { result.out = read_all(child.output); });
  std::thread error([&] { result.err = read_all(child.error); });
  DWORD written = 0;
  for (std::size_t at = 0; at < input.size(); at += written) {
    if (!WriteFile(child.input, input.data() + at, static_cast<DWORD>(input.size() - at), &written, nullptr)) break;
  }
  CloseHandle(child.input);
  output.join();
  error.join();
  WaitForSingleObject(child.process, INFINITE);
  result.exit_code = exit_code_of(child.process);
  CloseHandle(child.output);
  CloseHandle(child.error);
  CloseHandle(child.process);
  return result;
}

RunningProcess::RunningProcess(const std::vector<std::string>& argv,
                               const std::map<std::string, std::optional<std::string>>& env) {
  Started child = start(argv, env);
  CloseHandle(child.input);
  process_ = child.process;
  out_ = child.output;
  err_ = child.error;
}

RunningProcess::~RunningProcess() {
  if (process_) {
    TerminateProcess(process_, 1);
    WaitForSingleObject(process_, INFINITE);
    CloseHandle(process_);
  }
  if (out_) CloseHandle(out_);
  if (err_) CloseHandle(err_);
}

std::optional<std::string> RunningProcess::next_error_line() {
  for (;;) {
    auto end = err_buffer_.find('\n');
    if (end != std::string::npos) {
      std::string line = err_buffer_.substr(0, end);
      err_buffer_.erase(0, end + 1);
      if (line.ends_with('\r')) line.pop_back();
      return line;
    }
    if (!err_) return std::nullopt;
    char buffer[4096];
    DWORD got = 0;
    if (!ReadFile(err_, buffer, sizeof buffer, &got, nullptr) || got == 0) {
      CloseHandle(err_);
      err_ = nullptr;
      continue;
    }
    err_buffer_.append(buffer, got);
  }
}

ProcessResult RunningProcess::wait() {
  ProcessResult result;
  // Standard output stays small here, so reading it after standard error has
  // closed cannot fill its pipe first.
  while (auto line = next_error_line()) result.err += *line + "\n";
  result.err += err_buffer_;
  err_buffer_.clear();
  result.out = read_all(out_);
  WaitForSingleObject(process_, INFINITE);
  result.exit_code = exit_code_of(process_);
  CloseHandle(process_);
  process_ = nullptr;
  return result;
}

fs::path own_program() {
  std::wstring path(32768, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  return path;
}

// The parent starts this test program again, once per check, for the current
// test only; each child runs the test up to this call, answers its own check
// into a file and ends there. So each check still runs in a process that can
// be ended when it overruns, as a forked child can.
std::vector<std::string> in_child_processes(const std::vector<std::function<std::string()>>& checks,
                                            std::chrono::seconds limit) {
  if (const char* index = std::getenv("ZWTEST_CHILD_CHECK")) {
    const std::size_t i = std::strtoul(index, nullptr, 10);
    const std::string answer = i < checks.size() ? checks[i]() : "no such check";
    write_file(std::getenv("ZWTEST_CHILD_ANSWER"), answer);
    std::fflush(nullptr);
    ExitProcess(0);
  }
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
  TempDir answers;
  std::vector<Started> children;
  for (std::size_t i = 0; i < checks.size(); ++i) {
    const std::string file = (answers / std::to_string(i)).string();
    children.push_back(start({narrow(own_program().wstring()), filter},
                             {{"ZWTEST_CHILD_CHECK", std::to_string(i)}, {"ZWTEST_CHILD_ANSWER", file}}));
    CloseHandle(children.back().input);
    // What a child writes is not wanted; its pipes are closed so it never blocks on them.
    CloseHandle(children.back().output);
    CloseHandle(children.back().error);
  }
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::vector<std::string> results;
  for (std::size_t i = 0; i < children.size(); ++i) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    const DWORD wait = static_cast<DWORD>(std::max<long long>(0, left.count()));
    if (WaitForSingleObject(children[i].process, wait) == WAIT_TIMEOUT) {
      TerminateProcess(children[i].process, 1);
      WaitForSingleObject(children[i].process, INFINITE);
      results.push_back("did not finish within " + std::to_string(limit.count()) + " s");
    } else if (const fs::path file = answers / std::to_string(i); fs::exists(file)) {
      results.push_back(read_file(file));
    } else {
      results.push_back("the child ended with " + std::to_string(exit_code_of(children[i].process)) +
                        " without an answer");
    }
    CloseHandle(children[i].process);
  }
  return results;
}

}  // namespace zwtest
