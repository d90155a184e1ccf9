/*
 * Carries a page message through parsing, the built-in commands and the command tables to its
 * answer. Each path ends in finish(), which traces the outcome and calls the page back. Background
 * work goes to the pool and returns through the main queue; its steps hold a pointer to the
 * channel, which therefore has to outlive them. The tables have no lock, so add_commands() belongs
 * on the thread that calls handle().
 */
#include "app/command_channel.hpp"

#include <exception>
#include <memory>

#include "app/main_queue.hpp"
#include "app/worker_pool.hpp"
#include "common/app_version.hpp"

namespace zw {
namespace {

// Commands the shell answers itself, beside the dispatcher's: what the page
// asks of the program rather than of the companion's data.
std::optional<Json> shell_command(std::string_view name) {
  if (name == "app_version") return Json(std::string(app_version()));
  return std::nullopt;
}

// Runs a command; an exception that escapes it becomes a failure text, so a
// faulty command never ends the program.
Result<Json> run_guarded(const CommandChannel::Dispatch& dispatch, const PageCall& call) {
  try {
    return dispatch(call.command, call.args);
  } catch (const std::exception& e) {
    return fail("command " + call.command + " failed: " + e.what());
  } catch (...) {
    return fail("command " + call.command + " failed");
  }
}

}  // namespace

Result<PageCall> parse_page_call(const Json& message) {
  if (!message.is_object()) return fail("malformed command message: not an object");
  auto command = message.find("command");
  if (command == message.end() || !command->is_string()) {
    return fail("malformed command message: \"command\" must be a string");
  }
  PageCall call{command->get<std::string>(), Json::object()};
  // {"command":"pair","args":null} keeps the empty object set above, while an array or a text as
  // args is refused.
  if (auto args = message.find("args"); args != message.end() && !args->is_null()) {
    if (!args->is_object()) return fail("malformed command message: \"args\" must be an object");
    call.args = *args;
  }
  return call;
}

Json answer_envelope(const Result<Json>& answer) {
  Json envelope = Json::object();
  envelope["ok"] = answer.has_value();
  if (answer) {
    envelope["value"] = *answer;
  } else {
    envelope["error"] = answer.error();
  }
  return envelope;
}

std::string page_event_script(std::string_view name, const Json& payload) {
  // The && makes the script do nothing while the page has not defined its handler. Writing the
  // name as JSON text quotes and escapes it.
  return "window.__zestwickEvent&&window.__zestwickEvent(" + to_json_text(Json(std::string(name))) + "," +
         to_json_text(payload) + ");";
}

CommandChannel::CommandChannel(AppContext& ctx, WorkerPool& pool, MainQueue& main)
    : CommandChannel([&ctx](std::string_view name, const Json& args) { return run_command(ctx, name, args); },
                     command_kind, pool, main) {}

CommandChannel::CommandChannel(Dispatch dispatch, KindOf kind_of, WorkerPool& pool, MainQueue& main)
    : tables_{{std::move(dispatch), std::move(kind_of)}}, pool_(pool), main_(main) {}

void CommandChannel::add_commands(Dispatch dispatch, KindOf kind_of) {
  // Inserting at the front means the table added last is asked first and wins when two hold the
  // same name.
  tables_.insert(tables_.begin(), Table{std::move(dispatch), std::move(kind_of)});
}

void CommandChannel::handle(const Json& message, Answer answer) {
  auto call = parse_page_call(message);
  // No command name could be read, so the trace shows "?" in its place.
  if (!call) return finish("?", fail(call.error()), answer);
  // Tested before the tables, so no added table can replace a built-in command.
  if (auto value = shell_command(call->command)) return finish(call->command, *value, answer);

  const Table* table = nullptr;
  std::optional<CommandKind> kind;
  for (const Table& t : tables_) {
    // The assignment is intended: the first table that knows the name supplies both the kind and
    // the dispatch function.
    if ((kind = t.kind_of(call->command))) {
      table = &t;
      break;
    }
  }
  if (!kind) return finish(call->command, fail("unknown command: " + call->command), answer);
  if (*kind == CommandKind::immediate) return finish(call->command, run_guarded(table->dispatch, *call), answer);

  // Shared because both later steps need the call: the worker runs it, and the main thread then
  // names it in the trace.
  auto shared = std::make_shared<PageCall>(std::move(*call));
  // The dispatch function is copied into the job, so a later add_commands() that moves the tables
  // in memory does not affect it.
  pool_.submit([this, dispatch = table->dispatch, shared, answer = std::move(answer)]() mutable {
    auto result = std::make_shared<Result<Json>>(run_guarded(dispatch, *shared));
    main_.post([this, shared, result, answer = std::move(answer)] { finish(shared->command, *result, answer); });
  });
}

void CommandChannel::finish(const std::string& command, const Result<Json>& result, const Answer& answer) const {
  if (trace_) trace_("command " + command + (result ? " ok" : " failed: " + result.error()));
  answer(result);
}

}  // namespace zw
