// Client detection and the process snapshot on a realistic machine: two Wine
// prefixes with full-size registry files, two clients in each with five
// accounts, and a few hundred processes, one of them a running Wow.exe. The
// launcher layout adds what a player with Steam, Heroic and Lutris has beside
// them: two Steam libraries with 24 Proton prefixes (one holding a client),
// four Heroic prefixes and two Lutris game prefixes, each with full-size
// registry files. The layout each figure stands for is printed first.
//
// Detection runs warm (repeated: every file in the page cache) and cold (every
// file of the layout evicted from the page cache before each run; directory
// entries stay cached). The process snapshot runs interleaved with
// `pgrep -x Wow.exe`, and the medians and their ratio are printed last.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/prefs.hpp"
#include "wow/detect.hpp"
#include "platform/linux/wine_prefixes.hpp"
#include "wow/process_watch.hpp"

namespace fs = std::filesystem;

namespace {

void write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A registry file of about `bytes` bytes whose game key comes near the end.
std::string registry_file(std::size_t bytes, const std::string& game_key, const std::string& install_path) {
  std::string text = "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n";
  for (int i = 0; text.size() < bytes; ++i) {
    char clsid[64];
    std::snprintf(clsid, sizeof clsid, "{%08X-0000-0000-C000-000000000046}", i);
    text += "[Software\\\\Classes\\\\CLSID\\\\" + std::string(clsid) + "\\\\InProcServer32] 1700000000\n"
            "#time=1d9a0b1c2d3e4f5\n@=\"C:\\\\windows\\\\system32\\\\ole32.dll\"\n\"ThreadingModel\"=\"Both\"\n\n";
  }
  text += "[" + game_key + "] 1700000001\n#time=1d9a0b1c2d3e4f6\n\"InstallPath\"=\"" + install_path +
          "\"\n\"GamePath\"=\"" + install_path + "\\\\Wow.exe\"\n\n";
  return text;
}

void make_client(const fs::path& client, const std::string& exe) {
  for (const char* entry : {"Cache", "Data", "Errors", "Fonts", "Logs", "Screenshots", "Utils", "WTF/Config.wtf",
                            "Interface/AddOns/Blizzard_Stub/Blizzard_Stub.toc", ".build.info", "BlizzardError.exe",
                            "Battle.net.dll", "dxil.dll"}) {
    fs::path p = client / entry;
    if (p.has_extension() || p.filename() == ".build.info") {
      write(p, "x");
    } else {
      fs::create_directories(p);
    }
  }
  write(client / exe, "MZ");
  write(client / "Interface/AddOns/Zestwick/Zestwick.toc", "## Interface: 16001\n## Title: Zestwick\n## Version: 0.18.2\n");
  for (int a = 1; a <= 5; ++a) {
    fs::path account = client / "WTF/Account" / ("ACCOUNT" + std::to_string(a));
    write(account / "SavedVariables/Zestwick.lua", "ZestwickDB = {}\n");
    write(account / "SavedVariables/Blizzard_Stub.lua", "X = {}\n");
    fs::create_directories(account / "Realm/Character");
  }
  fs::create_directories(client / "WTF/Account/SavedVariables");
}

// A prefix with the registry files of a fresh one.
void make_prefix(const fs::path& prefix) {
  fs::create_directories(prefix / "drive_c/windows/system32");
  fs::create_directories(prefix / "drive_c/Program Files (x86)");
  fs::create_directories(prefix / "dosdevices");
  write(prefix / "system.reg", registry_file(1500000, "Software\\\\Wine\\\\Drivers", "winex11.drv"));
  write(prefix / "user.reg", registry_file(150000, "Software\\\\Wine\\\\Fonts", "C:\\\\windows\\\\Fonts"));
}

// A second home with the same ~/.wine and the launchers' prefixes.
void make_launcher_home(const fs::path& root, const fs::path& home) {
  fs::create_directories(home);
  fs::create_directory_symlink(root / "home/.wine", home / ".wine");
  fs::path steam = home / ".local/share/Steam", library = root / "ssd/SteamLibrary";
  for (int i = 0; i < 12; ++i) {
    make_prefix(steam / "steamapps/compatdata" / std::to_string(1000000 + i) / "pfx");
    make_prefix(library / "steamapps/compatdata" / std::to_string(2000000 + i) / "pfx");
  }
  make_client(library / "steamapps/compatdata/2000000000/pfx/drive_c/Program Files (x86)/World of Warcraft/_forever_",
              "Wow.exe");
  write(steam / "steamapps/libraryfolders.vdf", "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" +
                                                    steam.string() + "\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" +
                                                    library.string() + "\"\n\t}\n}\n");
  fs::create_directories(home / ".steam");
  fs::create_directory_symlink(steam, home / ".steam/steam");
  for (const char* game : {"Hades", "Celeste", "Control", "Fortnite"}) {
    make_prefix(home / "Games/Heroic/Prefixes/default" / game);
    write(home / ".config/heroic/GamesConfig" / (std::string(game) + ".json"),
          "{\"" + std::string(game) + "\":{\"winePrefix\":\"" + (home / "Games/Heroic/Prefixes/default" / game).string() +
              "\",\"wineVersion\":{\"type\":\"proton\"}},\"version\":\"v0\"}");
  }
  for (const char* game : {"battlenet", "gog-galaxy"}) {
    make_prefix(root / "wine" / game);
    write(home / ".config/lutris/games" / (std::string(game) + "-1700000000.yml"),
          "game:\n  exe: x.exe\n  prefix: " + (root / "wine" / game).string() + "\nname: x\nrunner: wine\n");
  }
}

struct Machine {
  fs::path root;
  std::vector<pid_t> children;

