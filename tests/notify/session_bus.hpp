#pragma once
// A D-Bus session bus of the test's own (dbus-daemon --session), made this
// process's session bus for as long as it lives, and the notification service
// stand-in on it.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/json.hpp"
#include "support/helpers.hpp"

namespace zwtest {

class PrivateSessionBus {
 public:
  PrivateSessionBus()
      : daemon_({"dbus-daemon", "--session", "--nofork", "--nosyslog", "--print-address=2"}),
        address_(read_address(daemon_)),
        env_("DBUS_SESSION_BUS_ADDRESS", address_) {}
  const std::string& address() const { return address_; }

 private:
  // The address line (it ends in the bus's guid), past any warnings before it.
  static std::string read_address(RunningProcess& daemon) {
    while (auto line = daemon.next_error_line()) {
      if (line->find(",guid=") != std::string::npos) return *line;
    }
    return "";
  }

  RunningProcess daemon_;
  std::string address_;
  EnvScope env_;
};

// notification-standin on the bus of DBUS_SESSION_BUS_ADDRESS; its record is
// complete for every call that has been answered.
class NotificationStandin {
 public:
  NotificationStandin(fs::path record, std::vector<std::string> flags = {})
      : record_(std::move(record)), process_(argv(record_, flags)) {
    ready_ = process_.next_error_line() == "ready";
  }
  bool ready() const { return ready_; }

  // Every Notify call received so far, in order; with a process id only
  // those that process sent.
  std::vector<zw::Json> calls(std::optional<int> from = std::nullopt) const {
    std::vector<zw::Json> out;
    if (!fs::exists(record_)) return out;
    std::istringstream in(read_file(record_));
    for (std::string line; std::getline(in, line);) {
      zw::Json call = zw::Json::parse(line);
      if (!from || call.value("pid", -1) == *from) out.push_back(std::move(call));
    }
    return out;
  }
  std::vector<std::string> bodies(std::optional<int> from = std::nullopt) const {
    std::vector<std::string> out;
    for (const zw::Json& call : calls(from)) out.push_back(call["body"].get<std::string>());
    return out;
  }

 private:
  static std::vector<std::string> argv(const fs::path& record, const std::vector<std::string>& flags) {
    std::vector<std::string> out{ZW_NOTIFICATION_STANDIN, "--record", record.string()};
    out.insert(out.end(), flags.begin(), flags.end());
    return out;
  }
  fs::path record_;
  RunningProcess process_;
  bool ready_ = false;
};

}  // namespace zwtest
