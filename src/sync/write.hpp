#pragma once
// The data addon writer: data.lua of ZestwickData in every client that
// receives synced data, its read-back check, and the run's closing message.
#include <cstdint>
#include <string>
#include <vector>

#include "common/json.hpp"
#include "common/paths.hpp"
#include "common/result.hpp"
#include "wow/detect.hpp"

namespace zw {

// <client folder>/Interface/AddOns/ZestwickData
fs::path data_addon_dir(const ClientInstall& client);

// "ZestwickData = " + the Lua literal of {items, maps, receivedAt} + "\n".
// When the items hold more constants than Lua 5.1 allows one function, the
// literal has an empty items table and functions of their own follow, each
// adding a share of the items: the game then loads every item.
std::string data_file_text(const std::vector<Json>& inbox, const Json& maps, std::int64_t received_at);

// Writes data.lua through a temporary file renamed over it, so the game never
// loads a half-written file. Fails with "mkdir failed: " or "write failed: "
// and the system's description.
Status write_data_file(const ClientInstall& client, const std::vector<Json>& inbox, const Json& maps);

// True when the client's data.lua reads back as UTF-8 text beginning with
// "ZestwickData = " and holding "items = ".
bool verify_data_file(const ClientInstall& client);

// True when at least one of the clients verifies (checked in order).
bool verify_data_files(const std::vector<ClientInstall>& clients);

// The message of a successful run with `inbox_items` updates, naming the
// updates left out because the game could not load them.
std::string sync_message(std::size_t inbox_items, bool verified, std::size_t left_out = 0);

// Merges pendingInbox (true when updates could not be verified) and removes
// lastWriteVerified and pendingItems. A failure to save is ignored.
void record_pending_inbox(std::size_t inbox_items, bool verified);

}  // namespace zw
