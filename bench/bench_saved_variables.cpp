// Reading a guild's SavedVariables file of 1, 12 and 48 MB, shaped as the game
// writes it. The command line's `read_profiles` as a whole process against
// `lua5.4 -e 'dofile(FILE)'` on the same file, the two run in turn round by
// round (medians), with each child's peak memory (ru_maxrss) against the
// file's size; beside them the same read inside this process against the
// bare interpreter inside this process.
//
//   bench_saved_variables [--sizes=1,12,48] [--rounds=N] [--cli=PATH] [--sandbox-cli=PATH]
//                         [--corpus=DIR[,DIR...]]
//
// --cli measures another build of zestwick-cli (an older one, to compare).
// A third whole process in each round reads the file by this build's
// interpreter path (this program again, with --interpreter-read=FILE, which
// writes the JSON text as the command line does), or --sandbox-cli's
// command line when given, so the data-only reader, the interpreter path and
// bare lua5.4 are measured side by side.
// In this process the data-only reader, the interpreter path of this build
// and the bare interpreter are timed in turn. --corpus counts the files of
// the folders given that the data-only reader takes (the rest go to the
// interpreter).
// Times are CPU times (user and system) of the child, which a busy machine
// disturbs less than the wall clock; the wall clock is shown beside them.
// Each child runs under GNU time (/usr/bin/time), which reports its peak.
// Goals: the command line within 1.25x of lua5.4 at 12 MB and within 1.5x
// at 1 MB; its peak memory at most 4x the file's size.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <lua5.4/lauxlib.h>
#include <lua5.4/lua.h>

#include "common/json.hpp"
#include "support/figures.hpp"
#include "support/guild_saved_variables.hpp"
#include "wow/data_only_reader.hpp"
#include "wow/saved_variables.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kLua = "/usr/bin/lua5.4";

struct Child {
  double cpu_ms = -1;
  double wall_ms = -1;
  double peak_mb = -1;
};

