#pragma once
// The shell's side of the page's command channel. The page sends one message
// per call, {"command": name, "args": {...}}; the channel answers it exactly
// once with a value or a failure text. Immediate commands run on the main
// thread before the next message is taken; background commands run on the
// worker pool and their answers are handed back to the main thread.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/commands.hpp"
#include "common/json.hpp"
#include "common/result.hpp"

namespace zw {

class MainQueue;
class WorkerPool;

// One call from the page.
struct PageCall {
  std::string command;
  Json args;  // always an object
};

// Reads a message from the page. `args` may be missing or null (no arguments)
// and must otherwise be an object.
Result<PageCall> parse_page_call(const Json& message);

// The answer as the page's side of the channel reads it:
// {"ok":true,"value":...} or {"ok":false,"error":"..."}.
Json answer_envelope(const Result<Json>& answer);

// The script that hands one event to the page's listeners.
std::string page_event_script(std::string_view name, const Json& payload);

class CommandChannel {
 public:
  using Answer = std::function<void(const Result<Json>&)>;
  using Dispatch = std::function<Result<Json>(std::string_view name, const Json& args)>;
  using KindOf = std::function<std::optional<CommandKind>(std::string_view name)>;

  // The page's commands, run by the dispatcher with `ctx`.
  CommandChannel(AppContext& ctx, WorkerPool& pool, MainQueue& main);
  // Any command table; tests use this to put slow commands on the pool.
  CommandChannel(Dispatch dispatch, KindOf kind_of, WorkerPool& pool, MainQueue& main);

  // Called on the main thread with a message from the page. `answer` is called
  // exactly once, on the main thread: at once for immediate commands and
  // failures, later for background commands.
  void handle(const Json& message, Answer answer);

  // Adds commands answered before the dispatcher's (the shell's own, such as
  // the update component's); `kind_of` says which names the table holds.
  void add_commands(Dispatch dispatch, KindOf kind_of);

  // Receives one line per answered call (name and outcome, never the value).
  void set_trace(std::function<void(const std::string&)> trace) { trace_ = std::move(trace); }

 private:
  void finish(const std::string& command, const Result<Json>& result, const Answer& answer) const;

  struct Table {
    Dispatch dispatch;
    KindOf kind_of;
  };
  std::vector<Table> tables_;  // the added tables first, the dispatcher's last
  WorkerPool& pool_;
  MainQueue& main_;
  std::function<void(const std::string&)> trace_;
};

}  // namespace zw
