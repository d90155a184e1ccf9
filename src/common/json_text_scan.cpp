#include "common/json_text_scan.hpp"

#include <algorithm>
#include <charconv>
#include <system_error>
#include <utility>
#include <vector>

namespace zw {
namespace {

constexpr std::string_view kLargestDouble = "1.7976931348623157e308";
constexpr std::string_view kReplacementEscape = "\\uFFFD";

bool is_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The code unit of the \u escape starting at `at` (the backslash), or none.
std::optional<unsigned> escape_unit(std::string_view text, std::size_t at) {
  if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u') return std::nullopt;
  unsigned unit = 0;
  for (std::size_t i = at + 2; i < at + 6; ++i) {
    if (!is_hex(text[i])) return std::nullopt;
    char c = text[i];
    unit = unit * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
  }
  return unit;
}

bool is_high(unsigned unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low(unsigned unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

bool is_number_char(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// Replacements to make: [begin, end) of the text becomes `with`.
struct Edit {
  std::size_t begin, end;
  std::string_view with;
};

// Scans the string whose opening quote is at `at`; answers the index after
// its closing quote (or the end of the text).
std::size_t scan_string(std::string_view text, std::size_t at, std::vector<Edit>& edits) {
  std::size_t i = at + 1;
  while (i < text.size()) {
    char c = text[i];
    if (c == '"') return i + 1;
    if (c != '\\') {
      ++i;
      continue;
    }
    auto unit = escape_unit(text, i);
    if (!unit) {
      i += 2;  // a short escape, or a broken one the parser will describe
      continue;
    }
    if (is_high(*unit)) {
      auto next = escape_unit(text, i + 6);
      if (next && is_low(*next)) {
        i += 12;
        continue;
      }
    }
    if (is_high(*unit) || is_low(*unit)) edits.push_back({i, i + 6, kReplacementEscape});
    i += 6;
  }
  return i;
}

// The decimal place of the first significant digit of an unsigned JSON
// number (1 for 1 to 9.99, 0 for 0.1 to 0.999, ...); large for a number
// whose value is beyond every double, small for one below.
long long magnitude(std::string_view number) {
  auto e = number.find_first_of("eE");
  std::string_view mantissa = number.substr(0, e);
  long long exponent = 0;
  if (e != std::string_view::npos) {
    std::string_view digits = number.substr(e + 1);
    bool negative = digits.starts_with('-');
    if (negative || digits.starts_with('+')) digits.remove_prefix(1);
    for (char c : digits) exponent = std::min<long long>(exponent * 10 + (c - '0'), 1'000'000'000);
    if (negative) exponent = -exponent;
  }
  auto dot = mantissa.find('.');
  std::string_view whole = mantissa.substr(0, dot);
  std::string_view fraction = dot == std::string_view::npos ? std::string_view() : mantissa.substr(dot + 1);
  auto first = whole.find_first_not_of('0');
  if (first != std::string_view::npos) return static_cast<long long>(whole.size() - first) + exponent;
  auto in_fraction = fraction.find_first_not_of('0');
  if (in_fraction == std::string_view::npos) return -1'000'000'000;  // zero
  return exponent - static_cast<long long>(in_fraction);
}

// Scans the number starting at `at`; answers the index after it.
std::size_t scan_number(std::string_view text, std::size_t at, std::vector<Edit>& edits) {
  std::size_t end = at;
  bool exponent = false;
  while (end < text.size() && is_number_char(text[end])) {
    exponent = exponent || text[end] == 'e' || text[end] == 'E';
    ++end;
  }
  // Only an exponent or more than 300 digits can leave a double's range.
  if (!exponent && end - at <= 300) return end;
  std::size_t begin = text[at] == '-' ? at + 1 : at;
  std::string_view number = text.substr(begin, end - begin);
  double value = 0;
  auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  // A range error is also what a number too small to tell from zero answers:
  // the parser reads that one as zero by itself.
  if (ptr == number.data() + number.size() && ec == std::errc::result_out_of_range && magnitude(number) > 0) {
    edits.push_back({begin, end, kLargestDouble});
  }
  return end;
}

}  // namespace

Result<std::optional<std::string>> prepare_json_text(std::string_view text, std::size_t max_depth) {
  std::vector<Edit> edits;
  std::size_t depth = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == '"') {
      i = scan_string(text, i, edits);
    } else if (c == '[' || c == '{') {
      if (++depth > max_depth) return fail("JSON nested more than " + std::to_string(max_depth) + " levels deep");
      ++i;
    } else if (c == ']' || c == '}') {
      if (depth > 0) --depth;
      ++i;
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      i = scan_number(text, i, edits);
    } else {
      ++i;
    }
  }
  if (edits.empty()) return std::optional<std::string>();
  std::string out;
  out.reserve(text.size());
  std::size_t copied = 0;
  for (const Edit& e : edits) {
    out.append(text.substr(copied, e.begin - copied));
    out.append(e.with);
    copied = e.end;
  }
  out.append(text.substr(copied));
  return std::optional<std::string>(std::move(out));
}

}  // namespace zw
