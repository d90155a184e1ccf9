#include "platform/linux/wine_registry_file.hpp"

#include <cstdint>
#include <cstring>

#include "common/file_read.hpp"
#include "common/text.hpp"

namespace zw {
namespace {

bool is_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

std::uint32_t hex_value(char c) {
  if (c <= '9') return static_cast<std::uint32_t>(c - '0');
  return static_cast<std::uint32_t>((c | 0x20) - 'a' + 10);
}

char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// The UTF-8 text of one escaped name or string, or, when `expected` is set, only
// whether the text equals it (ASCII letter case ignored): reading stops as soon
// as it cannot, so most keys of a large file are rejected after a few bytes.
class WineText {
 public:
  explicit WineText(std::optional<std::string_view> expected) : expected_(expected) {}

  void unit(std::uint32_t u) {
    if (pending_high_) {
      std::uint32_t high = pending_high_;
      pending_high_ = 0;
      if (u >= 0xDC00 && u <= 0xDFFF) {
        append_code_point(0x10000 + ((high - 0xD800) << 10) + (u - 0xDC00));
        return;
      }
      append_code_point(0xFFFD);
    }
    if (u >= 0xD800 && u <= 0xDBFF) {
      pending_high_ = u;
    } else if (u >= 0xDC00 && u <= 0xDFFF) {
      append_code_point(0xFFFD);
    } else {
      append_code_point(u);
    }
  }

  void raw_byte(char c) {
    flush();
    append(c);
  }

  void flush() {
    if (pending_high_) {
      pending_high_ = 0;
      append_code_point(0xFFFD);
    }
  }

  bool mismatch() const { return mismatch_; }
  bool matches() const { return !mismatch_ && expected_ && size_ == expected_->size(); }
  std::string text() const { return lossy_utf8(text_); }

 private:
  void append(char c) {
    if (expected_) {
      if (size_ >= expected_->size() || fold((*expected_)[size_]) != fold(c)) mismatch_ = true;
    } else {
      text_.push_back(c);
    }
    ++size_;
  }

