/*
 * Fetches the assignments, loot and catalog lists one after another and joins them in that order
 * into one vector, with a count for each. Only a failed assignments fetch fails the whole; a
 * failed loot or catalog fetch counts as empty.
 */
#include "sync/push.hpp"

#include <iterator>

#include "sync/api_client.hpp"

namespace zw {
namespace {

void append(FetchedItems& fetched, std::vector<Json> items, std::size_t& count) {
  // The counts mark the borders in the joined vector: with 5 assignments and 2 loot items, the
  // catalog starts at index 7.
  count = items.size();
  fetched.items.insert(fetched.items.end(), std::make_move_iterator(items.begin()),
                       std::make_move_iterator(items.end()));
}

}  // namespace

Result<std::vector<Json>> fetch_items(std::string_view path, const Tokens& tokens) {
  auto response = send(api_request("GET", path, tokens.access_token, std::nullopt));
  if (!response) return fail(response.error());
  // An HTTP error status gives an empty list, not a failure.
  if (!is_success(response->status)) return std::vector<Json>{};
  auto body = read_json(*response);
  if (!body) return fail(body.error());
  if (body->is_object()) {
    auto items = body->find("items");
    // Moves the array out of the local body, so the items are not copied.
    if (items != body->end() && items->is_array()) return std::move(items->get_ref<Json::array_t&>());
  }
  return std::vector<Json>{};
}

Result<FetchedItems> fetch_lists(const Tokens& tokens) {
  FetchedItems fetched;
  auto assignments = fetch_items("/api/companion/assignments", tokens);
  if (!assignments) return fail("assignments request failed: " + assignments.error());
  append(fetched, std::move(*assignments), fetched.assignments);
  append(fetched, fetch_items("/api/companion/loot", tokens).value_or(std::vector<Json>{}), fetched.loot);
  append(fetched, fetch_items("/api/companion/catalog", tokens).value_or(std::vector<Json>{}), fetched.catalog);
  return fetched;
}

}  // namespace zw
