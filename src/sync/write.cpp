/*
 * Renders the inbox and the maps as Lua source, saves it in a client's addon folder and reads it
 * back. The text is one constructor or a split form, chosen by counting constants before anything
 * is written. The writer and the check share kDataPrefix, so a change to it reaches both. Whether
 * a file verified then decides the closing message and the pendingInbox preference.
 */
#include "sync/write.hpp"

#include <fstream>
#include <sstream>
#include <system_error>

#include "app/prefs.hpp"
#include "common/text.hpp"
#include "common/time.hpp"
#include "sync/lua_literal.hpp"

namespace zw {
namespace {

constexpr std::string_view kDataPrefix = "ZestwickData = ";

fs::path data_file_path(const ClientInstall& client) { return data_addon_dir(client) / "data.lua"; }

}  // namespace

fs::path data_addon_dir(const ClientInstall& client) {
  return client.path / "Interface" / "AddOns" / "ZestwickData";
}

namespace {

// The constants of the data table beside its items: its three keys, the
// variable's name, the time, and true/false/nil.
constexpr std::size_t kFrameConstants = 8;

// True when the data table fits one constructor in one function.
bool fits_one_function(const std::vector<Json>& inbox, const Json& maps) {
  // Pointers spare a copy of the items; they stay valid because inbox and maps outlive this
  // vector.
  std::vector<const Json*> values;
  values.reserve(inbox.size() + 1);
  for (const Json& item : inbox) values.push_back(&item);
  values.push_back(&maps);
  return lua51_distinct_constants(values) + kFrameConstants <= kLua51MaxConstants;
}

void append_items_constructor(std::string& text, const std::vector<Json>& inbox) {
  if (inbox.empty()) {
    text += "{}";
    return;
  }
  text += '{';
  for (std::size_t i = 0; i < inbox.size(); ++i) {
    if (i > 0) text += ',';
    text += to_lua_literal(inbox[i]);
  }
  text += '}';
}

// The items added to the table by functions of their own, each within the
// constants Lua 5.1 allows one function: every item brings its index too.
void append_items_in_parts(std::string& text, const std::vector<Json>& inbox) {
  // Starting at the limit makes the first item open a part, since its index alone counts as one
  // use.
  std::size_t constants = kLua51MaxConstants;  // no part open yet
  for (std::size_t i = 0; i < inbox.size(); ++i) {
    std::size_t uses = lua51_constant_uses(inbox[i]) + 1;
    // An item that would pass the limit closes the running part and opens the next. With a limit
    // of 10, items using 4, 5 and 3 give a first part of 9 and a second that starts at 3.
    if (constants + uses > kLua51MaxConstants) {
      if (i > 0) text += "end part(ZestwickData.items) end\n";
      // The do block ends the scope of this local, so many parts do not add up towards Lua's limit
      // of 200 local variables in one function.
      text += "do local function part(t)\n";
      constants = 0;
    }
    constants += uses;
    // The index runs over the whole inbox, not within the part, and Lua lists start at 1: inbox[0]
    // becomes t[1].
    text += "t[" + std::to_string(i + 1) + "] = " + to_lua_literal(inbox[i]) + "\n";
  }
  // Closes and calls the last part. An empty inbox opened none, and a stray end would not parse.
  if (!inbox.empty()) text += "end part(ZestwickData.items) end\n";
}

}  // namespace

std::string data_file_text(const std::vector<Json>& inbox, const Json& maps, std::int64_t received_at) {
  // Built by hand rather than as one JSON object so the inbox is not copied.
  const bool one_function = fits_one_function(inbox, maps);
  std::string text(kDataPrefix);
  text += "{items = ";
  if (one_function) {
    append_items_constructor(text, inbox);
  } else {
    text += "{}";
  }
  text += ",maps = ";
  // A maps value that is not an object, null for instance, becomes an empty table, so this key
  // holds a table either way.
  text += maps.is_object() ? to_lua_literal(maps) : std::string("{}");
  text += ",receivedAt = ";
  text += std::to_string(received_at);
  text += "}\n";
  // The parts must follow the closed literal, because running them needs ZestwickData.items to
  // exist.
  if (!one_function) append_items_in_parts(text, inbox);
  return text;
}

Status write_data_file(const ClientInstall& client, const std::vector<Json>& inbox, const Json& maps) {
  const fs::path dir = data_addon_dir(client);
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return fail("mkdir failed: " + ec.message());
  const std::string text = data_file_text(inbox, maps, unix_seconds(now_utc()));
  // Kept in the same folder as data.lua, since a rename cannot cross file systems.
  const fs::path temp = dir / "data.lua.tmp";
  auto written = write_file_atomically(data_file_path(client), text, temp);
  if (!written) {
    // An error in this removal is dropped, so the caller hears why the write failed.
    fs::remove(temp, ec);
    return fail("write failed: " + written.error());
  }
  return {};
}

bool verify_data_file(const ClientInstall& client) {
  const fs::path path = data_file_path(client);
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) return false;
  const std::string text = std::move(buffer).str();
  // Both forms of the text pass, because the split one also begins with an items key, only with an
  // empty table.
  return is_valid_utf8(text) && text.starts_with(kDataPrefix) && text.find("items = ") != std::string::npos;
}

bool verify_data_files(const std::vector<ClientInstall>& clients) {
  for (const ClientInstall& client : clients) {
    if (verify_data_file(client)) return true;
  }
  return false;
}

namespace {

std::string delivered_message(std::size_t inbox_items, bool verified, bool any_left_out) {
  // With updates left out, the claim that everything is up to date is dropped: 0 items and 2 left
  // out give "Synced." followed by the sentence about the 2.
  if (inbox_items == 0) return any_left_out ? "Synced." : "Synced. Everything is up to date.";
  const std::string n = std::to_string(inbox_items);
  if (verified) return "Synced. " + n + " assignment update(s) written to the addon data file — /reload to apply.";
  return "Synced. " + n + " assignment update(s) waiting for a writable SavedVariables file.";
}

}  // namespace

std::string sync_message(std::size_t inbox_items, bool verified, std::size_t left_out) {
  std::string message = delivered_message(inbox_items, verified, left_out > 0);
  if (left_out > 0) {
    message += " " + std::to_string(left_out) + " update(s) left out: too large for the game to load.";
  }
  return message;
}

void record_pending_inbox(std::size_t inbox_items, bool verified) {
  Json fields = Json::object();
  // With 0 items nothing is waiting, so even an unverified write stores false.
  fields["pendingInbox"] = inbox_items > 0 && !verified;
  fields["lastWriteVerified"] = nullptr;
  fields["pendingItems"] = nullptr;
  (void)set_prefs(fields);
}

}  // namespace zw
