#pragma once
// The preferences store: config.json in the program's folder, read once and
// kept in memory behind one lock that is also held across every write. The
// window, zestwick-cli and its watch mode share the file: a write takes an
// advisory lock on config.json.lock beside it and, when another process has
// replaced the file since this one read or wrote it, merges into that file.
#include <string_view>

#include "common/json.hpp"
#include "common/result.hpp"

namespace zw {

// A copy of the current preferences object (loaded on first use). Never fails.
Json prefs_snapshot();

// The boolean under `key`, or `fallback` when absent or not a boolean.
bool pref_bool(std::string_view key, bool fallback);

// Merges `fields` into the preferences (null removes a key, any other value
// replaces it whole; a non-object merges nothing), writes the file and answers
// the merged object. The merge starts from the file on disk when another
// process changed it (and it reads as preferences), else from the cache. A
// failure leaves both the cache and the file unchanged.
Result<Json> set_prefs(const Json& fields);

// Forgets the cached object so the next operation loads the file again.
// Only for tests that change APPDATA within one process.
void prefs_reset_for_tests();

}  // namespace zw
