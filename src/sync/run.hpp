#pragma once
// One sync run, from trigger to outcome: collect, upload, bring back the lists,
// write the data addon, store lastSync and tell the window.
#include "app/commands.hpp"
#include "app/sync_trigger.hpp"
#include "common/json.hpp"
#include "common/result.hpp"

namespace zw {

// The sync entry every trigger calls. Emits "sync-started" first and, unless the
// run was refused with "a sync is already running", stores lastSync and emits
// "sync-state". Answers the run's SyncSummary as JSON, or its failure text.
// Only the scheduler's runs skip an unchanged upload. With a notifier in `ctx`
// the finished run is handed to it.
Result<Json> run_sync(AppContext& ctx, SyncTrigger trigger);

// The same with force_upload true as a run from the window, false as the scheduler's.
Result<Json> run_sync(AppContext& ctx, bool force_upload);

// The run's steps without the events and lastSync: refused at once with "a
// sync is already running" while another run holds the sync lock.
Result<Json> perform_sync(CompanionState& state, bool force_upload);

}  // namespace zw