double now_ms(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

constexpr const char* kTime = "/usr/bin/time";

// Runs `argv` to its end with standard output discarded, under GNU time,
// which reports the child's peak memory. A child's ru_maxrss starts at the
// peak of the process that started it (exec keeps it), so this process,
// large after its own reads, cannot start the child itself; time is small.
// The CPU time is time's and its child's, from wait4.
Child run(const std::vector<std::string>& command) {
  static const std::string peak_file = [] {
    char pattern[] = "/tmp/zw-bench-peak-XXXXXX";
    int fd = ::mkstemp(pattern);
    if (fd >= 0) ::close(fd);
    return std::string(pattern);
  }();
  std::vector<std::string> argv = {kTime, "-f", "%M", "-o", peak_file};
  argv.insert(argv.end(), command.begin(), command.end());
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const double start = now_ms(CLOCK_MONOTONIC);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  Child child;
  if (rc != 0) return child;
  int status = 0;
  struct rusage usage {};
  if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return child;
  auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
  child.wall_ms = now_ms(CLOCK_MONOTONIC) - start;
  child.cpu_ms = ms(usage.ru_utime) + ms(usage.ru_stime);
  double kb = -1;
  std::ifstream(peak_file) >> kb;
  child.peak_mb = kb * 1024 / 1e6;
  return child;
}

using zwbench::load_average;
using zwbench::median;

// A machine of its own: a Wine prefix with one client whose one account has
// the file, so the command line's detection finds it as a player's would.
struct Machine {
  fs::path dir;
  fs::path client;
  Machine() {
    char pattern[] = "/tmp/zw-bench-read-XXXXXX";
    dir = ::mkdtemp(pattern);
    ::setenv("HOME", (dir / "home").c_str(), 1);
    ::setenv("WINEPREFIX", (dir / "prefix").c_str(), 1);
    ::setenv("APPDATA", (dir / "appdata").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    fs::create_directories(dir / "home");
    client = dir / "prefix/drive_c/Program Files (x86)/World of Warcraft/_forever_";
    fs::create_directories(client);
    std::ofstream(client / "Wow.exe") << "MZ";
  }
  ~Machine() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path file(int megabytes) const {
    return client / "WTF/Account" / ("ACCOUNT" + std::to_string(megabytes)) / "SavedVariables/Zestwick.lua";
  }
};

struct Figures {
  std::vector<double> cli_cpu, cli_wall, cli_peak, lua_cpu, lua_wall, lua_peak, ours_in, bare_in;
  std::vector<double> sandbox_cpu, sandbox_peak, sandbox_in;
};

void read_in_process(const fs::path& path, Figures& f) {
  // The read as the command line makes it: the text in the reader's pieces.
  double start = now_ms(CLOCK_THREAD_CPUTIME_ID);
  auto text = zw::read_saved_variables_pieces(path);
  double mid = now_ms(CLOCK_THREAD_CPUTIME_ID);
  if (!text) {
    std::fprintf(stderr, "read failed: %s\n", text.error().c_str());
    std::exit(1);
  }
  text = {};
  double sandbox_start = now_ms(CLOCK_THREAD_CPUTIME_ID);
  auto sandbox = zw::read_saved_variables_json(path, {.data_only_first = false});
  f.sandbox_in.push_back(now_ms(CLOCK_THREAD_CPUTIME_ID) - sandbox_start);
  if (!sandbox) {
    std::fprintf(stderr, "interpreter read failed: %s\n", sandbox.error().c_str());
    std::exit(1);
  }
  sandbox = {};
  double bare_start = now_ms(CLOCK_THREAD_CPUTIME_ID);
  lua_State* L = luaL_newstate();
  if (luaL_dofile(L, path.c_str()) != LUA_OK) std::fprintf(stderr, "lua: %s\n", lua_tostring(L, -1));
  lua_close(L);
  f.ours_in.push_back(mid - start);
  f.bare_in.push_back(now_ms(CLOCK_THREAD_CPUTIME_ID) - bare_start);
}

std::vector<int> parse_sizes(const char* list) {
  std::vector<int> sizes;
  for (const char* p = list; *p;) {
    sizes.push_back(std::atoi(p));
    p = std::strchr(p, ',');
    if (!p) break;
    ++p;
  }
  return sizes;
}

// How many files of the folders `dirs` (comma-separated) the data-only reader takes.
void count_corpus(const std::string& dirs) {
  int taken = 0, all = 0;
  std::size_t from = 0;
  while (from <= dirs.size()) {
    std::size_t comma = dirs.find(',', from);
    fs::path dir = dirs.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      bool fast = zw::read_data_only_json(bytes, {}).has_value();
      std::printf("  %-10s %s\n", fast ? "data-only" : "interpreter", entry.path().c_str());
      taken += fast;
      ++all;
    }
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  std::printf("corpus: %d of %d files take the data-only reader (%.0f %%)\n\n", taken, all,
              all ? 100.0 * taken / all : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]).starts_with("--interpreter-read=")) {
    auto text = zw::read_saved_variables_json(argv[1] + 19, {.data_only_first = false});
    if (!text) return 1;
    text->push_back('\n');
    return std::fwrite(text->data(), 1, text->size(), stdout) == text->size() ? 0 : 1;
  }
  std::vector<int> sizes = {1, 12, 48};
  int rounds = 0;  // by size when not given
  std::string sandbox_cli;
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  std::string corpus;
  std::string cli = (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "src/zestwick-cli").string();
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a.starts_with("--sizes=")) {
      sizes = parse_sizes(argv[i] + 8);
    } else if (a.starts_with("--rounds=")) {
      rounds = std::atoi(argv[i] + 9);
    } else if (a.starts_with("--cli=")) {
      cli = a.substr(6);
    } else if (a.starts_with("--sandbox-cli=")) {
      sandbox_cli = a.substr(14);
    } else if (a.starts_with("--corpus=")) {
      corpus = a.substr(9);
    } else {
      std::fprintf(stderr,
                   "usage: bench_saved_variables [--sizes=1,12,48] [--rounds=N] [--cli=PATH] [--sandbox-cli=PATH] "
                   "[--corpus=DIR[,DIR...]]\n");
      return 2;
    }
  }
  Machine machine;
  if (!corpus.empty()) count_corpus(corpus);
  std::printf("command line: %s\nload average at start: %s\n\n", cli.c_str(), load_average().c_str());
  std::printf("%6s %6s | %9s %9s %6s | %9s %9s | %8s %8s %6s | %9s %9s %6s\n", "file", "rounds", "cli cpu",
              "lua cpu", "ratio", "cli wall", "lua wall", "cli peak", "lua peak", "/file", "ours in", "bare in",
              "ratio");
  struct Summary {
    int mb;
    double file_mb, cli, peak, peak_vs_lua;
  };
  std::vector<Summary> summaries;
  for (int mb : sizes) {
    const fs::path path = machine.file(mb);
    fs::create_directories(path.parent_path());
    const double file_mb =
        static_cast<double>(zwbench::write_guild_saved_variables(path, zwbench::guild_shape_of_size(mb * 1'000'000u))) / 1e6;
    const std::string args = zw::to_json_text(zw::Json{{"svPath", path.string()}});
    const int n = rounds > 0 ? rounds : mb <= 1 ? 21 : mb <= 12 ? 9 : 5;
    Figures f;
    // One warm-up of each, so the file is in the page cache for both.
    run({cli, "read_profiles", args});
    run({kLua, "-e", "dofile('" + path.string() + "')"});
    for (int r = 0; r < n; ++r) {
      // Alternate which goes first, so neither always follows the other.
      auto ours = [&] {
        Child c = run({cli, "read_profiles", args});
        if (c.cpu_ms < 0) {
          std::fprintf(stderr, "the command line failed on %s\n", path.c_str());
          std::exit(1);
        }
        f.cli_cpu.push_back(c.cpu_ms);
        f.cli_wall.push_back(c.wall_ms);
        f.cli_peak.push_back(c.peak_mb);
      };
      auto bare = [&] {
        Child c = run({kLua, "-e", "dofile('" + path.string() + "')"});
        f.lua_cpu.push_back(c.cpu_ms);
        f.lua_wall.push_back(c.wall_ms);
        f.lua_peak.push_back(c.peak_mb);
      };
      auto sandboxed = [&] {
        Child c = sandbox_cli.empty() ? run({self, "--interpreter-read=" + path.string()})
                                      : run({sandbox_cli, "read_profiles", args});
        f.sandbox_cpu.push_back(c.cpu_ms);
        f.sandbox_peak.push_back(c.peak_mb);
      };
      if (r % 2) {
        bare();
        sandboxed();
        ours();
      } else {
        ours();
        sandboxed();
        bare();
      }
      read_in_process(path, f);
    }
    const double cli_ratio = median(f.cli_cpu) / median(f.lua_cpu);
    const double peak_ratio = median(f.cli_peak) / file_mb;
    std::printf("%4.1fMB %6d | %7.1fms %7.1fms %5.2fx | %7.1fms %7.1fms | %6.1fMB %6.1fMB %5.2fx | %7.1fms %7.1fms %5.2fx\n",
                file_mb, n, median(f.cli_cpu), median(f.lua_cpu), cli_ratio, median(f.cli_wall), median(f.lua_wall),
                median(f.cli_peak), median(f.lua_peak), peak_ratio, median(f.ours_in), median(f.bare_in),
                median(f.ours_in) / median(f.bare_in));
    std::printf("%16s in this process: interpreter path %7.1fms, data-only / interpreter path %5.2fx\n", "",
                median(f.sandbox_in), median(f.ours_in) / median(f.sandbox_in));
    std::printf("%16s interpreter-path process: cpu %7.1fms, peak %6.1fMB; data-only / interpreter path: "
                "cpu %5.2fx, peak %5.2fx; peak against lua5.4: %5.2fx\n",
                "", median(f.sandbox_cpu), median(f.sandbox_peak), median(f.cli_cpu) / median(f.sandbox_cpu),
                median(f.cli_peak) / median(f.sandbox_peak), median(f.cli_peak) / median(f.lua_peak));
    std::fflush(stdout);
    summaries.push_back({mb, file_mb, cli_ratio, peak_ratio, median(f.cli_peak) / median(f.lua_peak)});
    fs::remove(path);
  }
  std::printf("\nload average at the end: %s\n", load_average().c_str());
  for (const Summary& s : summaries) {
    const char* goal = s.mb <= 1 ? "0.6" : "0.35";
    std::printf("%4.1f MB: command line / lua5.4 = %.2fx (goal at most %sx); peak memory / lua5.4's = %.2fx "
                "(goal at most 0.5x at 12 MB), / file size = %.2fx\n",
                s.file_mb, s.cli, goal, s.peak_vs_lua, s.peak);
  }
  return 0;
}
