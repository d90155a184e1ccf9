#pragma once
// Bringing back what the web service has for the game: assignments, loot rules
// and the item catalog.
#include <string_view>
#include <vector>

#include "common/json.hpp"
#include "common/result.hpp"
#include "sync/inbox.hpp"
#include "sync/tokens.hpp"

namespace zw {

// GET `path` with the bearer token. A non-2xx answer is an empty list; a send
// failure or a 2xx body that is not JSON is the client's description. The
// items are the elements of the answer's `items` array (none without one).
Result<std::vector<Json>> fetch_items(std::string_view path, const Tokens& tokens);

// The three lists one after another. Only the assignments request can fail
// the run ("assignments request failed: "); a failing loot or catalog request
// gives an empty list.
Result<FetchedItems> fetch_lists(const Tokens& tokens);

}  // namespace zw