  Machine() {
    char pattern[] = "/tmp/zwbench-XXXXXX";
    root = ::mkdtemp(pattern);
    fs::path home = root / "home", own = root / "lutris-prefix";
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("WINEPREFIX", own.c_str(), 1);
    ::setenv("APPDATA", (root / "appdata").c_str(), 1);
    zw::prefs_reset_for_tests();
    (void)zw::set_prefs(zw::Json{{"roots", zw::Json::array({(root / "gone").string()})}});

    // Prefix one: both clients in the first fixed root.
    fs::path wow = own / "drive_c/Program Files (x86)/World of Warcraft";
    make_client(wow / "_forever_", "Wow.exe");
    make_client(wow / "_classic_beta_", "WowB.exe");
    write(own / "system.reg", registry_file(1500000, "Software\\\\Wow6432Node\\\\Blizzard Entertainment\\\\World of Warcraft",
                                            "C:\\\\Program Files (x86)\\\\World of Warcraft\\\\"));
    write(own / "user.reg", registry_file(150000, "Software\\\\Wine\\\\Fonts", "C:\\\\windows\\\\Fonts"));
    // Prefix two (~/.wine): clients in a registry root on drive D:.
    fs::path wine = home / ".wine";
    fs::create_directories(wine / "drive_c/Program Files");
    fs::create_directories(wine / "dosdevices");
    fs::create_directories(root / "games");
    fs::create_directory_symlink(root / "games", wine / "dosdevices/d:");
    make_client(root / "games/Blizzard/World of Warcraft/_forever_", "Wow.exe");
    make_client(root / "games/Blizzard/World of Warcraft/_classic_beta_", "WowB.exe");
    write(wine / "system.reg", registry_file(1500000, "Software\\\\Blizzard Entertainment\\\\World of Warcraft",
                                             "D:\\\\Blizzard\\\\World of Warcraft"));
    write(wine / "user.reg", registry_file(150000, "Software\\\\Wine\\\\Fonts", "C:\\\\windows\\\\Fonts"));

    make_launcher_home(root, root / "launcher-home");

    // A running client: a program started under the game's executable name.
    fs::create_directories(root / "bin");
    fs::copy_file("/bin/sleep", root / "bin/Wow.exe");
    start(root / "bin/Wow.exe");
    // A few hundred processes in all.
    std::size_t running = 0;
    for (const auto& e : fs::directory_iterator("/proc")) running += std::isdigit(e.path().filename().string()[0]) ? 1 : 0;
    for (std::size_t i = running; i < 300; ++i) start("/bin/sleep");
    // Written out, so that evicting the files from the page cache works.
    ::sync();
  }