  void append_code_point(std::uint32_t cp) {
    if (cp < 0x80) {
      append(static_cast<char>(cp));
    } else if (cp < 0x800) {
      append(static_cast<char>(0xC0 | (cp >> 6)));
      append(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      append(static_cast<char>(0xE0 | (cp >> 12)));
      append(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      append(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      append(static_cast<char>(0xF0 | (cp >> 18)));
      append(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      append(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      append(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }

  std::optional<std::string_view> expected_;
  std::string text_;  // kept only when nothing is expected
  std::size_t size_ = 0;
  std::uint32_t pending_high_ = 0;
  bool mismatch_ = false;
};

// Reads escaped text from `line` at `pos` up to the unescaped character `end`
// into `out`. Answers the position after `end`, or npos when the line ends
// first or `out` stops matching what it expects.
std::size_t read_escaped(std::string_view line, std::size_t pos, char end, WineText& out) {
  static constexpr std::string_view kLetters = "abefnrtv";
  static constexpr char kControls[] = {'\a', '\b', '\x1b', '\f', '\n', '\r', '\t', '\v'};
  while (pos < line.size() && line[pos] != end) {
    if (out.mismatch()) return std::string_view::npos;
    char c = line[pos];
    if (c != '\\' || pos + 1 >= line.size()) {
      out.raw_byte(c);
      ++pos;
      continue;
    }
    char e = line[pos + 1];
    pos += 2;
    if (auto k = kLetters.find(e); k != std::string_view::npos) {
      out.unit(static_cast<unsigned char>(kControls[k]));
    } else if (e == 'x') {
      if (pos >= line.size() || !is_hex(line[pos])) {
        out.unit('x');
        continue;
      }
      std::uint32_t u = 0;
      for (int digits = 0; digits < 4 && pos < line.size() && is_hex(line[pos]); ++digits) u = u * 16 + hex_value(line[pos++]);
      out.unit(u);
    } else if (e >= '0' && e <= '7') {
      std::uint32_t u = static_cast<std::uint32_t>(e - '0');
      for (int digits = 1; digits < 3 && pos < line.size() && line[pos] >= '0' && line[pos] <= '7'; ++digits) {
        u = u * 8 + static_cast<std::uint32_t>(line[pos++] - '0');
      }
      out.unit(u);
    } else {
      out.raw_byte(e);
    }
  }
  out.flush();
  if (pos >= line.size() || out.mismatch()) return std::string_view::npos;
  return pos + 1;
}

// The position after the escaped name at `pos` of `line` (closed by the
// unescaped `end`) when the name equals `expected`, ASCII letter case ignored;
// npos otherwise. Plain characters and escaped punctuation settle nearly every
// name of a large file within a few bytes; other escapes go through the decoder.
std::size_t skip_name(std::string_view line, std::size_t pos, char end, std::string_view expected) {
  const std::size_t start = pos;
  for (std::size_t i = 0;; ++i, ++pos) {
    if (pos >= line.size()) return std::string_view::npos;
    char c = line[pos];
    if (c == end) return i == expected.size() ? pos + 1 : std::string_view::npos;
    if (c == '\\') {
      if (pos + 1 >= line.size()) return std::string_view::npos;
      c = line[++pos];
      if (c != '\\' && c != '"' && c != '[' && c != ']') break;
    }
    if (i >= expected.size() || fold(c) != fold(expected[i])) return std::string_view::npos;
  }
  WineText name(expected);
  std::size_t after = read_escaped(line, start, end, name);
  return after != std::string_view::npos && name.matches() ? after : std::string_view::npos;
}

// The plain string of a value line named `name`, if it is one.
std::optional<std::string> value_of(std::string_view line, std::string_view name) {
  if (line.empty() || line[0] != '"') return std::nullopt;
  std::size_t pos = skip_name(line, 1, '"', name);
  if (pos == std::string_view::npos) return std::nullopt;
  if (pos + 1 >= line.size() || line[pos] != '=' || line[pos + 1] != '"') return std::nullopt;
  WineText value(std::nullopt);
  if (read_escaped(line, pos + 2, '"', value) == std::string_view::npos) return std::nullopt;
  return value.text();
}

// The start of the first section header line after `from`. Brackets are rare
// outside headers, so looking for them skips the values of other keys quickly.
std::size_t next_header(std::string_view text, std::size_t from) {
  for (;;) {
    std::size_t bracket = text.find('[', from);
    if (bracket == std::string_view::npos) return text.size();
    if (text[bracket - 1] == '\n') return bracket;
    from = bracket + 1;
  }
}

}  // namespace

WineRegistryScan::WineRegistryScan(std::span<const std::string_view> keys, std::string_view name)
    : keys_(keys), name_(name), values_(keys.size()), left_(keys.size()) {}

void WineRegistryScan::feed(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && left_ > 0) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos = end + 1;
    if (line.empty()) continue;
    if (line[0] == '[') {
      section_.reset();
      for (std::size_t k = 0; k < keys_.size() && !section_; ++k) {
        if (!values_[k] && skip_name(line, 1, ']', keys_[k]) != std::string_view::npos) section_ = k;
      }
    } else if (section_) {
      if (auto value = value_of(line, name_)) {
        values_[*section_] = std::move(value);
        section_.reset();
        --left_;
      }
    } else {
      pos = next_header(text, end);
    }
  }
}

std::vector<std::optional<std::string>> wine_registry_strings(std::string_view text,
                                                              std::span<const std::string_view> keys,
                                                              std::string_view name) {
  WineRegistryScan scan(keys, name);
  scan.feed(text);
  return scan.take();
}

std::optional<std::vector<std::optional<std::string>>> wine_registry_file_strings(
    const std::filesystem::path& file, std::span<const std::string_view> keys, std::string_view name) {
  auto opened = RegularFile::open(file);
  if (!opened || !*opened) return std::nullopt;
  RegularFile& reg = **opened;
  WineRegistryScan scan(keys, name);
  // One block at a time, cut after its last whole line; the rest starts the next block.
  std::string buffer(std::size_t{256} * 1024, '\0');
  std::size_t kept = 0;
  while (!scan.done()) {
    if (kept == buffer.size()) buffer.resize(buffer.size() * 2);  // a line longer than the block
    auto n = reg.read(buffer.data() + kept, buffer.size() - kept);
    if (!n) return std::nullopt;
    if (*n == 0) {
      scan.feed(std::string_view(buffer.data(), kept));
      break;
    }
    std::size_t filled = kept + *n;
    std::size_t cut = std::string_view(buffer.data(), filled).rfind('\n');
    if (cut == std::string_view::npos) {
      kept = filled;
      continue;
    }
    scan.feed(std::string_view(buffer.data(), cut + 1));
    kept = filled - (cut + 1);
    std::memmove(buffer.data(), buffer.data() + cut + 1, kept);
  }
  return scan.take();
}

}  // namespace zw
