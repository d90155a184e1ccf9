// zestwick-cli: runs one command of the companion without a window.
//
//   zestwick-cli COMMAND [JSON-ARGS]
//
// Success prints the compact JSON result on standard output and exits 0; a
// failure prints its text on standard error and exits 1; a usage error exits 2.
// Events the command sends are printed on standard error as
// "event NAME PAYLOAD-JSON" lines.
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>

#include "app/commands.hpp"
#include "common/json.hpp"
#include "sync/auth/credentials.hpp"
#include "sync/state.hpp"

namespace {

constexpr const char* kUsage =
    "usage: zestwick-cli COMMAND [JSON-ARGS]\n"
    "Runs one companion command and prints its JSON result.\n"
    "Example: zestwick-cli set_prefs '{\"fields\":{\"paused\":true}}'\n";

class StderrEvents final : public zw::EventSink {
 public:
  void emit(std::string_view name, const zw::Json& payload) override {
    std::lock_guard lock(mutex_);
    std::cerr << "event " << name << ' ' << zw::to_json_text(payload) << '\n' << std::flush;
  }

 private:
  std::mutex mutex_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << kUsage;
    return 2;
  }
  std::string name = argv[1];
  if (name == "-h" || name == "--help") {
    std::cout << kUsage;
    return 0;
  }
  zw::Json args = zw::Json::object();
  if (argc == 3) {
    auto parsed = zw::parse_json(argv[2]);
    if (!parsed) {
      std::cerr << "zestwick-cli: JSON-ARGS is not valid JSON: " << parsed.error() << '\n' << kUsage;
      return 2;
    }
    args = std::move(*parsed);
  }
  zw::CompanionState state(zw::load_tokens());
  StderrEvents events;
  zw::AppContext ctx{state, events, nullptr};
  auto result = zw::run_command(ctx, name, args);
  if (!result) {
    std::cerr << result.error() << '\n';
    return 1;
  }
  std::cout << zw::to_json_text(*result) << '\n' << std::flush;
  return 0;
}
