// One whole forced sync against the guild service stand-in on loopback, with
// four large SavedVariables files (one per game account, the reader
// benchmark's generator), and each of its steps on its own.
//
//   bench_sync_run [benchmark flags]
//
// Goal: the run's own work beyond reading the files (merge, sort, serialize,
// digest, write) under 25% of the reading time. The summary after the table
// gives that share twice: as measured, where the merge and the serializing
// step also free the memory of what was read, and with that freeing (measured
// on its own) counted as part of reading. The shares use CPU time, which a
// busy shared machine disturbs less than the wall clock.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/commands.hpp"
#include "app/prefs.hpp"
#include "common/json.hpp"
#include "support/guild_saved_variables.hpp"
#include "sync/api_client.hpp"
#include "sync/collect.hpp"
#include "sync/payload.hpp"
#include "sync/push.hpp"
#include "sync/run.hpp"
#include "sync/state.hpp"
#include "sync/upload.hpp"
#include "sync/write.hpp"
#include "wow/saved_variables.hpp"

namespace {

namespace fs = std::filesystem;
using zw::Json;

constexpr int kAccounts = 4;

class NoEvents final : public zw::EventSink {
 public:
  void emit(std::string_view, const Json&) override {}
};

// The stand-in beside this program's build: <build>/tools/guild-devserver/.
fs::path devserver_path() {
  if (const char* path = std::getenv("ZW_DEVSERVER")) return path;
  return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "tools/guild-devserver/guild-devserver";
}

// A machine of its own: a Wine prefix with one client and four accounts, a
// home, a preferences folder, the stand-in, and a signed-in member.
struct Machine {
  fs::path dir;
  pid_t server = -1;
  zw::CompanionState state;
  NoEvents events;
  std::vector<zw::ClientInstall> clients;
  std::vector<fs::path> files;
  double megabytes = 0;

  Machine() {
    char pattern[] = "/tmp/zw-bench-sync-XXXXXX";
    dir = ::mkdtemp(pattern);
    ::setenv("HOME", (dir / "home").c_str(), 1);
    ::setenv("WINEPREFIX", (dir / "prefix").c_str(), 1);
    ::setenv("APPDATA", (dir / "appdata").c_str(), 1);
    fs::create_directories(dir / "home");
    const fs::path client = dir / "prefix/drive_c/Program Files (x86)/World of Warcraft/_forever_";
    fs::create_directories(client);
    std::FILE* exe = std::fopen((client / "Wow.exe").c_str(), "wb");
    if (exe) std::fclose(exe);
    for (int i = 0; i < kAccounts; ++i) {
      zwbench::GuildFileShape shape;
      shape.seed = static_cast<std::uint32_t>(i + 1);
      fs::path file = client / "WTF/Account" / ("ACCOUNT" + std::to_string(i + 1)) / "SavedVariables/Zestwick.lua";
      fs::create_directories(file.parent_path());
      megabytes += static_cast<double>(zwbench::write_guild_saved_variables(file, shape)) / 1e6;
      files.push_back(file);
    }
    start_server();
    Json login = zw::read_json(*zw::send(zw::api_request("POST", "/__control/session", std::nullopt, Json::object())))
                     .value();
    zw::Tokens t;
    t.access_token = login["accessToken"];
    t.refresh_token = login["refreshToken"];
    t.access_expires_at = login["accessExpiresAt"];
    t.refresh_expires_at = login["refreshExpiresAt"];
    t.user_id = login["user"]["id"];
    t.paired_at = "2026-12-01T10:00:00+00:00";
    state.set_tokens(t);
    clients = zw::select_sync_clients(zw::detect_installs());
    if (clients.size() != 1) throw std::runtime_error("the demo client was not detected");
  }

