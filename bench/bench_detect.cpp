// Client detection and the process snapshot on a realistic machine: two Wine
// prefixes with full-size registry files, two clients in each with five
// accounts, and a few hundred processes. The launcher layout adds what a
// player with Steam, Heroic and Lutris has beside them: two Steam libraries
// with 24 Proton prefixes (one holding a client), four Heroic prefixes and
// two Lutris game prefixes, each with full-size registry files.
#include <benchmark/benchmark.h>

#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "app/prefs.hpp"
#include "wow/detect.hpp"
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

    // A few hundred processes in all.
    std::size_t running = 0;
    for (const auto& e : fs::directory_iterator("/proc")) running += std::isdigit(e.path().filename().string()[0]) ? 1 : 0;
    for (std::size_t i = running; i < 300; ++i) {
      pid_t pid = ::fork();
      if (pid == 0) {
        ::execl("/bin/sleep", "sleep", "600", static_cast<char*>(nullptr));
        ::_exit(127);
      }
      if (pid > 0) children.push_back(pid);
    }
  }

  ~Machine() {
    for (pid_t pid : children) ::kill(pid, SIGKILL);
    for (pid_t pid : children) ::waitpid(pid, nullptr, 0);
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

// Argument 0: today's layout; 1: the same with the launchers' prefixes.
void BM_DetectInstalls(benchmark::State& state) {
  fs::path root = fs::path(std::getenv("HOME")).parent_path();
  ::setenv("HOME", (root / (state.range(0) == 0 ? "home" : "launcher-home")).c_str(), 1);
  std::size_t found = 0;
  for (auto _ : state) {
    auto installs = zw::detect_installs();
    found = installs.size();
    benchmark::DoNotOptimize(installs);
  }
  state.counters["clients"] = static_cast<double>(found);
  ::setenv("HOME", (root / "home").c_str(), 1);
}
BENCHMARK(BM_DetectInstalls)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ProcessSnapshot(benchmark::State& state) {
  std::size_t count = 0;
  for (auto _ : state) {
    auto snapshot = zw::process_snapshot();
    count = snapshot ? snapshot->size() : 0;
    benchmark::DoNotOptimize(snapshot);
  }
  state.counters["processes"] = static_cast<double>(count);
}
BENCHMARK(BM_ProcessSnapshot)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Machine machine;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
