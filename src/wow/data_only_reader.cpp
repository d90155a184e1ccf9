#include "wow/data_only_reader.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <lua5.4/lauxlib.h>
#include <lua5.4/lua.h>

#include "common/large_pages.hpp"
#include "common/text.hpp"
#include "wow/lua_json_writer.hpp"
#include "wow/number_text.hpp"
#include "wow/recent_values.hpp"
#include "wow/text_window.hpp"

namespace zw {
namespace {

// Positional items the interpreter's constructor code stores in one batch.
constexpr std::uint32_t kBatch = 50;
// Nesting well inside the parser's C-level limit (200 levels).
constexpr std::size_t kMaxNesting = 100;
// Registers well inside the parser's limit (255): each open table holds one,
// its pending positional items one each, and a keyed field two more.
constexpr std::size_t kMaxRegisters = 200;
// Text already read through is let go of once this much of it is held.
constexpr std::size_t kLetGoAfter = 64 * 1024;
// A table whose text is larger is put in order as a node, not copied.
constexpr std::size_t kLargeTable = 64 * 1024;

// Raised inside this file when the interpreter must read the file; caught by
// read_data_only_json, never passed on.
struct Unsure {};
struct OverMemoryBound {};

[[noreturn]] void unsure() { throw Unsure{}; }

enum class KeyKind : std::uint8_t { positional, integer, floating, string, boolean };

// One field of a table constructor, in the order of the text.
struct Field {
  KeyKind kind = KeyKind::positional;
  bool nil = false;
  bool boolean = false;           // a boolean key's value
  std::uint32_t order = 0;        // when the constructor's code stores it
  std::int64_t i = 0;             // positional index or integer key
  double d = 0;                   // float key
  std::size_t key_at = 0, key_size = 0;     // a string key's bytes in keys_
  bool key_utf8 = false;                    // and they are valid UTF-8
  std::size_t value_at = 0, value_end = 0;  // the value's JSON text in out_
  std::unique_ptr<JsonNode> node;           // or the table it became, when put in order as a node
};

// One table constructor being read.
struct Frame {
  std::size_t open = 0;         // where its bracket goes in out_
  std::size_t first = 0;        // its first field in fields_
  std::size_t keys_mark = 0;    // where its fields' string keys start in keys_
  std::uint32_t positional = 0; // positional items so far
  std::uint32_t pending = 0;    // positional items not yet stored
  std::uint32_t order = 0;      // stores so far
  std::size_t written = 0;      // fields whose text is in out_
  bool simple_array = true;     // only positional items, none nil
  bool simple_object = true;    // only string keys, valid UTF-8, ascending, no nil value
  bool has_nodes = false;       // a field's value became a node
};

// What the interpreter's heap and time budget could need at most for the
// file, counted while reading it. Each figure is an upper bound of the
// interpreter's own allocations (growth by doubling included).
struct Cost {
  std::uint64_t strings = 0;        // distinct short strings and every long one, keys and names included
  std::uint64_t string_bytes = 0;
  std::uint64_t numbers = 0;        // distinct numbers
  std::uint64_t instructions = 0;
  std::uint64_t tables = 0;
  std::uint64_t positional = 0;
  std::uint64_t keyed = 0;
  std::uint64_t statements = 0;
  std::uint64_t longest_token = 0;
  std::uint64_t pairs = 0;          // pairs the JSON writer traverses
  std::uint64_t name_bytes = 0;     // member names it makes

