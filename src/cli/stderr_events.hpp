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
      // Always shown: a browser that started may still show nothing.
      if (payload.contains("reason")) {
        std::cerr << payload.value("reason", std::string()) << "\nOpen this address in a browser to sign in:\n";
      } else {
        std::cerr << "Waiting for the sign-in in your browser. If it did not open, open this address:\n";
      }
      std::cerr << payload.value("url", std::string()) << '\n';
    }
    std::cerr << std::flush;
  }

 private:
  std::mutex mutex_;
};

}  // namespace zwcli
