// One forced sync's own work against its reading: four large SavedVariables
// files (one per game account of a client, shaped as the game writes them)
// read for the upload, then each later step of the run once: merge,
// serialize, digest, free, write the data addon, and the upload's CPU in
// this process against the guild service stand-in on loopback. Every round
// runs all steps in turn; the figures are medians of the rounds. Each round
// also reads the same four files with the interpreter path alone and with
// bare lua5.4 in this process, the anchor of the whole run (ratio last).
//
//   bench_sync_run [--rounds=N] [--megabytes=M]   (M per file, default 12)
//
// Times are this process's CPU time (all its threads) for each step, which a
// busy machine disturbs less than the wall clock. Goal: the whole run (reading
// to the data addon, upload included) at most 0.5x bare lua5.4 reading the files.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <lua5.4/lauxlib.h>
#include <lua5.4/lua.h>

#include "common/json.hpp"
#include "support/figures.hpp"
#include "support/guild_saved_variables.hpp"
#include "sync/api_client.hpp"
#include "sync/capture_reader.hpp"
#include "sync/collect.hpp"
#include "sync/inbox.hpp"
#include "sync/payload.hpp"
#include "sync/push.hpp"
#include "sync/state.hpp"
#include "sync/upload.hpp"
#include "sync/write.hpp"

namespace {

namespace fs = std::filesystem;
using zw::Json;

constexpr int kAccounts = 4;

// The stand-in beside this program's build: <build>/tools/guild-devserver/.
fs::path devserver_path() {
  if (const char* path = std::getenv("ZW_DEVSERVER")) return path;
  return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "tools/guild-devserver/guild-devserver";
}

double cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

using zwbench::load_average;
using zwbench::median;

// A machine of its own: a Wine prefix with one client and four accounts, a
// home, a preferences folder, the stand-in, and a signed-in member.
struct Machine {
  fs::path dir;
  pid_t server = -1;
  zw::CompanionState state;
  std::vector<zw::ClientInstall> clients;
  std::vector<fs::path> files;
  double megabytes = 0;

