/*
 * Maps command names to handlers and answers with a JSON value or with its compact text. Both ways
 * of running a command search one static table, wrap the arguments in CommandArgs and shorten
 * failure texts on the way out. The kind in a row is only information for the caller:
 * run_command() runs the handler on the calling thread whatever the kind, so moving background
 * commands elsewhere is up to whoever calls it.
 */
#include "app/commands.hpp"
#include "app/command_json.hpp"

#include <functional>
#include <vector>

#include "app/addon_commands.hpp"
#include "app/autostart.hpp"
#include "app/client_commands.hpp"
#include "app/command_args.hpp"
#include "app/prefs.hpp"
#include "app/status.hpp"
#include "app/tray.hpp"
#include "common/clip_text.hpp"
#include "sync/auth/sign_in.hpp"
#include "sync/run.hpp"
#include "wow/saved_variables.hpp"

namespace zw {
namespace {

using Handler = std::function<Result<Json>(AppContext&, const CommandArgs&)>;
using TextHandler = std::function<Result<std::string>(AppContext&, const CommandArgs&)>;

// A row of the table. `run` must be set in each one, since run_command() calls it without a test.
struct Command {
  std::string_view name;
  CommandKind kind;
  Handler run;
  TextHandler run_text = nullptr;  // answers with the JSON text itself, where a command can
};

Result<std::string> read_profiles_command(AppContext&, const CommandArgs& args) {
  // A missing or non-text svPath passes through and_then as a failure, and read_profiles_json is
  // not called.
  return args.text("svPath").and_then(read_profiles_json);
}

const std::vector<Command>& commands() {
  using enum CommandKind;
  // Built on first use and constant from then on, so the pointers from find_command() stay valid
  // and lookups need no lock.
  static const std::vector<Command> table = {
      {"get_status", immediate, [](AppContext& ctx, const CommandArgs&) -> Result<Json> { return get_status(ctx); }},
      {"set_prefs", immediate,
       [](AppContext&, const CommandArgs& args) -> Result<Json> {
         // Only an absent key fails here; a null or any other value goes on to set_prefs().
         auto fields = args.required("fields");
         if (!fields) return fail(fields.error());
         return set_prefs(*fields);
       }},
      {"set_autostart", immediate, [](AppContext&, const CommandArgs& args) { return set_autostart_command(args); }},
      {"set_update_available", immediate, set_update_available_command},
      {"detect_installs", immediate, detect_installs_command},
      {"add_custom_root", immediate, add_custom_root_command},
      {"install_addon", immediate, install_addon_command},
      {"update_addons", immediate, update_addons_command},
      {"read_profiles", immediate,
       [](AppContext& ctx, const CommandArgs& args) -> Result<Json> {
         // Parses the text back for callers that want a value; run_command_json() uses the row's
         // text handler and skips this step.
         return read_profiles_command(ctx, args).transform([](const std::string& text) { return Json::parse(text); });
       },
       read_profiles_command},
      {"pair", background,
       [](AppContext& ctx, const CommandArgs&) -> Result<Json> {
         // The page (or the command line) shows the address while the sign-in waits.
         return pair(ctx.state, [&events = ctx.events](const Json& notice) { events.emit("sign-in-url", notice); });
       }},
      {"cancel_pair", immediate,
       [](AppContext& ctx, const CommandArgs&) -> Result<Json> {
         // Immediate while pair is background, so the command channel can take the cancel on the
         // main thread while the sign-in still waits on the pool.
         cancel_sign_in(ctx.state);
         return Json(nullptr);
       }},
      {"pair_status", immediate,
       [](AppContext& ctx, const CommandArgs&) -> Result<Json> { return pair_status(ctx.state); }},
      {"logout", background,
       [](AppContext& ctx, const CommandArgs&) -> Result<Json> { logout(ctx.state); return Json(nullptr); }},
      {"sync_now", background, [](AppContext& ctx, const CommandArgs&) -> Result<Json> { return run_sync(ctx, SyncTrigger::window); }},
  };
  return table;
}

const Command* find_command(std::string_view name) {
  // A linear search for the exact name, case included. The names in the table are distinct, so the
  // first hit is the only one.
  for (const Command& c : commands()) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

}  // namespace

std::optional<CommandKind> command_kind(std::string_view name) {
  const Command* c = find_command(name);
  // An empty answer means the name is unknown; the command channel uses it to move on to its next
  // table.
  return c ? std::optional(c->kind) : std::nullopt;
}

// The names come in table order, as views of string literals, so the caller may keep them.
std::vector<std::string_view> command_names() {
  std::vector<std::string_view> names;
  for (const Command& c : commands()) names.push_back(c.name);
  return names;
}

Result<Json> run_command(AppContext& ctx, std::string_view name, const Json& args) {
  const Command* c = find_command(name);
  // The name comes from the caller and can have any length, so this text is clipped too.
  if (!c) return fail(clip_text("unknown command: " + std::string(name)));
  // Failure texts leave the program here (page, command line): a few hundred bytes at most.
  auto result = c->run(ctx, CommandArgs(name, args));
  if (!result) return fail(clip_text(std::move(result.error())));
  return result;
}

Result<std::string> run_command_json(AppContext& ctx, std::string_view name, const Json& args) {
  const Command* c = find_command(name);
  // Unknown names and commands without a text handler both go through run_command(), which gives
  // them the same failure texts and clipping. transform() turns only a successful value into text.
  if (!c || !c->run_text) return run_command(ctx, name, args).transform(to_json_text);
  auto result = c->run_text(ctx, CommandArgs(name, args));
  if (!result) return fail(clip_text(std::move(result.error())));
  return result;
}

}  // namespace zw
