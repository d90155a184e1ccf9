#pragma once
// Events of zestwick-cli: one "event NAME PAYLOAD-JSON" line each on standard error.
#include <iostream>
#include <mutex>
#include <string_view>

#include "app/commands.hpp"
#include "common/json.hpp"

namespace zwcli {

class StderrEvents final : public zw::EventSink {
 public:
  void emit(std::string_view name, const zw::Json& payload) override {
    std::lock_guard lock(mutex_);
    std::cerr << "event " << name << ' ' << zw::to_json_text(payload) << '\n';
    if (name == "sign-in-url" && payload.is_object()) {
      // The browser could not show the sign-in page: the player opens it by hand.
      std::cerr << payload.value("reason", std::string()) << "\nOpen this address in a browser to sign in:\n"
                << payload.value("url", std::string()) << '\n';
    }
    std::cerr << std::flush;
  }

 private:
  std::mutex mutex_;
};

}  // namespace zwcli
