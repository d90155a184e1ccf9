#pragma once
// The command surface: the page's named commands with their arguments, run by
// name and answered with one JSON value or one failure text.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/json.hpp"
#include "common/result.hpp"

namespace zw {

class CompanionState;
class SyncNotifier;

// Where events to the page go. May be called from any thread.
class EventSink {
 public:
  virtual ~EventSink() = default;
  // `payload` is null for events without one.
  virtual void emit(std::string_view name, const Json& payload) = 0;
};

// The tray as the commands see it; absent without a window.
class TrayControl {
 public:
  virtual ~TrayControl() = default;
  virtual void set_update_available(const std::optional<std::string>& version) = 0;
};

// What every command can reach.
struct AppContext {
  CompanionState& state;
  EventSink& events;
  TrayControl* tray = nullptr;
  SyncNotifier* notifier = nullptr;  // desktop notifications after sync runs; none: no notifications
};

enum class CommandKind {
  immediate,   // runs to its end on the thread that received it
  background,  // the shell hands it to its worker pool
};

// The kind of a known command, or none for a name the dispatcher does not handle.
std::optional<CommandKind> command_kind(std::string_view name);

// The names of every command, in the dispatcher's order.
std::vector<std::string_view> command_names();

// Runs the command `name` to its end on the calling thread. Unknown names fail
// with "unknown command: " and the name; missing or mistyped arguments fail
// with an argument error and the command does not run.
Result<Json> run_command(AppContext& ctx, std::string_view name, const Json& args);

}  // namespace zw