  explicit Machine(std::size_t bytes_per_file) {
    char pattern[] = "/tmp/zw-bench-sync-XXXXXX";
    dir = ::mkdtemp(pattern);
    ::setenv("HOME", (dir / "home").c_str(), 1);
    ::setenv("WINEPREFIX", (dir / "prefix").c_str(), 1);
    ::setenv("APPDATA", (dir / "appdata").c_str(), 1);
    fs::create_directories(dir / "home");
    const fs::path client = dir / "prefix/drive_c/Program Files (x86)/World of Warcraft/_forever_";
    fs::create_directories(client);
    std::ofstream(client / "Wow.exe") << "MZ";
    for (int i = 0; i < kAccounts; ++i) {
      fs::path file = client / "WTF/Account" / ("ACCOUNT" + std::to_string(i + 1)) / "SavedVariables/Zestwick.lua";
      fs::create_directories(file.parent_path());
      auto shape = zwbench::guild_shape_of_size(bytes_per_file, static_cast<std::uint32_t>(i + 1));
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

template <class T>
T checked(zw::Result<T> r, const char* step) {
  if (!r) {
    std::fprintf(stderr, "%s failed: %s\n", step, r.error().c_str());
    std::exit(1);
  }
  return std::move(*r);
}

struct Steps {
  std::vector<double> read, merge, serialize, digest, free, upload, write, interpreter, lua;
};

// The anchors: the same files read by the interpreter path alone, and by bare lua5.4.
void read_anchors(const Machine& m, Steps& s) {
  double t = cpu_ms();
  for (const fs::path& path : m.files) checked(zw::read_file_capture(path, {.data_only_first = false}), "reading");
  double t1 = cpu_ms();
  for (const fs::path& path : m.files) {
    lua_State* L = luaL_newstate();
    if (luaL_dofile(L, path.c_str()) != LUA_OK) std::fprintf(stderr, "lua: %s\n", lua_tostring(L, -1));
    lua_close(L);
  }
  s.interpreter.push_back(t1 - t);
  s.lua.push_back(cpu_ms() - t1);
}

// One run of the steps, each timed once.
void one_round(Machine& m, const std::vector<Json>& inbox, Steps& s, std::size_t& body_bytes) {
  double t = cpu_ms();
  std::vector<zw::FileCapture> files;
  for (const fs::path& path : m.files) files.push_back(*checked(zw::read_file_capture(path), "reading"));
  double t1 = cpu_ms();
  s.read.push_back(t1 - t);

  zw::CollectedCaptures collected = zw::merge_file_captures(std::move(files));
  double t2 = cpu_ms();
  s.merge.push_back(t2 - t1);

  zw::SyncPayloadPieces body = zw::sync_payload_pieces(collected);
  double t3 = cpu_ms();
  s.serialize.push_back(t3 - t2);
  body_bytes = body.size();

  zw::Tokens tokens = m.tokens();
  std::string digest = zw::payload_digest(tokens.user_id, tokens.paired_at, body.pieces());
  double t4 = cpu_ms();
  s.digest.push_back(t4 - t3);
  double t5 = cpu_ms();

  checked(zw::upload_payload(m.state, tokens, body, true), "upload");
  double t6 = cpu_ms();
  s.upload.push_back(t6 - t5);

  for (const zw::ClientInstall& client : m.clients) {
    checked(zw::write_data_file(client, inbox, Json::object()).transform([] { return true; }), "write");
  }
  if (!zw::verify_data_files(m.clients)) std::fprintf(stderr, "the data file did not read back\n");
  double t7 = cpu_ms();
  s.write.push_back(t7 - t6);

  body = {};
  collected = {};
  s.free.push_back((t5 - t4) + (cpu_ms() - t7));
  (void)digest;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 7;
  std::size_t megabytes = 12;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a.starts_with("--rounds=")) {
      rounds = std::atoi(argv[i] + 9);
    } else if (a.starts_with("--megabytes=")) {
      megabytes = static_cast<std::size_t>(std::atoi(argv[i] + 12));
    } else {
      std::fprintf(stderr, "usage: bench_sync_run [--rounds=N] [--megabytes=M]\n");
      return 2;
    }
  }
  Machine m(megabytes * 1'000'000);
  std::printf("load average at start: %s\n", load_average().c_str());
  // The inbox the data addon gets, from the stand-in's lists (not timed).
  const std::vector<Json> inbox = [&] {
    auto collected = checked(zw::collect_captures(m.clients), "collection");
    auto fetched = checked(zw::fetch_lists(m.tokens()), "fetching the lists");
    return zw::build_inbox(fetched.items, collected.acks).items;
  }();
  Steps s;
  std::size_t body_bytes = 0;
  for (int r = 0; r < rounds; ++r) {
    // Alternate which goes first, so neither always follows the other.
    if (r % 2) read_anchors(m, s);
    one_round(m, inbox, s, body_bytes);
    if (r % 2 == 0) read_anchors(m, s);
  }

  const double read = median(s.read);
  const double own = median(s.merge) + median(s.serialize) + median(s.digest) + median(s.free) + median(s.upload) +
                     median(s.write);
  std::printf("load average at the end: %s\n\n", load_average().c_str());
  std::printf("%d files, %.1f MB in all; upload body %.1f MB; %d rounds, medians of CPU time\n", kAccounts, m.megabytes,
              static_cast<double>(body_bytes) / 1e6, rounds);
  std::printf("  reading    %8.1f ms   (the anchor)\n", read);
  std::printf("  merge      %8.1f ms\n  serialize  %8.1f ms\n  digest     %8.1f ms\n  free       %8.1f ms\n"
              "  upload     %8.1f ms   (this process's CPU)\n  write      %8.1f ms   (data addon, written and read back)\n",
              median(s.merge), median(s.serialize), median(s.digest), median(s.free), median(s.upload),
              median(s.write));
  std::printf("own work beyond reading: %.1f ms = %.1f%% of reading\n", own, 100.0 * own / read);
  std::printf("reading with the interpreter path alone: %8.1f ms; bare lua5.4 reading the same files: %8.1f ms\n",
              median(s.interpreter), median(s.lua));
  std::printf("whole run / bare lua5.4 reading: %.1f / %.1f ms = %.2fx (goal at most 0.5x)\n", read + own,
              median(s.lua), (read + own) / median(s.lua));
  return 0;
}
