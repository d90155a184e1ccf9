// Reading the large guild SavedVariables file: our whole read (load, run,
// convert, serialize) against the bare `lua5.4` interpreter running the same
// file, both in this process and as fresh processes, and the peak memory of
// each fresh process.
//
//   bench_saved_variables [benchmark flags]
//
// Goals: our read within 1.5 times the bare interpreter's time, peak memory
// under 8 times the file size. The summary after the table gives both ratios.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <lua5.4/lauxlib.h>
#include <lua5.4/lua.h>

#include "common/json.hpp"
#include "support/guild_saved_variables.hpp"
#include "wow/saved_variables.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kLua = "/usr/bin/lua5.4";
constexpr const char* kReadOnceFlag = "--read-once=";

struct GuildFile {
  fs::path dir;
  fs::path path;
  double megabytes = 0;
  GuildFile() {
    char pattern[] = "/tmp/zw-bench-XXXXXX";
    dir = ::mkdtemp(pattern);
    path = dir / "Zestwick.lua";
    megabytes = static_cast<double>(zwbench::write_guild_saved_variables(path)) / 1e6;
  }
  ~GuildFile() { fs::remove_all(dir); }
};

const GuildFile& guild_file() {
  static GuildFile file;
  return file;
}

// Runs `argv` to its end with standard output discarded; answers the CPU
// seconds it used (user and system), or -1 when it failed.
double run(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  struct rusage usage {};
  if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs a shell command whose last output line is a VmHWM figure in kB (the
// process's own peak resident memory, which a parent cannot see reliably);
// answers it in MB, or -1.
double peak_of(const std::string& command) {
  FILE* out = ::popen(command.c_str(), "r");
  if (!out) return -1;
  char line[256];
  double kb = -1;
  while (std::fgets(line, sizeof line, out)) kb = std::atof(line);
  if (::pclose(out) != 0) return -1;
  return kb < 0 ? -1 : kb * 1024 / 1e6;
}

// This process's VmHWM in kB.
long own_peak_kb() {
  FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return -1;
  char line[256];
  long kb = -1;
  while (std::fgets(line, sizeof line, status)) {
    if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::atol(line + 6);
  }
  std::fclose(status);
  return kb;
}

std::string self_exe() { return fs::read_symlink("/proc/self/exe").string(); }

// In this process, again and again (the program's steady state).
void BM_OurRead(benchmark::State& state) {
  const auto& file = guild_file();
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto json = zw::read_saved_variables(file.path);
    if (!json) {
      state.SkipWithError(json.error().c_str());
      return;
    }
    std::string text = zw::to_json_text(*json);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["file_MB"] = file.megabytes;
  state.counters["json_MB"] = static_cast<double>(bytes) / 1e6;
}

// The same interpreter in this process, without our sandbox and conversion.
void BM_BareInterpreterInProcess(benchmark::State& state) {
  const auto& file = guild_file();
  for (auto _ : state) {
    lua_State* L = luaL_newstate();
    if (luaL_dofile(L, file.path.c_str()) != LUA_OK) state.SkipWithError(lua_tostring(L, -1));
    lua_close(L);
  }
}

// Fresh processes: the time column is the child's CPU time.
void spawned(benchmark::State& state, const std::vector<std::string>& argv) {
  for (auto _ : state) {
    double seconds = run(argv);
    if (seconds < 0) {
      state.SkipWithError("the child process failed");
      return;
    }
    state.SetIterationTime(seconds);
  }
}

void BM_OurReadFreshProcess(benchmark::State& state) {
  const auto& file = guild_file();
  spawned(state, {self_exe(), kReadOnceFlag + file.path.string()});
  state.counters["peak_MB"] = peak_of("'" + self_exe() + "' '" + kReadOnceFlag + file.path.string() + "'");
}

void BM_BareInterpreterFreshProcess(benchmark::State& state) {
  const auto& file = guild_file();
  spawned(state, {kLua, file.path.string()});
  state.counters["peak_MB"] = peak_of(std::string(kLua) + " -e \"dofile('" + file.path.string() +
                                      "') print(io.open('/proc/self/status'):read('a'):match('VmHWM:%s*(%d+)'))\"");
}

// A fresh process that only starts up: part of every fresh-process figure.
void BM_ProcessBaseline(benchmark::State& state) {
  spawned(state, {self_exe(), kReadOnceFlag});
  state.counters["peak_MB"] = peak_of("'" + self_exe() + "' '" + kReadOnceFlag + "'");
}

BENCHMARK(BM_OurRead)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_BareInterpreterInProcess)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_OurReadFreshProcess)->Unit(benchmark::kMillisecond)->MinTime(3)->UseManualTime();
BENCHMARK(BM_BareInterpreterFreshProcess)->Unit(benchmark::kMillisecond)->MinTime(3)->UseManualTime();
BENCHMARK(BM_ProcessBaseline)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

// The console table, then both goals as ratios.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const std::string& name = run.run_name.function_name;
      // CPU time, except where the manual time column holds the child's CPU time.
      bool manual = run.run_name.time_type == "manual_time";
      cpu_ms_[name] = manual ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
      for (const auto& [key, counter] : run.counters) counters_[name + "." + key] = counter.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    auto cpu = [&](const char* name) { return cpu_ms_.count(name) ? cpu_ms_[name] : 0.0; };
    auto counter = [&](const std::string& key) { return counters_.count(key) ? counters_[key] : 0.0; };
    double file = counter("BM_OurRead.file_MB");
    std::printf("\nSavedVariables file %.1f MB (JSON text %.1f MB). CPU times, so a busy machine skews them less.\n",
                file, counter("BM_OurRead.json_MB"));
    auto line = [&](const char* what, const char* ours, const char* bare) {
      double o = cpu(ours), b = cpu(bare);
      if (o > 0 && b > 0) std::printf("  %-16s our read %6.0f ms   bare lua5.4 %6.0f ms   %.2fx (goal under 1.5x)\n", what, o, b, o / b);
    };
    line("in process:", "BM_OurRead", "BM_BareInterpreterInProcess");
    line("fresh process:", "BM_OurReadFreshProcess", "BM_BareInterpreterFreshProcess");
    double peak = counter("BM_OurReadFreshProcess.peak_MB");
    if (peak > 0 && file > 0) {
      std::printf("  peak memory:     our read %6.0f MB   bare lua5.4 %6.0f MB   process start-up %.0f MB\n", peak,
                  counter("BM_BareInterpreterFreshProcess.peak_MB"), counter("BM_ProcessBaseline.peak_MB"));
      std::printf("  our peak / file size: %.2fx (goal under 8x)\n", peak / file);
    }
  }

 private:
  std::map<std::string, double> cpu_ms_;
  std::map<std::string, double> counters_;
};

// The child of the peak memory figure: reads the file once (or, without a
// path, nothing) and exits.
// Prints its own peak memory last.
int read_once(const char* path) {
  if (*path) {
    auto json = zw::read_saved_variables(path);
    if (!json) {
      std::fprintf(stderr, "%s\n", json.error().c_str());
      return 1;
    }
    std::string text = zw::to_json_text(*json);
    benchmark::DoNotOptimize(text.data());
  }
  std::printf("%ld\n", own_peak_kb());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strncmp(argv[1], kReadOnceFlag, std::strlen(kReadOnceFlag)) == 0) {
    return read_once(argv[1] + std::strlen(kReadOnceFlag));
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
