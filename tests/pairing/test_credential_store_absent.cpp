// Signed out because the Secret Service cannot be reached: the reason reaches
// pair_status, sync_now and watch instead of a bare "not paired". The store is
// really absent: a D-Bus session bus of the test's own that can start no
// service (so no keyring daemon), or no session bus at all.
#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/commands.hpp"
#include "common/json.hpp"
#include "support/helpers.hpp"
#include "sync/auth/credentials.hpp"
#include "sync/auth/sign_in.hpp"
#include "sync/state.hpp"

using zw::Json;

namespace {

// Shows that one reason text travels from the failed credential store to the user. The first test
// runs the command-line program against two D-Bus addresses that offer no Secret Service, takes
// the reason from the JSON of pair_status and then expects that same text from sync_now and watch,
// so pair_status has to run first. The second test needs no bus: it sets the failure on a
// CompanionState and calls the commands in process. BusWithoutServices owns the daemon process
// behind the first address.
constexpr std::string_view kUnavailable = "credential store unavailable: ";

// A D-Bus session bus whose configuration names no service folder, so no
// Secret Service can be started on it.
class BusWithoutServices {
 public:
  // The bus puts its socket into dir, so the folder has to outlive this object. The address is
  // chosen by the daemon and is learned from its standard output.
  explicit BusWithoutServices(const zwtest::TempDir& dir) {
    const auto config = dir / "bus.conf";
    zwtest::write_file(config,
                       "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                       " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                       "<busconfig><type>session</type><listen>unix:dir=" + dir.path().string() +
                           "</listen><auth>EXTERNAL</auth><policy context=\"default\"><allow user=\"*\"/>"
                           "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                           "<allow own=\"*\"/></policy></busconfig>\n");
    int out[2];
    // Close-on-exec keeps both pipe ends out of the daemon; the copy that dup2 makes on descriptor
    // 1 does not inherit the flag and stays open.
    if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    pid_ = ::fork();
    // Child side. execlp returns only on failure, and _exit then ends the child without running
    // the test program's exit handlers; the pipe closes and the parent reads end of file.
    if (pid_ == 0) {
      ::dup2(out[1], 1);
      ::execlp("dbus-daemon", "dbus-daemon", "--nofork", "--print-address=1",
               ("--config-file=" + config.string()).c_str(), nullptr);
      ::_exit(127);
    }
    ::close(out[1]);
    char buf[512];
    pollfd pfd{out[0], POLLIN, 0};
    // The address may arrive in pieces, so reading goes on until its line is complete. Each poll
    // waits up to 10 s, and a read of 0 means that the daemon closed its output.
    while (address_.find('\n') == std::string::npos && ::poll(&pfd, 1, 10'000) > 0) {
      ssize_t n = ::read(out[0], buf, sizeof buf);
      if (n <= 0) break;
      address_.append(buf, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    if (address_.find('\n') == std::string::npos) throw std::runtime_error("dbus-daemon did not start");
    address_.resize(address_.find('\n'));
  }
  // Waiting after the signal reaps the child and makes sure the daemon is gone before the
  // temporary folder, which was created earlier, is destroyed.
  ~BusWithoutServices() {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  const std::string& address() const { return address_; }

 private:
  pid_t pid_ = -1;
  std::string address_;
};

struct NoEvents final : zw::EventSink {
  void emit(std::string_view, const Json&) override {}
};

}  // namespace

TEST(CredentialStoreAbsent, EveryCommandSaysWhy) {
  zwtest::TempDir dir;
  BusWithoutServices bus(dir);
  struct Case {
    const char* what;
    std::string bus_address;
  } cases[] = {
      {"a session bus without a keyring daemon", bus.address()},
      {"no session bus", "unix:path=" + (dir / "no-bus-here").string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::map<std::string, std::optional<std::string>> env = {
        {"DBUS_SESSION_BUS_ADDRESS", c.bus_address}, {"APPDATA", dir.path().string()},
        {"HOME", (dir / "home").string()}, {"WINEPREFIX", std::nullopt}, {"DISPLAY", std::nullopt}};
    auto cli = [&](const std::string& command) { return zwtest::run_process({zwtest::cli_path(), command}, env); };

    auto status = cli("pair_status");
    ASSERT_EQ(status.exit_code, 0) << status.err;
    Json answer = Json::parse(status.out);
    EXPECT_EQ(answer["paired"], false);
    EXPECT_EQ(answer["user"], nullptr);
    ASSERT_TRUE(answer["credentialStoreError"].is_string()) << status.out;
    const std::string reason = answer["credentialStoreError"];
    EXPECT_TRUE(reason.starts_with(kUnavailable)) << reason;
    // Some detail has to follow the prefix; the prefix alone would not say why.
    EXPECT_GT(reason.size(), kUnavailable.size());

    for (const char* command : {"sync_now", "watch"}) {
      auto r = cli(command);
      EXPECT_EQ(r.exit_code, 1) << command;
      // Picks the last line of standard error. The search starts at size - 2 to skip the closing
      // line break: in "a\nb\n" it finds index 1 and leaves "b\n". With a single line rfind gives
      // npos, and npos + 1 wraps to 0, so the whole text is compared.
      EXPECT_EQ(r.err.substr(r.err.rfind('\n', r.err.size() - 2) + 1), reason + "\n") << command << ": " << r.err;
    }
  }
}

TEST(CredentialStoreAbsent, TheReasonReachesPairStatusAndSyncNow) {
  zwtest::TempDir dir;
  zwtest::EnvScope appdata("APPDATA", dir.path().string());
  zw::CompanionState state;
  state.set_credential_store_failure("credential store unavailable: no bus");
  EXPECT_EQ(zw::to_json_text(zw::pair_status(state)),
            R"({"credentialStoreError":"credential store unavailable: no bus","paired":false,"user":null})");
  NoEvents events;
  zw::AppContext ctx{state, events, nullptr};
  auto synced = zw::run_command(ctx, "sync_now", Json::object());
  ASSERT_FALSE(synced);
  EXPECT_EQ(synced.error(), "credential store unavailable: no bus");

  zw::CompanionState fresh;
  // Without a failure the credentialStoreError key is left out altogether, not set to null as user
  // is.
  EXPECT_EQ(zw::to_json_text(zw::pair_status(fresh)), R"({"paired":false,"user":null})");
}