  ~Machine() {
    if (server > 0) {
      ::kill(server, SIGTERM);
      ::waitpid(server, nullptr, 0);
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  void start_server() {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    const std::string path = devserver_path().string();
    server = ::fork();
    if (server == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      ::execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(out[1]);
    std::string line;
    pollfd pfd{out[0], POLLIN, 0};
    while (line.find('\n') == std::string::npos && ::poll(&pfd, 1, 10'000) > 0) {
      char buf[256];
      ssize_t n = ::read(out[0], buf, sizeof buf);
      if (n <= 0) break;
      line.append(buf, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    if (line.find('\n') == std::string::npos) throw std::runtime_error("the stand-in did not start: " + path);
    ::setenv("ZESTWICK_BASE_URL", line.substr(0, line.find('\n')).c_str(), 1);
  }

  zw::Tokens tokens() const { return *state.tokens(); }
};

Machine& machine() {
  static Machine m;
  return m;
}

std::vector<Json> read_all() {
  std::vector<Json> captures;
  for (const fs::path& file : machine().files) captures.push_back(zw::read_saved_variables(file).value());
  return captures;
}

const std::vector<Json>& captures() {
  static const std::vector<Json> c = read_all();
  return c;
}

const zw::CollectedCaptures& collected() {
  static const zw::CollectedCaptures c = zw::merge_captures(captures());
  return c;
}

const std::string& payload_text() {
  static const std::string text = zw::to_json_text(zw::build_sync_payload(collected()));
  return text;
}

const std::vector<Json>& inbox() {
  static const std::vector<Json> items = [] {
    auto fetched = zw::fetch_lists(machine().tokens()).value();
    return zw::build_inbox(fetched.items, collected().acks).items;
  }();
  return items;
}

void BM_Detect(benchmark::State& s) {
  machine();
  for (auto _ : s) benchmark::DoNotOptimize(zw::detect_installs());
}

// Only the reading: freeing what was read is left out here, because in a run
// that memory is freed by the merge and after the upload, and counted there.
void BM_ReadFiles(benchmark::State& s) {
  machine();
  for (auto _ : s) {
    std::vector<Json> read = read_all();
    s.PauseTiming();
    read.clear();
    s.ResumeTiming();
  }
  s.counters["MB"] = machine().megabytes;
}

// Freeing the four files' values, which a run does partly in the merge (what
// the upload does not need) and partly after serializing (the rest).
void BM_FreeCaptures(benchmark::State& s) {
  const auto& input = captures();
  for (auto _ : s) {
    s.PauseTiming();
    std::vector<Json> copy = input;
    s.ResumeTiming();
    copy.clear();
  }
}

// Merging frees what the upload does not need.
void BM_Merge(benchmark::State& s) {
  const auto& input = captures();
  for (auto _ : s) {
    s.PauseTiming();
    std::vector<Json> copy = input;
    s.ResumeTiming();
    benchmark::DoNotOptimize(zw::merge_captures(std::move(copy)));
  }
}

// Building the body, writing it as text, and freeing the records.
void BM_SerializePayload(benchmark::State& s) {
  for (auto _ : s) {
    s.PauseTiming();
    zw::CollectedCaptures copy = collected();
    s.ResumeTiming();
    benchmark::DoNotOptimize(zw::to_json_text(zw::build_sync_payload(std::move(copy))));
  }
  s.counters["body_MB"] = static_cast<double>(payload_text().size()) / 1e6;
}

void BM_Digest(benchmark::State& s) {
  const auto& text = payload_text();
  for (auto _ : s) benchmark::DoNotOptimize(zw::payload_digest("104729000000000001", "2026-12-01T10:00:00+00:00", text));
}

void BM_Upload(benchmark::State& s) {
  Machine& m = machine();
  const auto& text = payload_text();
  for (auto _ : s) {
    auto r = zw::upload_payload(m.state, m.tokens(), text, true);
    if (!r) s.SkipWithError(r.error().c_str());
  }
}

void BM_FetchLists(benchmark::State& s) {
  Machine& m = machine();
  for (auto _ : s) {
    auto r = zw::fetch_lists(m.tokens());
    if (!r) s.SkipWithError(r.error().c_str());
  }
}

void BM_WriteDataFile(benchmark::State& s) {
  Machine& m = machine();
  const auto& items = inbox();
  for (auto _ : s) {
    auto r = zw::write_data_file(m.clients[0], items, Json::object());
    if (!r) s.SkipWithError(r.error().c_str());
    benchmark::DoNotOptimize(zw::verify_data_files(m.clients));
  }
}

void BM_WholeForcedSync(benchmark::State& s) {
  Machine& m = machine();
  zw::AppContext ctx{m.state, m.events};
  for (auto _ : s) {
    auto r = zw::run_sync(ctx, true);
    if (!r) s.SkipWithError(r.error().c_str());
  }
}

BENCHMARK(BM_Detect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFiles)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FreeCaptures)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Merge)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SerializePayload)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Digest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Upload)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FetchLists)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteDataFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeForcedSync)->Unit(benchmark::kMillisecond)->Iterations(3);

// The table, then the share of the run's own work in the reading time.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) ms_[r.benchmark_name()] = r.GetAdjustedCPUTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    auto get = [&](const char* prefix) {
      for (const auto& [name, ms] : ms_) {
        if (name.starts_with(prefix)) return ms;
      }
      return 0.0;
    };
    const double read = get("BM_ReadFiles");
    const double freeing = get("BM_FreeCaptures");
    const double own = get("BM_Merge") + get("BM_SerializePayload") + get("BM_Digest") + get("BM_WriteDataFile");
    if (read > 0) {
      std::printf("\nCPU time: reading %d files (%.1f MB): %.1f ms; freeing what was read: %.1f ms\n", kAccounts,
                  machine().megabytes, read, freeing);
      std::printf("own work (merge %.1f + serialize %.1f + digest %.1f + write %.1f): %.1f ms = %.1f%% of reading\n",
                  get("BM_Merge"), get("BM_SerializePayload"), get("BM_Digest"), get("BM_WriteDataFile"), own,
                  100.0 * own / read);
      std::printf("own work without the freeing: %.1f ms = %.1f%% of reading and freeing (goal: under 25%%)\n",
                  own - freeing, 100.0 * (own - freeing) / (read + freeing));
      std::printf("whole forced sync: %.1f ms of CPU time (wall clock in the table)\n", get("BM_WholeForcedSync"));
    }
  }

 private:
  std::map<std::string, double> ms_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
