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
    std::cerr << "event " << name << ' ' << zw::to_json_text(payload) << '\n' << std::flush;
  }

 private:
  std::mutex mutex_;
};

}  // namespace zwcli
