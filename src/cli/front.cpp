// zestwick-cli: the command line's entry. Reading one SavedVariables file
// (`read_profiles`) runs here, in a program that loads no library beyond Lua
// and the C++ runtime, so the read costs little more than the interpreter's
// own start. Every other command, `watch`, `--help` and every usage error
// belong to the full command runner, zestwick-cli-full, which this program
// becomes (same process, same arguments).
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/command_args.hpp"
#include "common/clip_text.hpp"
#include "common/json.hpp"
#include "common/json_text_scan.hpp"
#include "wow/saved_variables.hpp"

namespace {

namespace fs = std::filesystem;

// The full runner: beside this program in a build folder, else where the
// installation puts it relative to this program's folder (bin/ and
// libexec/zestwick-companion/ under the same prefix).
std::string full_runner() {
  std::error_code ec;
  const fs::path folder = fs::read_symlink("/proc/self/exe", ec).parent_path();
  if (ec) return "zestwick-cli-full";
  fs::path beside = folder / "zestwick-cli-full";
  if (fs::exists(beside, ec)) return beside.string();
  return (folder / ZESTWICK_CLI_FULL_DIR / "zestwick-cli-full").lexically_normal().string();
}

int become_full_runner(char** argv) {
  const std::string path = full_runner();
  ::execv(path.c_str(), argv);
  std::fprintf(stderr, "zestwick-cli: cannot run %s: %s\n", path.c_str(), std::strerror(errno));
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || std::string_view(argv[1]) != "read_profiles") return become_full_runner(argv);
  auto args = zw::parse_json_within(argv[2]);
  if (!args) return become_full_runner(argv);  // the full runner explains the usage error
  auto text = zw::CommandArgs("read_profiles", *args).text("svPath").and_then(zw::read_profiles_pieces);
  if (!text) {
    std::string line = zw::clip_text(std::move(text.error())) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    return 1;
  }
  // Written piece by piece, as the reader left it, so it is never copied whole.
  bool written = text->write([](std::string_view piece) {
    return std::fwrite(piece.data(), 1, piece.size(), stdout) == piece.size();
  });
  written = written && std::fputc('\n', stdout) != EOF;
  return std::fflush(stdout) == 0 && written ? 0 : 1;
}
