/*
 * Keeps a JSON file that maps item ids to SHA-256 digests of the items' JSON text. Reading turns a
 * failure into an empty map, whereas writing reports it. Neither takes the lock, so a caller that
 * reads, changes and writes back must hold lock_announced_items throughout, or it can overwrite
 * another's update.
 */
#include "app/announced_items.hpp"

#include <sodium.h>

#include <array>
#include <system_error>

#include "common/file_read.hpp"
#include "common/json_text_scan.hpp"

namespace zw {

Result<fs::path> announced_items_path() {
  return companion_dir().map([](fs::path dir) { return dir / "notified.json"; });
}

ItemDigests read_announced_items() {
  ItemDigests items;
  auto path = announced_items_path();
  if (!path) return items;
  auto text = read_regular_file(*path);
  if (!text || !*text) return items;
  auto value = parse_json_within(**text);
  if (!value || !value->is_object()) return items;
  auto listed = value->find("items");
  if (listed == value->end() || !listed->is_object()) return items;
  for (auto it = listed->begin(); it != listed->end(); ++it) {
    // An entry whose value is not a string is dropped alone; the others are still read.
    if (it->is_string()) items.emplace(it.key(), it->get<std::string>());
  }
  return items;
}

// Replaces the whole list: an id that is not in `items` is gone from the file afterwards.
Status write_announced_items(const ItemDigests& items) {
  auto path = announced_items_path();
  if (!path) return fail(path.error());
  std::error_code ec;
  fs::create_directories(path->parent_path(), ec);
  if (ec) return fail("mkdir failed: " + ec.message());
  Json listed = Json::object();
  for (const auto& [id, digest] : items) listed[id] = digest;
  auto written = write_file_atomically(*path, to_json_text(Json{{"items", listed}}),
                                       fs::path(*path).replace_extension("json.tmp"));
  if (!written) return fail("write failed: " + written.error());
  return {};
}

// Locks notified.json.lock, a separate file, because each write puts a new file in place of
// notified.json. An empty result means the lock is not held.
std::optional<FileLock> lock_announced_items() {
  auto path = announced_items_path();
  if (!path) return std::nullopt;
  std::error_code ec;
  fs::create_directories(path->parent_path(), ec);
  auto lock = FileLock::acquire(fs::path(*path).replace_extension("json.lock"), FileLock::Mode::exclusive);
  if (!lock) return std::nullopt;
  return std::move(*lock);
}

std::string item_digest(const Json& item) {
  const std::string text = to_json_text(item);
  std::array<unsigned char, crypto_hash_sha256_BYTES> hash{};
  crypto_hash_sha256(hash.data(), reinterpret_cast<const unsigned char*>(text.data()), text.size());
  // Two hex digits per byte plus the zero that sodium_bin2hex appends: 32 bytes need 65
  // characters, of which 64 are returned.
  std::array<char, crypto_hash_sha256_BYTES * 2 + 1> hex{};
  sodium_bin2hex(hex.data(), hex.size(), hash.data(), hash.size());
  return std::string(hex.data(), hash.size() * 2);
}

ItemDigests item_digests(const std::vector<Json>& items) {
  ItemDigests digests;
  for (const Json& item : items) {
    if (!item.is_object()) continue;
    auto id = item.find("id");
    if (id == item.end() || !id->is_string()) continue;
    // When an id occurs twice, the later item's digest stays.
    digests[id->get<std::string>()] = item_digest(item);
  }
  return digests;
}

}  // namespace zw
