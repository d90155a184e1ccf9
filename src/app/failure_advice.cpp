/*
 * Maps a raw sync error to one sentence of advice by looking for known phrases. The tests run in a
 * fixed order and the first match decides, so specific causes come before the broad network
 * phrases. Text that matches nothing is itself the advice, tidied and cut to length.
 */
#include "app/failure_advice.hpp"

#include <array>
#include <cctype>
#include <regex>

#include "common/text.hpp"

namespace zw {
namespace {

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// Runs of white space as one space, trimmed at both ends.
std::string collapse_space(std::string_view text) {
  std::string out;
  bool pending_space = false;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
      // Stays false while nothing is written, which drops leading space; trailing space is dropped
      // because a pending one is written only before another character.
      pending_space = !out.empty();
      continue;
    }
    if (pending_space) out += ' ';
    pending_space = false;
    out += c;
  }
  return out;
}

// The first `count` characters (code points) of UTF-8 text.
std::string first_chars(const std::string& text, std::size_t count) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // UTF-8 continuation bytes have the form 10xxxxxx, so only bytes that start a character are
    // counted and the cut never splits one.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      if (seen == count) return text.substr(0, i);
      ++seen;
    }
  }
  return text;
}

std::size_t char_count(const std::string& text) {
  std::size_t n = 0;
  for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

}  // namespace

bool is_sign_in_expired(std::string_view error) {
  const std::string lower = ascii_lower(error);
  return contains(lower, "refresh token rejected") || contains(lower, "pair again");
}

std::string failure_advice(std::string_view error, std::string_view site_host) {
  // The phrases below must be written in lower case to match this copy.
  const std::string lower = ascii_lower(error);
  if (contains(lower, "not paired")) return "Sign in with Discord to start syncing.";
  if (contains(lower, "not_a_member")) return "Your Discord account isn't in the guild, so nothing was stored.";
  if (is_sign_in_expired(error)) return "Your sign-in expired. Sign out, then sign in again.";
  static const std::regex status(R"(failed \((\d{3}))");
  std::smatch match;
  // "failed (503" gives 503 and this advice; a 404 goes on to the tests below.
  if (std::regex_search(lower, match, status) && std::stoi(match[1].str()) >= 500) {
    return std::string(site_host) + " had a problem (" + match[1].str() + "). The app will try again on its own.";
  }
  static constexpr std::array<std::string_view, 6> kUnreachable = {
      "request failed", "retry failed", "error sending request", "timed out", "dns error", "connection"};
  for (std::string_view phrase : kUnreachable) {
    if (contains(lower, phrase)) {
      return "Couldn't reach " + std::string(site_host) + ". Check your connection; the app will try again on its own.";
    }
  }
  std::string plain = collapse_space(error);
  // A text of 300 characters becomes 219 plus the ellipsis, 220 in all.
  if (char_count(plain) > 220) plain = first_chars(plain, 219) + "\u2026";
  if (!plain.empty()) plain[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(plain[0])));
  return plain;
}

}  // namespace zw