  void start(const fs::path& program) {
    pid_t pid = ::fork();
    if (pid == 0) {
      ::execl(program.c_str(), program.c_str(), "600", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    if (pid > 0) children.push_back(pid);
  }

  ~Machine() {
    for (pid_t pid : children) ::kill(pid, SIGKILL);
    for (pid_t pid : children) ::waitpid(pid, nullptr, 0);
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

Machine* machine = nullptr;

const char* kLayoutNames[] = {"wine", "launchers"};

void use_layout(std::int64_t layout) {
  ::setenv("HOME", (machine->root / (layout == 0 ? "home" : "launcher-home")).c_str(), 1);
}

// Drops every file below `root` from the page cache (clean pages only; the
// machine was written out when it was made).
void evict(const fs::path& root) {
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    std::error_code type_ec;
    if (!it->is_regular_file(type_ec) || it->is_symlink(type_ec)) continue;
    int fd = ::open(it->path().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
  }
}

// The bytes of the file that are in the page cache.
std::size_t resident_bytes(const fs::path& file) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  std::size_t size = static_cast<std::size_t>(::lseek(fd, 0, SEEK_END)), resident = 0;
  if (void* map = size ? ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0) : MAP_FAILED; map != MAP_FAILED) {
    long page = ::sysconf(_SC_PAGESIZE);
    std::vector<unsigned char> pages((size + static_cast<std::size_t>(page) - 1) / static_cast<std::size_t>(page));
    if (::mincore(map, size, pages.data()) == 0) {
      for (unsigned char p : pages) resident += (p & 1) ? static_cast<std::size_t>(page) : 0;
    }
    ::munmap(map, size);
  }
  ::close(fd);
  return std::min(resident, size);
}

// What one detection in the layout reads (prefixes, registry files, clients),
// and how long its first run took with every file out of the page cache.
void print_layout(std::int64_t layout) {
  use_layout(layout);
  auto prefixes = zw::wine_prefixes();
  std::size_t files = 0, bytes = 0, system_bytes = 0, user_bytes = 0;
  for (const fs::path& prefix : prefixes) {
    for (const char* name : {"system.reg", "user.reg"}) {
      std::error_code ec;
      auto size = fs::file_size(prefix / name, ec);
      if (ec) continue;
      ++files;
      bytes += size;
      (std::string(name) == "system.reg" ? system_bytes : user_bytes) = size;
    }
  }
  evict(machine->root);
  auto start = std::chrono::steady_clock::now();
  auto installs = zw::detect_installs();
  double first_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::size_t running = 0;
  for (const auto& install : installs) running += install.running ? 1 : 0;
  evict(machine->root);
  std::size_t left = 0;
  for (const fs::path& prefix : prefixes) left += resident_bytes(prefix / "system.reg") + resident_bytes(prefix / "user.reg");
  std::printf(
      "layout %s: %zu prefixes, %zu registry files of %.1f MB in all (system.reg %.2f MB, user.reg %.2f MB each), "
      "%zu clients (%zu running), 5 accounts each; after eviction %.1f %% of the registry bytes stay cached; "
      "its first detection in this process, files out of the page cache: %.1f ms\n",
      kLayoutNames[layout], prefixes.size(), files, static_cast<double>(bytes) / 1e6,
      static_cast<double>(system_bytes) / 1e6, static_cast<double>(user_bytes) / 1e6, installs.size(), running,
      bytes ? 100.0 * static_cast<double>(left) / static_cast<double>(bytes) : 0.0, first_ms);
}

// Argument: the layout (0: Wine prefixes only; 1: with the launchers' prefixes).
void BM_DetectInstallsWarm(benchmark::State& state) {
  use_layout(state.range(0));
  std::size_t found = 0;
  for (auto _ : state) {
    auto installs = zw::detect_installs();
    found = installs.size();
    benchmark::DoNotOptimize(installs);
  }
  state.counters["clients"] = static_cast<double>(found);
}
BENCHMARK(BM_DetectInstallsWarm)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DetectInstallsCold(benchmark::State& state) {
  use_layout(state.range(0));
  std::size_t found = 0;
  for (auto _ : state) {
    state.PauseTiming();
    evict(machine->root);
    state.ResumeTiming();
    auto installs = zw::detect_installs();
    found = installs.size();
    benchmark::DoNotOptimize(installs);
  }
  state.counters["clients"] = static_cast<double>(found);
}
BENCHMARK(BM_DetectInstallsCold)->Arg(0)->Arg(1)->Iterations(10)->Unit(benchmark::kMillisecond);

// One process snapshot and the lookup of the game's executable, against
// `pgrep -x Wow.exe` as a whole process, interleaved (the order alternates).
std::vector<double> snapshot_us, pgrep_us;

double time_us(const auto& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

void run_pgrep() {
  static posix_spawn_file_actions_t actions = [] {
    posix_spawn_file_actions_t a;
    posix_spawn_file_actions_init(&a);
    posix_spawn_file_actions_addopen(&a, 1, "/dev/null", O_WRONLY, 0);
    return a;
  }();
  char arg0[] = "pgrep", arg1[] = "-x", arg2[] = "Wow.exe";
  char* argv[] = {arg0, arg1, arg2, nullptr};
  pid_t pid = 0;
  if (::posix_spawn(&pid, "/usr/bin/pgrep", &actions, nullptr, argv, environ) != 0) std::abort();
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();  // it must find the client
}

void BM_ProcessSnapshotAgainstPgrep(benchmark::State& state) {
  std::size_t count = 0;
  bool pgrep_first = false;
  for (auto _ : state) {
    double ours = 0, theirs = 0;
    auto snapshot_once = [&] {
      ours = time_us([&] {
        auto snapshot = zw::process_snapshot();
        count = snapshot ? snapshot->size() : 0;
        if (!snapshot || !zw::find_process(*snapshot, "Wow.exe")) std::abort();
        benchmark::DoNotOptimize(snapshot);
      });
    };
    if (pgrep_first) theirs = time_us(run_pgrep);
    snapshot_once();
    if (!pgrep_first) theirs = time_us(run_pgrep);
    pgrep_first = !pgrep_first;
    snapshot_us.push_back(ours);
    pgrep_us.push_back(theirs);
    state.SetIterationTime(ours / 1e6);
  }
  state.counters["processes"] = static_cast<double>(count);
}
BENCHMARK(BM_ProcessSnapshotAgainstPgrep)->UseManualTime()->Iterations(400)->Unit(benchmark::kMicrosecond);

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Machine made;
  machine = &made;
  print_layout(0);
  print_layout(1);
  std::fflush(stdout);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!snapshot_us.empty()) {
    double ours = median(snapshot_us), theirs = median(pgrep_us);
    std::printf("process snapshot (in process): median %.0f us; pgrep -x Wow.exe (whole process): median %.0f us; "
                "%zu runs each, interleaved\n",
                ours, theirs, snapshot_us.size());
    std::printf("ratio snapshot / pgrep: %.2fx (goal: 1.0x or less)\n", ours / theirs);
  }
  return 0;
}
