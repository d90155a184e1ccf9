/*
 * Remembers values in two fixed tables, one for strings and one for numbers. A hash picks the
 * single slot a value may occupy, and a miss overwrites whatever that slot held.
 */
#include "wow/recent_values.hpp"

#include <cstring>

namespace zw {
namespace {

constexpr std::size_t kStringSlots = 1 << 16;  // about 3.5 MB
constexpr std::size_t kNumberSlots = 1 << 15;  // 0.5 MB

std::uint64_t mix(std::uint64_t x) {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdull;
  x ^= x >> 33;
  x *= 0xc4ceb9fe1a85ec53ull;
  return x ^ (x >> 33);
}

std::uint64_t hash_bytes(std::string_view bytes) {
  std::uint64_t h = 0xcbf29ce484222325ull ^ bytes.size();
  for (unsigned char c : bytes) h = (h ^ c) * 0x100000001b3ull;
  return mix(h);
}

}  // namespace

RecentValues::RecentValues() : strings_(kStringSlots), numbers_(kNumberSlots) {}

bool RecentValues::met_before(std::string_view bytes) {
  const std::uint64_t hash = hash_bytes(bytes);
  // The mask stands in for a modulo because the slot count is a power of two: 65536 slots keep the
  // low 16 bits.
  StringSlot& slot = strings_[hash & (kStringSlots - 1)];
  if (slot.used && slot.hash == hash && slot.size == bytes.size() &&
      std::memcmp(slot.bytes.data(), bytes.data(), bytes.size()) == 0) {
    return true;
  }
  slot.used = true;
  slot.hash = hash;
  slot.size = static_cast<std::uint8_t>(bytes.size());
  // Fits only because callers keep `bytes` within kLongestString.
  std::memcpy(slot.bytes.data(), bytes.data(), bytes.size());
  return false;
}

bool RecentValues::met_before(bool integer, std::uint64_t bits) {
  // Tags start at 1 because 0 marks an unused slot.
  const std::uint8_t kind = integer ? 1 : 2;
  NumberSlot& slot = numbers_[mix(bits ^ kind) & (kNumberSlots - 1)];
  if (slot.kind == kind && slot.bits == bits) return true;
  slot = {bits, kind};
  return false;
}

}  // namespace zw
