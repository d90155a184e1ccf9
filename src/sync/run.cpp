#include "sync/run.hpp"

#include <mutex>
#include <optional>
#include <set>
#include <vector>

#include "app/folder_locks.hpp"
#include "app/prefs.hpp"
#include "app/sync_notifier.hpp"
#include "common/clip_text.hpp"
#include "common/time.hpp"
#include "sync/auth/refresh.hpp"
#include "sync/collect.hpp"
#include "sync/maps/sync_maps.hpp"
#include "sync/payload.hpp"
#include "sync/push.hpp"
#include "sync/state.hpp"
#include "sync/upload.hpp"
#include "sync/write.hpp"
#include "wow/detect.hpp"

namespace zw {
namespace {

constexpr std::string_view kAlreadyRunning = "a sync is already running";

// The maps table of each client, in the order of `clients`.
std::vector<Json> maps_for_clients(const std::vector<Json>& items, const std::vector<ClientInstall>& clients,
                                   const Tokens& tokens) {
  std::vector<fs::path> folders;
  for (const ClientInstall& client : clients) folders.push_back(data_addon_dir(client));
  return sync_maps(items, folders, tokens.access_token);
}

Json summary_json(const UploadResponse& upload, const FetchedItems& fetched, const Inbox& inbox,
                  const std::optional<std::string>& addon_version, bool verified, const std::string& message) {
  const std::size_t inbox_items = inbox.items.size();
  Json summary = Json::object();
  summary["characters"] = upload.characters;
  summary["roster"] = upload.roster;
  summary["acks"] = upload.acks;
  summary["assignments"] = inbox_items;
  summary["assignmentItems"] = fetched.assignments;
  summary["lootItems"] = fetched.loot;
  summary["catalogItems"] = fetched.catalog;
  summary["inboxItems"] = inbox_items;
  summary["leftOutItems"] = inbox.left_out;
  summary["addonVersion"] = addon_version ? Json(*addon_version) : Json(nullptr);
  summary["wroteInbox"] = verified;
  summary["message"] = message;
  return summary;
}

Json sync_result(const Result<Json>& run, Timestamp at) {
  Json result = Json::object();
  result["ok"] = run.has_value();
  if (run) {
    result["message"] = (*run)["message"];
    result["characters"] = (*run)["characters"];
    result["assignments"] = (*run)["inboxItems"];
    result["inboxItems"] = (*run)["inboxItems"];
  } else {
    result["error"] = clip_text(run.error());
  }
  result["at"] = format_rfc3339(at);
  return result;
}

// A successful run: its summary, and the assignment items it wrote into
// data.lua when the data file was read back.
struct FinishedRun {
  Json summary;
  std::optional<std::vector<Json>> delivered_assignments;
};

// The inbox items that came from the assignments list (the first
// `fetched.assignments` of the fetched items).
std::vector<Json> inbox_assignments(const FetchedItems& fetched, const Inbox& inbox) {
  std::set<std::string> ids;
  for (std::size_t i = 0; i < fetched.assignments && i < fetched.items.size(); ++i) {
    const Json& item = fetched.items[i];
    if (!item.is_object()) continue;
    auto id = item.find("id");
    if (id != item.end() && id->is_string()) ids.insert(id->get<std::string>());
  }
  std::vector<Json> out;
  for (const Json& item : inbox.items) {
    auto id = item.find("id");
    if (id != item.end() && id->is_string() && ids.contains(id->get<std::string>())) out.push_back(item);
  }
  return out;
}

Result<FinishedRun> perform_run(CompanionState& state, bool force_upload) {
  std::unique_lock running(state.sync_lock(), std::try_to_lock);
  if (!running.owns_lock()) return fail(std::string(kAlreadyRunning));
  // Other programs with the same config folder write the same data.lua: one
  // run at a time among them too.
  auto folder_sync = try_lock_folder_sync();
  if (!folder_sync) return fail("sync lock failed: " + folder_sync.error());
  if (!*folder_sync) return fail(std::string(kAlreadyRunning));

  const std::optional<Tokens> copied = state.tokens();
  // Signed out because the store could not be read: say so rather than "not paired".
  if (!copied) return fail(state.credential_store_failure().value_or("not paired"));

  const std::vector<ClientInstall> clients = select_sync_clients(detect_installs());
  auto collected = collect_captures(clients);
  if (!collected) return fail(collected.error());

  // A refreshed record is kept (stored and in the slot) as soon as the service
  // replaced the old refresh token, unless a sign-out came first.
  auto fresh = ensure_fresh_tokens(state, *copied);
  if (!fresh) return fail(fresh.error());

  // The body's pieces point into the profiles as read: they are kept until
  // the upload is done, and then only what the run needs later.
  const SyncPayloadPieces payload = sync_payload_pieces(*collected);
  const std::set<std::string> acks = collected->acks;
  const std::optional<std::string> addon_version = collected->addon_version;
  auto uploaded = upload_payload(state, *fresh, payload, force_upload);
  *collected = {};
  if (!uploaded) return fail(uploaded.error());

  auto fetched = fetch_lists(uploaded->tokens);
  if (!fetched) return fail(fetched.error());
  const Inbox inbox = build_inbox(fetched->items, acks);

  const std::vector<Json> maps = maps_for_clients(fetched->items, clients, uploaded->tokens);
  for (std::size_t i = 0; i < clients.size(); ++i) {
    auto written = write_data_file(clients[i], inbox.items, maps[i]);
    if (!written) return fail(written.error());
  }
  const bool verified = verify_data_files(clients);
  const std::string message = sync_message(inbox.items.size(), verified, inbox.left_out);
  record_pending_inbox(inbox.items.size(), verified);
  FinishedRun finished{summary_json(uploaded->response, *fetched, inbox, addon_version, verified, message), {}};
  if (verified) finished.delivered_assignments = inbox_assignments(*fetched, inbox);
  return finished;
}

}  // namespace

Result<Json> perform_sync(CompanionState& state, bool force_upload) {
  return perform_run(state, force_upload).transform([](FinishedRun&& run) { return std::move(run.summary); });
}

Result<Json> run_sync(AppContext& ctx, SyncTrigger trigger) {
  ctx.events.emit("sync-started", nullptr);
  Result<FinishedRun> finished = perform_run(ctx.state, trigger != SyncTrigger::scheduler);
  if (!finished && finished.error() == kAlreadyRunning) return fail(finished.error());
  std::optional<std::vector<Json>> delivered;
  Result<Json> run = std::move(finished).transform([&delivered](FinishedRun&& r) {
    delivered = std::move(r.delivered_assignments);
    return std::move(r.summary);
  });
  Json result = sync_result(run, now_utc());
  (void)set_prefs(Json{{"lastSync", result}});
  // The notification goes out before the window hears the outcome, so whoever
  // sees "sync-state" sees a run that is done in every respect.
  if (ctx.notifier) ctx.notifier->after_sync(trigger, run, delivered ? &*delivered : nullptr);
  ctx.events.emit("sync-state", result);
  return run;
}

Result<Json> run_sync(AppContext& ctx, bool force_upload) {
  return run_sync(ctx, force_upload ? SyncTrigger::window : SyncTrigger::scheduler);
}

}  // namespace zw
