#pragma once
// One desktop program per user and config folder. The first launch owns a name
// on the session bus made from its config folder; a later launch with the same
// folder asks that program to bring its window forward and then ends. Programs
// with different config folders run side by side on one bus. The bus releases
// the name when its owner ends, however it ends, so a killed program never
// blocks the next launch.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/result.hpp"

typedef struct _GDBusConnection GDBusConnection;

namespace zw::gtk {

class SingleInstance {
 public:
  // Answers whether the window was brought forward; false while the program is
  // ending, so that the later launch waits and then starts on its own.
  using PresentHandler = std::function<bool(const std::string& activation_token)>;

  // Claims the program's name for `config_dir`, or, when another program owns
  // it, asks that one to present its window (passing `activation_token`, the
  // desktop's startup id, possibly empty) and answers an instance that
  // handed_over(). Without a session bus or a config folder nothing is
  // enforced and this process is the program. Fails when the running program
  // neither answers nor ends within `limit`.
  static Result<std::unique_ptr<SingleInstance>> claim(const std::optional<std::filesystem::path>& config_dir,
                                                       const std::string& activation_token,
                                                       std::chrono::seconds limit);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // True when the program already running took over: this process should end with 0.
  bool handed_over() const { return handed_over_; }

  // Called on the main thread when a later launch asks for the window.
  void on_present(PresentHandler handler) { on_present_ = std::move(handler); }

  // The bus name for a config folder (its resolved path, hashed).
  static std::string bus_name_for(const std::filesystem::path& config_dir);

 private:
  SingleInstance() = default;
  bool export_object();
  bool present(const std::string& activation_token);

  GDBusConnection* bus_ = nullptr;
  unsigned registration_ = 0;
  bool handed_over_ = false;
  PresentHandler on_present_;
};

}  // namespace zw::gtk
