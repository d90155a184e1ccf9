#include "sync/payload.hpp"

#include <chrono>

#include <sodium.h>

namespace zw {
namespace {

constexpr std::chrono::seconds kUploadFreshFor{86400};

Json array_of(std::vector<Json>&& list) {
  Json out = Json::array();
  out.get_ref<Json::array_t&>() = std::move(list);
  return out;
}

}  // namespace

Json build_sync_payload(CollectedCaptures c) {
  Json payload = Json::object();
  Json acks = Json::array();
  for (const std::string& id : c.acks) acks.push_back(id);
  payload["acks"] = std::move(acks);
  payload["addonVersion"] = c.addon_version ? Json(*c.addon_version) : Json(nullptr);
  payload["awards"] = array_of(std::move(c.awards));
  Json characters = Json::array();
  for (auto& [key, profile] : c.characters) characters.push_back(std::move(profile));
  payload["characters"] = std::move(characters);
  payload["drops"] = array_of(std::move(c.drops));
  payload["encounters"] = array_of(std::move(c.encounters));
  payload["lootLog"] = array_of(std::move(c.loot_log));
  payload["protocol"] = 1;
  payload["raids"] = array_of(std::move(c.raids));
  payload["roster"] = c.roster ? std::move(*c.roster) : Json(nullptr);
  payload["schemaVersion"] = c.schema_version;
  payload["wishlist"] = array_of(std::move(c.wishlist));
  return payload;
}

std::string payload_digest(std::string_view user_id, std::string_view paired_at, std::string_view payload_text) {
  crypto_hash_sha256_state state;
  crypto_hash_sha256_init(&state);
  const unsigned char zero = 0;
  const auto feed = [&](std::string_view bytes) {
    crypto_hash_sha256_update(&state, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  };
  feed(user_id);
  crypto_hash_sha256_update(&state, &zero, 1);
  feed(paired_at);
  crypto_hash_sha256_update(&state, &zero, 1);
  feed(payload_text);
  unsigned char hash[crypto_hash_sha256_BYTES];
  crypto_hash_sha256_final(&state, hash);
  char hex[crypto_hash_sha256_BYTES * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, hash, sizeof hash);
  return std::string(hex, crypto_hash_sha256_BYTES * 2);
}

bool upload_is_recent(const Json& last_upload, std::string_view digest, Timestamp now) {
  if (!last_upload.is_object()) return false;
  auto d = last_upload.find("digest");
  if (d == last_upload.end() || !d->is_string() || d->get_ref<const std::string&>() != digest) return false;
  auto a = last_upload.find("at");
  if (a == last_upload.end() || !a->is_string()) return false;
  auto at = parse_rfc3339(a->get_ref<const std::string&>());
  if (!at) return false;
  return std::chrono::floor<std::chrono::seconds>(now - *at) < kUploadFreshFor;
}

Json last_upload_record(std::string_view digest, Timestamp now) {
  return Json{{"at", format_rfc3339(now)}, {"digest", std::string(digest)}};
}

}  // namespace zw
