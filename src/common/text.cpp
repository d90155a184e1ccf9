/*
 * Checks, repairs, trims and case-folds byte strings. utf8_sequence is the one judge of
 * well-formed UTF-8: the validity check, the lossy copy and trim step through non-ASCII text by
 * the length it returns, and 0 means invalid bytes. decode checks nothing itself, so it may run
 * only on a sequence that utf8_sequence has accepted. The two ASCII functions work byte by byte
 * and do not need valid UTF-8.
 */
#include "common/text.hpp"

#include <cstdint>
#include <cstring>

namespace zw {
namespace {

// Length of the valid UTF-8 sequence starting at `i`, or 0 when the bytes there
// do not start one. `*bad` receives how many bytes form the maximal invalid
// subsequence (at least 1) when 0 is returned.
std::size_t utf8_sequence(std::string_view s, std::size_t i, std::size_t* bad) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b0 = byte(i);
  if (b0 < 0x80) return 1;
  std::size_t need;
  // Only the second byte can have a narrower range, set by the first: after E0 it starts at A0 and
  // after F0 at 90 to refuse overlong forms, after ED it ends at 9F to refuse surrogates, and
  // after F4 at 8F to stay within U+10FFFF.
  unsigned char lo = 0x80, hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    *bad = 1;
    return 0;
  }
  for (std::size_t k = 1; k <= need; ++k) {
    // The text ends inside the sequence: E2 82 at the very end is one bad run of 2 bytes.
    if (i + k >= s.size()) {
      *bad = k;
      return 0;
    }
    unsigned char b = byte(i + k);
    unsigned char l = k == 1 ? lo : 0x80, h = k == 1 ? hi : 0xBF;
    // The byte that does not fit is left out of the bad run, as it may start a sequence of its
    // own: E2 41 gives one bad byte, then "A".
    if (b < l || b > h) {
      *bad = k;
      return 0;
    }
  }
  return need + 1;
}

// Decodes the valid sequence at `i` of length `n`.
std::uint32_t decode(std::string_view s, std::size_t i, std::size_t n) {
  auto b = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(s[i + k])); };
  switch (n) {
    case 1: return b(0);
    case 2: return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    case 3: return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    default: return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
  }
}

bool is_white_space(std::uint32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
  std::size_t bad = 0;
  for (std::size_t i = 0; i < bytes.size();) {
    // Runs of ASCII, eight bytes at a time (large SavedVariables files are mostly ASCII).
    for (std::uint64_t word; i + 8 <= bytes.size(); i += 8) {
      std::memcpy(&word, bytes.data() + i, 8);
      // The mask tests the top bit of all eight bytes, so the word's byte order does not matter.
      // On a hit `i` stays at the word's start, and the code below moves on by one sequence.
      if (word & 0x8080808080808080ull) break;
    }
    if (i == bytes.size()) break;
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    std::size_t n = utf8_sequence(bytes, i, &bad);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string lossy_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t bad = 0;
  for (std::size_t i = 0; i < bytes.size();) {
    std::size_t n = utf8_sequence(bytes, i, &bad);
    if (n == 0) {
      // U+FFFD takes three bytes, so the result can outgrow the reserved size.
      out += "\xEF\xBF\xBD";
      i += bad;
    } else {
      out.append(bytes.substr(i, n));
      i += n;
    }
  }
  return out;
}

std::string_view trim(std::string_view text) {
  std::size_t bad = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t n = utf8_sequence(text, start, &bad);
    if (n == 0 || !is_white_space(decode(text, start, n))) break;
    start += n;
  }
  std::size_t end = text.size();
  while (end > start) {
    // Step back to the start of the last sequence.
    std::size_t k = end - 1;
    while (k > start && (static_cast<unsigned char>(text[k]) & 0xC0) == 0x80 && end - k < 4) --k;
    // The sequence must reach exactly to `end`; a stray continuation byte or a broken sequence
    // fails this and stays in the text.
    std::size_t n = utf8_sequence(text, k, &bad);
    if (n != end - k || !is_white_space(decode(text, k, n))) break;
    end = k;
  }
  return text.substr(start, end - start);
}

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool iequals_ascii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace zw
