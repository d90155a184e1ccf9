/*
 * Turns version text into parts and orders two such results. parse_semver cuts the text from the
 * right, build metadata first and then the pre-release, so that what remains must be exactly three
 * numbers. It admits numeric identifiers only without leading zeros, and compare_semver relies on
 * that to compare them as text, whatever their length.
 */
#include "common/semver.hpp"

#include <charconv>

namespace zw {
namespace {

bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

bool identifier_chars(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
    if (!ok) return false;
  }
  return true;
}

// A numeric core part: digits without a leading zero.
bool read_number(std::string_view s, unsigned long long& out) {
  if (!all_digits(s) || (s.size() > 1 && s[0] == '0')) return false;
  // A number too large for the type gives an error code here, so an oversized part is refused and
  // not wrapped.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

// Keeps empty parts: "1..2" gives "1", "" and "2", and an empty text gives one empty part, which
// the callers' checks then refuse.
std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    auto at = s.find(sep, start);
    parts.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

}  // namespace

Result<SemVer> parse_semver(std::string_view text) {
  const std::string shown(text);
  if (!text.empty() && (text[0] == 'v' || text[0] == 'V')) text.remove_prefix(1);
  // Build metadata goes first because it may itself hold a dash: in "1.2.3+a-b" no pre-release
  // starts.
  if (auto plus = text.find('+'); plus != std::string_view::npos) {
    for (auto part : split(text.substr(plus + 1), '.')) {
      if (!identifier_chars(part)) return fail("not a semantic version: " + shown);
    }
    text = text.substr(0, plus);
  }
  SemVer v;
  if (auto dash = text.find('-'); dash != std::string_view::npos) {
    for (auto part : split(text.substr(dash + 1), '.')) {
      if (!identifier_chars(part) || (all_digits(part) && part.size() > 1 && part[0] == '0')) {
        return fail("not a semantic version: " + shown);
      }
      v.prerelease.emplace_back(part);
    }
    text = text.substr(0, dash);
  }
  auto core = split(text, '.');
  if (core.size() != 3 || !read_number(core[0], v.major) || !read_number(core[1], v.minor) ||
      !read_number(core[2], v.patch)) {
    return fail("not a semantic version: " + shown);
  }
  return v;
}

int compare_semver(const SemVer& a, const SemVer& b) {
  auto order = [](auto x, auto y) { return x < y ? -1 : (x > y ? 1 : 0); };
  if (int c = order(a.major, b.major)) return c;
  if (int c = order(a.minor, b.minor)) return c;
  if (int c = order(a.patch, b.patch)) return c;
  if (a.prerelease.empty() || b.prerelease.empty()) {
    // An empty list means a release, and true orders after false: 1.0.0 comes after 1.0.0-rc, and
    // two releases are equal.
    return order(a.prerelease.empty(), b.prerelease.empty());
  }
  for (std::size_t i = 0; i < a.prerelease.size() && i < b.prerelease.size(); ++i) {
    const std::string& x = a.prerelease[i];
    const std::string& y = b.prerelease[i];
    bool xn = all_digits(x), yn = all_digits(y);
    if (xn && yn) {
      if (int c = order(x.size(), y.size())) return c;  // no leading zeros: longer is larger
      // At equal length, text order is numeric order: "12" comes before "15".
      if (int c = order(x.compare(y), 0)) return c;
    } else if (xn != yn) {
      return xn ? -1 : 1;  // numeric identifiers order before alphanumeric ones
    } else if (int c = order(x.compare(y), 0)) {
      return c;
    }
  }
  // With all shared identifiers equal, the shorter list comes first: alpha before alpha.1.
  return order(a.prerelease.size(), b.prerelease.size());
}

}  // namespace zw