  std::uint64_t heap(std::size_t text_size) const {
    constexpr std::uint64_t kState = 256 * 1024;  // the state, base library, stack and the chunk's function
    return kState + strings * 176 + string_bytes + numbers * 128 + instructions * 11 + text_size / 8 +
           tables * 56 + positional * 16 + keyed * 48 + statements * 96 + longest_token * 4 + 64;
  }
};

bool is_name_start(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool is_name_char(char c) { return is_name_start(c) || (c >= '0' && c <= '9'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
int hex_value(char c) { return is_digit(c) ? c - '0' : (c | 0x20) - 'a' + 10; }
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool is_keyword(std::string_view name) {
  static constexpr std::string_view kWords[] = {"and",   "break", "do",     "else", "elseif", "end",
                                                "false", "for",   "function", "goto", "if",   "in",
                                                "local", "nil",   "not",    "or",   "repeat", "return",
                                                "then",  "true",  "until",  "while"};
  return std::ranges::find(kWords, name) != std::end(kWords);
}

// An escape's code point as the interpreter writes it (up to six bytes, the
// original UTF-8 form that reaches 2^31).
void append_utf8_escape(std::string& out, std::uint32_t x) {
  if (x < 0x80) {
    out += static_cast<char>(x);
    return;
  }
  char buffer[8];
  int n = 1;
  unsigned mfb = 0x3f;
  do {
    buffer[8 - n++] = static_cast<char>(0x80 | (x & 0x3f));
    x >>= 6;
    mfb >>= 1;
  } while (x > mfb);
  buffer[8 - n] = static_cast<char>((~mfb << 1) | x);
  out.append(buffer + 8 - n, static_cast<std::size_t>(n));
}

// A key made from a field: numbers normalised as the interpreter stores them.
struct NormalKey {
  int rank;  // 0 integer, 1 float, 2 string, 3 boolean
  std::int64_t i;
  double d;
  std::string_view s;
};

class DataOnlyReader {
 public:
  // `distinct`: count each short string and number about once, as the
  // interpreter keeps them (a tighter bound, at the price of remembering the
  // recent ones); otherwise every one is counted each time it is met.
  DataOnlyReader(Utf8Pieces pieces, std::size_t size_hint, const SavedVariablesLimits& limits, bool distinct)
      : in_(std::move(pieces)),
        size_hint_(size_hint),
        limits_(limits),
        recent_(distinct ? std::make_unique<RecentValues>() : nullptr) {}

  // The answer was none only because the memory bound passed the limit.
  bool over_memory_bound() const { return over_memory_bound_; }
  ~DataOnlyReader() {
    if (numbers_) lua_close(numbers_);
  }
  DataOnlyReader(const DataOnlyReader&) = delete;
  DataOnlyReader& operator=(const DataOnlyReader&) = delete;

  std::optional<Result<JsonPieces>> read() {
    try {
      chunk();
    } catch (const Unsure&) {
      return std::nullopt;
    } catch (const OverMemoryBound&) {
      over_memory_bound_ = true;
      return std::nullopt;
    }
    // Bytes that are not UTF-8, or a failed read, are the interpreter path's to report.
    if (in_.failure()) return std::nullopt;
    if (!within_limits()) return std::nullopt;
    if (db_type_ != "table") return fail("ZestwickDB missing: expected a table, found " + std::string(db_type_));
    return JsonPieces{std::move(db_), std::move(db_root_)};
  }

 private:
  char at(std::size_t ahead = 0) { return in_.at(pos_ + ahead); }
  bool at_end() { return !in_.has(pos_); }

  // Lets go of the text read through; only between tokens, where no position
  // but pos_ is held.
  void let_go() {
    if (pos_ >= kLetGoAfter) {
      in_.forget_before(pos_);
      pos_ = 0;
    }
  }

  bool within_limits() {
    // The JSON writer counts its text, every pair and every name on top of the heap.
    std::uint64_t heap = cost_.heap(in_.bytes_read());
    std::uint64_t written = db_.size() + cost_.pairs * 16 + cost_.name_bytes;
    std::uint64_t max_volume = std::uint64_t{limits_.budget_hook_calls} * 100'000 * 8;
    if (heap + written > limits_.memory_bytes) over_memory_bound_ = true;
    return heap + written <= limits_.memory_bytes && heap <= max_volume &&
           cost_.instructions / 100'000 + 1 <= limits_.budget_hook_calls && max_depth_ <= limits_.max_depth &&
           cost_.strings + cost_.numbers < (1u << 24);
  }

  // White space and comments.
  void skip_space() {
    for (;;) {
      const char* d = in_.data();
      const std::size_t n = in_.size();
      while (pos_ < n && is_space(d[pos_])) ++pos_;
      if (pos_ == n) {
        if (!in_.read_more()) return;
        continue;
      }
      if (d[pos_] == '-' && at(1) == '-') {
        pos_ += 2;
        if (at() == '[') {
          std::size_t q = pos_ + 1;
          while (in_.at(q) == '=') ++q;
          if (in_.at(q) == '[') {
            std::size_t level = q - pos_ - 1;
            pos_ = q + 1;
            skip_long_bracket_body(level);
            continue;
          }
        }
        while (in_.has(pos_) && in_.data()[pos_] != '\n' && in_.data()[pos_] != '\r') ++pos_;
      } else {
        return;
      }
    }
  }

  // Moves past the closing bracket of level `level`; where the body starts and ends.
  std::pair<std::size_t, std::size_t> skip_long_bracket_body(std::size_t level) {
    const std::size_t body = pos_;
    for (std::size_t q = pos_;;) {
      const void* found;
      while (!(found = std::memchr(in_.data() + q, ']', in_.size() - q))) {
        q = in_.size();
        if (!in_.read_more()) unsure();  // unfinished long string or comment
      }
      q = static_cast<std::size_t>(static_cast<const char*>(found) - in_.data());
      std::size_t r = q + 1;
      std::size_t n = 0;
      while (n < level && in_.at(r) == '=') ++r, ++n;
      if (n == level && in_.at(r) == ']') {
        pos_ = r + 1;
        return {body, q};
      }
      q = q + 1;
    }
  }

  // A long string's bytes: the first line break dropped, every line break as "\n".
  // Valid until the reader reads on.
  std::string_view long_string(std::size_t level) {
    auto [body, close] = skip_long_bracket_body(level);
    std::string_view raw(in_.data() + body, close - body);
    auto skip_break = [](std::string_view s, std::size_t i) {
      std::size_t j = i + 1;
      if (j < s.size() && (s[j] == '\n' || s[j] == '\r') && s[j] != s[i]) ++j;
      return j;
    };
    std::size_t start = 0;
    if (!raw.empty() && (raw[0] == '\n' || raw[0] == '\r')) start = skip_break(raw, 0);
    raw.remove_prefix(start);
    count_token(raw.size() + 2 * level + 4);
    if (raw.find('\r') == std::string_view::npos) return raw;
    scratch_string_.clear();
    for (std::size_t i = 0; i < raw.size();) {
      if (raw[i] == '\n' || raw[i] == '\r') {
        scratch_string_ += '\n';
        i = skip_break(raw, i);
      } else {
        scratch_string_ += raw[i++];
      }
    }
    return scratch_string_;
  }

  void count_token(std::size_t size) { cost_.longest_token = std::max<std::uint64_t>(cost_.longest_token, size); }

  // A quoted string's bytes, escapes resolved; pos_ on the quote. Valid
  // until the reader reads on.
  std::string_view quoted_string() {
    const char quote = in_.data()[pos_++];
    const std::size_t start = pos_;
    std::size_t q = pos_;
    for (;;) {
      const char* d = in_.data();
      const std::size_t n = in_.size();
      while (q < n && d[q] != quote && d[q] != '\\' && d[q] != '\n' && d[q] != '\r') ++q;
      if (q < n) break;
      if (!in_.read_more()) unsure();  // unfinished string
    }
    const char stop = in_.data()[q];
    if (stop == '\n' || stop == '\r') unsure();  // unfinished string
    escaped_ = stop != quote;
    if (stop == quote) {
      pos_ = q + 1;
      count_token(q - start + 2);
      return {in_.data() + start, q - start};
    }
    std::string& s = scratch_string_;
    s.assign(in_.data() + start, q - start);
    pos_ = q;
    for (;;) {
      if (at_end()) unsure();
      char c = in_.data()[pos_];
      if (c == quote) {
        ++pos_;
        break;
      }
      if (c == '\n' || c == '\r') unsure();
      if (c != '\\') {
        s += c;
        ++pos_;
        continue;
      }
      ++pos_;
      if (at_end()) unsure();
      c = in_.data()[pos_];
      switch (c) {
        case 'a': s += '\a'; ++pos_; break;
        case 'b': s += '\b'; ++pos_; break;
        case 'f': s += '\f'; ++pos_; break;
        case 'n': s += '\n'; ++pos_; break;
        case 'r': s += '\r'; ++pos_; break;
        case 't': s += '\t'; ++pos_; break;
        case 'v': s += '\v'; ++pos_; break;
        case '\\': case '"': case '\'': s += c; ++pos_; break;
        case '\n': case '\r': {
          s += '\n';
          ++pos_;
          char next = at();
          if (!at_end() && (next == '\n' || next == '\r') && next != c) ++pos_;
          break;
        }
        case 'x': {
          if (!is_hex(at(1)) || !is_hex(at(2))) unsure();
          s += static_cast<char>(hex_value(at(1)) * 16 + hex_value(at(2)));
          pos_ += 3;
          break;
        }
        case 'u': {
          if (at(1) != '{' || !is_hex(at(2))) unsure();
          pos_ += 2;
          std::uint32_t r = 0;
          while (is_hex(at())) {
            if (r > (0x7FFFFFFFu >> 4)) unsure();  // past the largest value
            r = (r << 4) + static_cast<std::uint32_t>(hex_value(in_.data()[pos_]));
            ++pos_;
          }
          if (at() != '}') unsure();
          ++pos_;
          append_utf8_escape(s, r);
          break;
        }
        case 'z': {
          ++pos_;
          while (is_space(at())) ++pos_;
          break;
        }
        default: {
          if (!is_digit(c)) unsure();
          int r = 0;
          for (int i = 0; i < 3 && is_digit(at()); ++i, ++pos_) r = r * 10 + (in_.data()[pos_] - '0');
          if (r > 255) unsure();
          s += static_cast<char>(r);
        }
      }
    }
    count_token(pos_ - start + 1);
    return s;
  }

  // A numeral as the interpreter's lexer delimits and converts it.
  struct Number {
    bool integer;
    std::int64_t i;
    double d;
  };
  Number numeral() {
    const std::size_t start = pos_;
    const char* expo = "Ee";
    char first = in_.data()[pos_++];
    bool digits_only = is_digit(first);
    if (first == '0' && (at() == 'x' || at() == 'X')) {
      ++pos_;
      expo = "Pp";
      digits_only = false;
    }
    for (;;) {
      char c = at();
      if (c == expo[0] || c == expo[1]) {
        digits_only = false;
        ++pos_;
        if (at() == '-' || at() == '+') ++pos_;
      } else if (is_hex(c) || c == '.') {
        digits_only = digits_only && is_digit(c);
        ++pos_;
      } else {
        break;
      }
    }
    if (is_name_start(at())) unsure();  // a numeral touching a letter
    const std::size_t size = pos_ - start;
    const char* digits = in_.data() + start;
    count_token(size);
    if (digits_only && size <= 18) {
      std::int64_t v = 0;
      for (std::size_t k = 0; k < size; ++k) v = v * 10 + (digits[k] - '0');
      count_number(true, static_cast<std::uint64_t>(v));
      return {true, v, 0};
    }
    if (!numbers_) {
      numbers_ = luaL_newstate();
      if (!numbers_) unsure();
    }
    std::string numeral_text(digits, size);
    if (lua_stringtonumber(numbers_, numeral_text.c_str()) == 0) unsure();  // malformed number
    Number n{static_cast<bool>(lua_isinteger(numbers_, -1)), 0, 0};
    if (n.integer) {
      n.i = lua_tointeger(numbers_, -1);
      count_number(true, static_cast<std::uint64_t>(n.i));
    } else {
      n.d = lua_tonumber(numbers_, -1);
      std::uint64_t bits = 0;
      std::memcpy(&bits, &n.d, sizeof bits);
      count_number(false, bits);
    }
    lua_pop(numbers_, 1);
    return n;
  }

  // A number literal, maybe negated (the parser folds the minus in).
  Number signed_number() {
    bool negative = false;
    if (at() == '-') {
      negative = true;
      ++pos_;
      ++cost_.instructions;  // the negation of 0.0 is left to run time
      skip_space();
    }
    char c = at();
    if (!(is_digit(c) || (c == '.' && is_digit(at(1))))) unsure();
    Number n = numeral();
    if (negative) {
      if (n.integer) {
        n.i = static_cast<std::int64_t>(0u - static_cast<std::uint64_t>(n.i));
        count_number(true, static_cast<std::uint64_t>(n.i));
      } else {
        n.d = -n.d;
        std::uint64_t bits = 0;
        std::memcpy(&bits, &n.d, sizeof bits);
        count_number(false, bits);
      }
    }
    return n;
  }

  // A name's start and size in the held text.
  std::pair<std::size_t, std::size_t> name() {
    const std::size_t start = pos_;
    while (is_name_char(at())) ++pos_;
    count_token(pos_ - start);
    return {start, pos_ - start};
  }
  std::string_view held(std::pair<std::size_t, std::size_t> span) const {
    return {in_.data() + span.first, span.second};
  }

  bool starts_long_bracket() {
    std::size_t q = pos_ + 1;
    while (in_.at(q) == '=') ++q;
    return in_.at(q) == '[';
  }
  std::size_t long_bracket_level() {
    std::size_t q = pos_ + 1;
    while (in_.at(q) == '=') ++q;
    std::size_t level = q - pos_ - 1;
    pos_ = q + 1;
    return level;
  }

  // The interpreter keeps one copy of each short string (interned) and one
  // constant for each distinct value; a long string is allocated each time
  // it is met, and charged each time here.
  void count_string(std::string_view bytes) {
    if (recent_ && bytes.size() <= RecentValues::kLongestString && recent_->met_before(bytes)) return;
    ++cost_.strings;
    cost_.string_bytes += bytes.size();
  }

  // A negated literal is a constant of its own besides the literal.
  void count_number(bool integer, std::uint64_t bits) {
    if (!recent_ || !recent_->met_before(integer, bits)) ++cost_.numbers;
  }

  // The value at pos_ written to out_ (nothing for nil); false for nil.
  // `before` writes what goes ahead of a value that is not nil.
  template <class Before>
  bool value(std::size_t depth, Before before) {
    cost_.instructions += 2;
    char c = at();
    if (at_end()) unsure();
    if (c == '{') {
      before();
      ++pos_;
      table(depth + 1);
      return true;
    }
    if (c == '"' || c == '\'') {
      std::string_view s = quoted_string();
      count_string(s);
      before();
      if (escaped_) {
        append_json_string(out_, s);
      } else {
        append_json_utf8(out_, s);
      }
      return true;
    }
    if (c == '[' && starts_long_bracket()) {
      std::string_view s = long_string(long_bracket_level());
      count_string(s);
      before();
      append_json_utf8(out_, s);  // the text's own bytes, which are UTF-8
      return true;
    }
    if (is_digit(c) || c == '-' || (c == '.' && is_digit(at(1)))) {
      Number n = signed_number();
      before();
      if (n.integer) {
        append_integer_text(out_, n.i);
      } else {
        append_float_text(out_, n.d);
      }
      return true;
    }
    if (is_name_start(c)) {
      std::string_view word = held(name());
      if (word == "nil") return false;
      if (word == "true" || word == "false") {
        before();
        out_ += word;
        return true;
      }
    }
    unsure();  // a variable, a call, a function or an operator
  }

  void table(std::size_t depth) {
    if (depth > kMaxNesting) unsure();
    max_depth_ = std::max(max_depth_, depth);
    ++cost_.tables;
    cost_.instructions += 5;
    Frame f;
    f.open = out_.size();
    f.first = fields_.size();
    f.keys_mark = keys_.size();
    out_ += '{';  // or '[': decided at the end
    registers_ += 3;
    for (;;) {
      let_go();
      skip_space();
      if (!at_end() && in_.data()[pos_] == '}') {
        ++pos_;
        break;
      }
      if (f.pending == kBatch) store_pending(f);
      field(f, depth);
      skip_space();
      char c = at();
      if (!at_end() && (c == ',' || c == ';')) {
        ++pos_;
        continue;
      }
      if (!at_end() && c == '}') {
        ++pos_;
        break;
      }
      unsure();
    }
    store_pending(f);
    registers_ -= 3 + f.pending;
    close(f, depth);
    // The bound only grows: once past the memory limit, stop early.
    if (cost_.heap(in_.bytes_read()) + out_.size() > limits_.memory_bytes) throw OverMemoryBound{};
  }

  // The positional items not stored yet are stored now, in their order.
  void store_pending(Frame& f) {
    registers_ -= f.pending;
    for (std::size_t k = pending_fields_.size() - f.pending; k < pending_fields_.size(); ++k) {
      fields_[pending_fields_[k]].order = f.order++;
    }
    pending_fields_.resize(pending_fields_.size() - f.pending);
    if (f.pending) cost_.instructions += 2;
    f.pending = 0;
  }

  void field(Frame& f, std::size_t depth) {
    Field fl;
    bool keyed = false;
    // A string key is kept as soon as it is read: reading on moves the text.
    auto keep_key = [&](std::string_view key, bool utf8) {
      fl.kind = KeyKind::string;
      fl.key_utf8 = utf8 || is_valid_utf8(key);
      count_string(key);
      fl.key_at = keys_.size();
      fl.key_size = key.size();
      keys_.append(key);
    };
    char c = at();
    if (c == '[' && !starts_long_bracket()) {
      // [key] = value
      ++pos_;
      skip_space();
      keyed = true;
      cost_.instructions += 3;
      char k = at();
      if (k == '"' || k == '\'') {
        std::string_view key = quoted_string();
        keep_key(key, !escaped_);
      } else if (k == '[' && starts_long_bracket()) {
        keep_key(long_string(long_bracket_level()), true);
      } else if (is_name_start(k)) {
        std::string_view word = held(name());
        if (word != "true" && word != "false") unsure();  // nil, a variable or an expression
        fl.kind = KeyKind::boolean;
        fl.boolean = word == "true";
      } else {
        Number n = signed_number();
        if (n.integer) {
          fl.kind = KeyKind::integer;
          fl.i = n.i;
        } else {
          fl.kind = KeyKind::floating;
          fl.d = n.d;
        }
      }
      skip_space();
      if (at() != ']') unsure();
      ++pos_;
      skip_space();
      if (at() != '=' || at(1) == '=') unsure();
      ++pos_;
      skip_space();
    } else if (is_name_start(c)) {
      const std::size_t save = pos_;
      const auto word = name();
      skip_space();
      if (at() == '=' && at(1) != '=' && !is_keyword(held(word))) {
        keyed = true;
        cost_.instructions += 3;
        keep_key(held(word), true);
        ++pos_;
        skip_space();
      } else {
        pos_ = save;  // a value (true, false, nil) or something the interpreter must see
      }
    }
    if (keyed) {
      ++cost_.keyed;
      registers_ += 2;
      fl.order = f.order++;
      f.simple_array = false;
      if (fl.kind != KeyKind::string) {
        f.simple_object = false;
      } else if (f.simple_object) {
        std::string_view key(keys_.data() + fl.key_at, fl.key_size);
        bool ascending = true;
        if (f.written > 0) {
          const Field& last = fields_.back();
          ascending = std::string_view(keys_.data() + last.key_at, last.key_size) < key;
        }
        if (!ascending || !fl.key_utf8) f.simple_object = false;
      }
    } else {
      ++cost_.positional;
      fl.kind = KeyKind::positional;
      fl.i = ++f.positional;
      fl.order = UINT32_MAX;  // stored with its batch
      f.simple_object = false;
      ++f.pending;
      pending_fields_.push_back(fields_.size());
      ++registers_;
    }
    if (registers_ > kMaxRegisters) unsure();
    bool present = value(depth, [&] {
      if (f.written++ > 0) out_ += ',';
      if (keyed && fl.kind == KeyKind::string) {
        std::string_view key(keys_.data() + fl.key_at, fl.key_size);
        if (fl.key_utf8) {
          append_json_utf8(out_, key);
        } else {
          append_json_string(out_, key);
        }
        out_ += ':';
      }
      fl.value_at = out_.size();
    });
    if (keyed) registers_ -= 2;
    fl.nil = !present;
    if (present) {
      fl.value_end = out_.size();
      fl.node = std::move(last_node_);
      f.has_nodes = f.has_nodes || fl.node;
    } else {
      f.simple_array = false;
      f.simple_object = false;
    }
    fields_.push_back(std::move(fl));
  }

  NormalKey normal_key(const Field& fl) const {
    switch (fl.kind) {
      case KeyKind::positional:
      case KeyKind::integer: return {0, fl.i, 0, {}};
      case KeyKind::floating: {
        double d = fl.d;
        // A float with an integer's exact value is stored as that integer.
        if (d >= -9223372036854775808.0 && d < 9223372036854775808.0 && std::floor(d) == d) {
          return {0, static_cast<std::int64_t>(d), 0, {}};
        }
        return {1, 0, d, {}};
      }
      case KeyKind::string: return {2, 0, 0, std::string_view(keys_.data() + fl.key_at, fl.key_size)};
      case KeyKind::boolean: return {3, fl.boolean ? 1 : 0, 0, {}};
    }
    return {};
  }

  static bool key_less(const NormalKey& a, const NormalKey& b) {
    if (a.rank != b.rank) return a.rank < b.rank;
    switch (a.rank) {
      case 0:
      case 3: return a.i < b.i;
      case 1: return a.d < b.d;
      default: return a.s < b.s;
    }
  }

  // Writes the table's brackets, or rebuilds its text by the interpreter
  // path's rules when its fields are not already in their final form. A
  // table put in order that is large or a statement's own (`depth` 1), and
  // a table around such a one, becomes a node instead (last_node_): its
  // members' texts stay where they are and only their order is kept.
  void close(Frame& f, std::size_t depth) {
    const std::size_t count = fields_.size() - f.first;
    last_node_.reset();
    if (f.simple_array && count > 0) {
      cost_.pairs += count;
      if (f.has_nodes) {
        make_node(true, [&](std::size_t n) { return f.first + n; }, count);
      } else {
        out_[f.open] = '[';
        out_ += ']';
      }
    } else if (f.simple_object) {
      cost_.pairs += count;
      for (std::size_t k = f.first; k < fields_.size(); ++k) cost_.name_bytes += fields_[k].key_size;
      if (f.has_nodes) {
        make_node(false, [&](std::size_t n) { return f.first + n; }, count);
        for (std::size_t n = 0; n < count; ++n) {
          const Field& fl = fields_[f.first + n];
          last_node_->names.emplace_back(keys_.data() + fl.key_at, fl.key_size);
        }
      } else {
        out_ += '}';
      }
    } else {
      rebuild(f, f.has_nodes || depth == 1 || out_.size() - f.open > kLargeTable);
    }
    keys_.resize(f.keys_mark);
    fields_.resize(f.first);
  }

  // last_node_ made of `count` fields, the n-th being fields_[field(n)].
  template <class FieldAt>
  void make_node(bool array, FieldAt field, std::size_t count) {
    last_node_ = std::make_unique<JsonNode>();
    last_node_->array = array;
    last_node_->items.reserve(count);
    for (std::size_t n = 0; n < count; ++n) {
      Field& fl = fields_[field(n)];
      last_node_->items.push_back({fl.value_at, fl.value_end - fl.value_at, std::move(fl.node)});
    }
  }

  // `as_node`: the table becomes a node; otherwise its text is written again
  // in order in out_.
  void rebuild(Frame& f, bool as_node) {
    const std::size_t first = f.first, last = fields_.size();
    order_.clear();
    for (std::size_t k = first; k < last; ++k) order_.push_back(k);
    // Buffers kept between tables (rebuilding never nests), to spare allocations.
    std::vector<NormalKey>& keys = keys_buffer_;
    keys.resize(last - first);
    for (std::size_t k = first; k < last; ++k) keys[k - first] = normal_key(fields_[k]);
    std::sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
      const NormalKey& ka = keys[a - first];
      const NormalKey& kb = keys[b - first];
      if (key_less(ka, kb)) return true;
      if (key_less(kb, ka)) return false;
      return fields_[a].order < fields_[b].order;
    });
    // The last store of each key decides; nil removes it.
    std::vector<std::size_t>& present = present_;
    present.clear();
    for (std::size_t n = 0; n < order_.size(); ++n) {
      bool last_of_key = n + 1 == order_.size() || key_less(keys[order_[n] - first], keys[order_[n + 1] - first]);
      if (last_of_key && !fields_[order_[n]].nil) present.push_back(order_[n]);
    }
    cost_.pairs += present.size();

    // The fields' texts move aside while the table's text is written again.
    const std::size_t base = f.open + 1;
    auto move_aside = [&] {
      scratch_.assign(out_, base, std::string::npos);
      out_.resize(f.open);
    };
    auto value_text = [&](const Field& fl) {
      return std::string_view(scratch_).substr(fl.value_at - base, fl.value_end - fl.value_at);
    };

    bool all_integers = !present.empty() && std::ranges::all_of(present, [&](std::size_t k) {
      return keys[k - first].rank == 0;
    });
    if (all_integers) {
      // Sorted and distinct: 1..n exactly when the ends are 1 and n.
      const auto n = static_cast<std::int64_t>(present.size());
      if (keys[present.front() - first].i == 1 && keys[present.back() - first].i == n) {
        // Keys past the positional items sit in the hash part, whose traversal
        // order is the interpreter's own: only one of them is certain to come last.
        std::size_t in_hash = 0;
        for (std::size_t k : present) in_hash += keys[k - first].i > static_cast<std::int64_t>(f.positional);
        if (in_hash > 1) unsure();
        if (as_node) {
          make_node(true, [&](std::size_t n2) { return present[n2]; }, present.size());
          return;
        }
        move_aside();
        out_ += '[';
        for (std::size_t n2 = 0; n2 < present.size(); ++n2) {
          if (n2) out_ += ',';
          out_ += value_text(fields_[present[n2]]);
        }
        out_ += ']';
        return;
      }
    }

    std::vector<Member>& members = members_;
    members.clear();
    for (std::size_t k : present) {
      const NormalKey& key = keys[k - first];
      switch (key.rank) {
        case 0: members.push_back({std::to_string(key.i), false, k}); break;
        case 1: members.push_back({float_key_text(key.d), false, k}); break;
        case 2: members.push_back({is_valid_utf8(key.s) ? std::string(key.s) : lossy_utf8(key.s), true, k}); break;
        default: break;  // boolean keys are dropped
      }
    }
    for (const Member& m : members) cost_.name_bytes += m.name.size();
    std::sort(members.begin(), members.end(), [](const Member& a, const Member& b) {
      return a.name != b.name ? a.name < b.name : (!a.text_key && b.text_key);
    });
    std::vector<std::size_t>& in_order = in_order_;
    in_order.clear();
    for (std::size_t n = 0; n < members.size(); ++n) {
      if (n + 1 < members.size() && members[n + 1].name == members[n].name) {
        // A string key wins over a number key; of two string keys that read
        // the same, the winner is the interpreter's traversal order.
        if (members[n].text_key || !members[n + 1].text_key) unsure();
        continue;
      }
      in_order.push_back(n);
    }
    if (as_node) {
      make_node(false, [&](std::size_t n) { return members[in_order[n]].field; }, in_order.size());
      for (std::size_t n : in_order) last_node_->names.push_back(std::move(members[n].name));
      return;
    }
    move_aside();
    out_ += '{';
    for (std::size_t n = 0; n < in_order.size(); ++n) {
      const Member& m = members[in_order[n]];
      if (n) out_ += ',';
      append_json_string(out_, m.name);
      out_ += ':';
      out_ += value_text(fields_[m.field]);
    }
    out_ += '}';
  }

  void chunk() {
    // Room for the text up front: it is rarely longer than the file, and
    // pages not written to cost no memory, while growing would copy it.
    out_.reserve(size_hint_ + 64);
    prefer_large_pages(out_.data(), out_.capacity());
    for (;;) {
      let_go();
      skip_space();
      if (at_end()) break;
      if (in_.data()[pos_] == ';') {
        ++pos_;
        continue;
      }
      if (!is_name_start(in_.data()[pos_])) unsure();
      const std::string global(held(name()));
      if (is_keyword(global) || global == "_ENV") unsure();
      count_string(global);
      ++cost_.statements;
      cost_.instructions += 5;
      skip_space();
      if (at() != '=' || at(1) == '=' || at_end()) unsure();
      ++pos_;
      skip_space();
      out_.clear();
      last_node_.reset();
      fields_.clear();
      keys_.clear();
      registers_ = 2;
      char c = at();
      const char* type = c == '{' ? "table" : (c == '"' || c == '\'' || c == '[') ? "string" : "number";
      bool present = value(0, [] {});
      if (is_name_start(c)) type = "boolean";
      if (global == "ZestwickDB") {
        db_type_ = present ? type : "nil";
        std::swap(db_, out_);
        db_root_ = JsonValue{0, db_.size(), std::move(last_node_)};
      }
    }
  }

  TextWindow in_;
  std::size_t pos_ = 0;           // the reader's place in what in_ holds
  const std::size_t size_hint_;   // the file's size as far as known
  const SavedVariablesLimits& limits_;
  bool over_memory_bound_ = false;
  lua_State* numbers_ = nullptr;  // converts the numerals the quick path does not
  std::string out_;               // the JSON text of the statement being read
  std::unique_ptr<JsonNode> last_node_;  // the table just closed, when it became a node
  std::string db_;                // ZestwickDB's text
  JsonValue db_root_;
  std::string_view db_type_ = "nil";
  std::string scratch_;           // a table's text while it is rebuilt
  std::string scratch_string_;    // a string's bytes with escapes resolved
  bool escaped_ = false;          // the last quoted string had escapes (its bytes may not be UTF-8)
  std::string keys_;              // string keys of the open tables' fields
  std::vector<Field> fields_;     // fields of the open tables, innermost last
  std::vector<std::size_t> order_;
  // rebuild()'s own.
  struct Member {
    std::string name;
    bool text_key;
    std::size_t field;
  };
  std::vector<NormalKey> keys_buffer_;
  std::vector<std::size_t> present_, in_order_;
  std::vector<Member> members_;
  std::vector<std::size_t> pending_fields_;  // positional fields not stored yet, of every open table
  std::unique_ptr<RecentValues> recent_;  // with `distinct`
  std::size_t registers_ = 0;
  std::size_t max_depth_ = 0;
  Cost cost_;
};

}  // namespace

std::optional<Result<JsonPieces>> read_data_only(const TextOpener& open, std::size_t size_hint,
                                                 const SavedVariablesLimits& limits) {
  // Most files fit the quick bound; a large one is read again with the
  // tight one, or at once when its size alone makes the quick one unlikely
  // to fit (it counts some ten to twenty-five bytes of heap for each byte).
  auto pieces = open();
  if (!pieces) return std::nullopt;
  if (size_hint <= limits.memory_bytes / 16) {
    DataOnlyReader quick(std::move(*pieces), size_hint, limits, false);
    auto read = quick.read();
    if (read || !quick.over_memory_bound()) return read;
    pieces = open();
  }
  if (!pieces) return std::nullopt;
  DataOnlyReader tight(std::move(*pieces), size_hint, limits, true);
  return tight.read();
}

std::optional<Result<std::string>> read_data_only_json(std::string_view text, const SavedVariablesLimits& limits,
                                                       std::size_t piece_size) {
  auto open = [&]() -> std::optional<Utf8Pieces> { return Utf8Pieces::of_text(text, piece_size); };
  auto read = read_data_only(open, text.size(), limits);
  if (!read) return std::nullopt;
  if (!*read) return Result<std::string>(fail(read->error()));
  return Result<std::string>(std::move(**read).text());
}

}  // namespace zw
