#include "wow/data_only_reader.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <unordered_set>
#include <vector>

#include <lua5.4/lauxlib.h>
#include <lua5.4/lua.h>

#include "common/text.hpp"
#include "wow/lua_json_writer.hpp"
#include "wow/number_text.hpp"

namespace zw {
namespace {

// Positional items the interpreter's constructor code stores in one batch.
constexpr std::uint32_t kBatch = 50;
// Nesting well inside the parser's C-level limit (200 levels).
constexpr std::size_t kMaxNesting = 100;
// Registers well inside the parser's limit (255): each open table holds one,
// its pending positional items one each, and a keyed field two more.
constexpr std::size_t kMaxRegisters = 200;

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
  std::size_t value_at = 0, value_end = 0;  // the value's JSON text in out_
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
  // `distinct`: count each short string and number once, as the interpreter
  // keeps them (a tighter bound, at the price of a set of them); otherwise
  // every one is counted each time it is met.
  DataOnlyReader(std::string_view text, const SavedVariablesLimits& limits, bool distinct)
      : text_(text), p_(text.data()), end_(text.data() + text.size()), limits_(limits), distinct_(distinct) {}

  // The answer was none only because the memory bound passed the limit.
  bool over_memory_bound() const { return over_memory_bound_; }
  ~DataOnlyReader() {
    if (numbers_) lua_close(numbers_);
  }
  DataOnlyReader(const DataOnlyReader&) = delete;
  DataOnlyReader& operator=(const DataOnlyReader&) = delete;

  std::optional<Result<std::string>> read() {
    if (!is_valid_utf8(text_)) return std::nullopt;
    try {
      chunk();
    } catch (const Unsure&) {
      return std::nullopt;
    } catch (const OverMemoryBound&) {
      over_memory_bound_ = true;
      return std::nullopt;
    }
    if (!within_limits()) return std::nullopt;
    if (db_type_ != "table") return fail("ZestwickDB missing: expected a table, found " + std::string(db_type_));
    return std::move(db_);
  }

 private:
  char at(std::size_t ahead = 0) const { return static_cast<std::size_t>(end_ - p_) > ahead ? p_[ahead] : '\0'; }

  bool within_limits() {
    // The JSON writer counts its text, every pair and every name on top of the heap.
    std::uint64_t heap = cost_.heap(text_.size());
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
      char c = at();
      if (p_ == end_) return;
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
        ++p_;
      } else if (c == '-' && at(1) == '-') {
        p_ += 2;
        if (at() == '[') {
          const char* q = p_ + 1;
          while (q < end_ && *q == '=') ++q;
          if (q < end_ && *q == '[') {
            std::size_t level = static_cast<std::size_t>(q - p_ - 1);
            p_ = q + 1;
            skip_long_bracket_body(level);
            continue;
          }
        }
        while (p_ < end_ && *p_ != '\n' && *p_ != '\r') ++p_;
      } else {
        return;
      }
    }
  }

  // Moves past the closing bracket of level `level`; the body's start and end.
  std::pair<const char*, const char*> skip_long_bracket_body(std::size_t level) {
    const char* body = p_;
    for (const char* q = p_;;) {
      q = static_cast<const char*>(std::memchr(q, ']', static_cast<std::size_t>(end_ - q)));
      if (!q) unsure();  // unfinished long string or comment
      const char* r = q + 1;
      std::size_t n = 0;
      while (r < end_ && *r == '=' && n < level) ++r, ++n;
      if (n == level && r < end_ && *r == ']') {
        p_ = r + 1;
        return {body, q};
      }
      q = q + 1;
    }
  }

  // A long string's bytes: the first line break dropped, every line break as "\n".
  std::string_view long_string(std::size_t level) {
    auto [body, close] = skip_long_bracket_body(level);
    std::string_view raw(body, static_cast<std::size_t>(close - body));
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

  // A quoted string's bytes, escapes resolved; p_ on the quote.
  std::string_view quoted_string() {
    const char quote = *p_++;
    const char* start = p_;
    const char* q = p_;
    while (q < end_ && *q != quote && *q != '\\' && *q != '\n' && *q != '\r') ++q;
    if (q == end_ || *q == '\n' || *q == '\r') unsure();  // unfinished string
    if (*q == quote) {
      p_ = q + 1;
      count_token(static_cast<std::size_t>(q - start) + 2);
      return {start, static_cast<std::size_t>(q - start)};
    }
    std::string& s = scratch_string_;
    s.assign(start, q);
    p_ = q;
    for (;;) {
      if (p_ == end_) unsure();
      char c = *p_;
      if (c == quote) {
        ++p_;
        break;
      }
      if (c == '\n' || c == '\r') unsure();
      if (c != '\\') {
        s += c;
        ++p_;
        continue;
      }
      ++p_;
      if (p_ == end_) unsure();
      c = *p_;
      switch (c) {
        case 'a': s += '\a'; ++p_; break;
        case 'b': s += '\b'; ++p_; break;
        case 'f': s += '\f'; ++p_; break;
        case 'n': s += '\n'; ++p_; break;
        case 'r': s += '\r'; ++p_; break;
        case 't': s += '\t'; ++p_; break;
        case 'v': s += '\v'; ++p_; break;
        case '\\': case '"': case '\'': s += c; ++p_; break;
        case '\n': case '\r': {
          s += '\n';
          ++p_;
          if (p_ < end_ && (*p_ == '\n' || *p_ == '\r') && *p_ != c) ++p_;
          break;
        }
        case 'x': {
          if (!is_hex(at(1)) || !is_hex(at(2))) unsure();
          s += static_cast<char>(hex_value(at(1)) * 16 + hex_value(at(2)));
          p_ += 3;
          break;
        }
        case 'u': {
          if (at(1) != '{' || !is_hex(at(2))) unsure();
          p_ += 2;
          std::uint32_t r = 0;
          while (p_ < end_ && is_hex(*p_)) {
            if (r > (0x7FFFFFFFu >> 4)) unsure();  // past the largest value
            r = (r << 4) + static_cast<std::uint32_t>(hex_value(*p_));
            ++p_;
          }
          if (at() != '}') unsure();
          ++p_;
          append_utf8_escape(s, r);
          break;
        }
        case 'z': {
          ++p_;
          while (p_ < end_ && is_space(*p_)) ++p_;
          break;
        }
        default: {
          if (!is_digit(c)) unsure();
          int r = 0;
          for (int i = 0; i < 3 && p_ < end_ && is_digit(*p_); ++i, ++p_) r = r * 10 + (*p_ - '0');
          if (r > 255) unsure();
          s += static_cast<char>(r);
        }
      }
    }
    count_token(static_cast<std::size_t>(p_ - start) + 1);
    return s;
  }

  // A numeral as the interpreter's lexer delimits and converts it.
  struct Number {
    bool integer;
    std::int64_t i;
    double d;
  };
  Number numeral() {
    const char* start = p_;
    const char* expo = "Ee";
    char first = *p_++;
    bool digits_only = is_digit(first);
    if (first == '0' && (at() == 'x' || at() == 'X')) {
      ++p_;
      expo = "Pp";
      digits_only = false;
    }
    for (;;) {
      char c = at();
      if (p_ < end_ && (c == expo[0] || c == expo[1])) {
        digits_only = false;
        ++p_;
        if (at() == '-' || at() == '+') ++p_;
      } else if (p_ < end_ && (is_hex(c) || c == '.')) {
        digits_only = digits_only && is_digit(c);
        ++p_;
      } else {
        break;
      }
    }
    if (p_ < end_ && is_name_start(at())) unsure();  // a numeral touching a letter
    std::size_t size = static_cast<std::size_t>(p_ - start);
    count_token(size);
    if (digits_only && size <= 18) {
      std::int64_t v = 0;
      for (const char* q = start; q < p_; ++q) v = v * 10 + (*q - '0');
      count_number(true, static_cast<std::uint64_t>(v));
      return {true, v, 0};
    }
    if (!numbers_) {
      numbers_ = luaL_newstate();
      if (!numbers_) unsure();
    }
    std::string numeral_text(start, size);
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
      ++p_;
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

  std::string_view name() {
    const char* start = p_;
    while (p_ < end_ && is_name_char(*p_)) ++p_;
    count_token(static_cast<std::size_t>(p_ - start));
    return {start, static_cast<std::size_t>(p_ - start)};
  }

  bool starts_long_bracket() const {
    const char* q = p_ + 1;
    while (q < end_ && *q == '=') ++q;
    return q < end_ && *q == '[';
  }
  std::size_t long_bracket_level() {
    const char* q = p_ + 1;
    while (*q == '=') ++q;
    std::size_t level = static_cast<std::size_t>(q - p_ - 1);
    p_ = q + 1;
    return level;
  }

  // The interpreter keeps one copy of each short string (interned) and one
  // constant for each distinct value; a long string is allocated each time
  // it is met, and charged each time here.
  void count_string(std::string_view bytes) {
    constexpr std::size_t kLongString = 40;
    if (distinct_ && bytes.size() <= kLongString) {
      const bool in_text = bytes.data() >= text_.data() && bytes.data() <= text_.data() + text_.size();
      if (!in_text) bytes = escaped_strings_.emplace_back(bytes);
      if (!distinct_strings_.insert(bytes).second) return;
    }
    ++cost_.strings;
    cost_.string_bytes += bytes.size();
  }

  // A negated literal is a constant of its own besides the literal.
  void count_number(bool integer, std::uint64_t bits) {
    if (!distinct_ || (integer ? distinct_integers_ : distinct_floats_).insert(bits).second) ++cost_.numbers;
  }

  // The value at p_ written to out_ (nothing for nil); false for nil.
  // `before` writes what goes ahead of a value that is not nil.
  template <class Before>
  bool value(std::size_t depth, Before before) {
    cost_.instructions += 2;
    char c = at();
    if (p_ == end_) unsure();
    if (c == '{') {
      before();
      ++p_;
      table(depth + 1);
      return true;
    }
    if (c == '"' || c == '\'') {
      std::string_view s = quoted_string();
      count_string(s);
      before();
      append_json_string(out_, s);
      return true;
    }
    if (c == '[' && starts_long_bracket()) {
      std::string_view s = long_string(long_bracket_level());
      count_string(s);
      before();
      append_json_string(out_, s);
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
      std::string_view word = name();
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
      skip_space();
      if (at() == '}' && p_ < end_) {
        ++p_;
        break;
      }
      if (f.pending == kBatch) store_pending(f);
      field(f, depth);
      skip_space();
      char c = at();
      if (p_ < end_ && (c == ',' || c == ';')) {
        ++p_;
        continue;
      }
      if (p_ < end_ && c == '}') {
        ++p_;
        break;
      }
      unsure();
    }
    store_pending(f);
    registers_ -= 3 + f.pending;
    close(f);
    // The bound only grows: once past the memory limit, stop early.
    if (cost_.heap(text_.size()) + out_.size() > limits_.memory_bytes) throw OverMemoryBound{};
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
    std::string_view string_key;
    char c = at();
    if (c == '[' && !starts_long_bracket()) {
      // [key] = value
      ++p_;
      skip_space();
      keyed = true;
      cost_.instructions += 3;
      char k = at();
      if (k == '"' || k == '\'') {
        string_key = quoted_string();
        fl.kind = KeyKind::string;
      } else if (k == '[' && starts_long_bracket()) {
        string_key = long_string(long_bracket_level());
        fl.kind = KeyKind::string;
      } else if (is_name_start(k)) {
        std::string_view word = name();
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
      ++p_;
      skip_space();
      if (at() != '=' || at(1) == '=') unsure();
      ++p_;
      skip_space();
    } else if (is_name_start(c)) {
      const char* save = p_;
      std::string_view word = name();
      skip_space();
      if (at() == '=' && at(1) != '=' && !is_keyword(word)) {
        keyed = true;
        cost_.instructions += 3;
        fl.kind = KeyKind::string;
        string_key = word;
        ++p_;
        skip_space();
      } else {
        p_ = save;  // a value (true, false, nil) or something the interpreter must see
      }
    }
    if (fl.kind == KeyKind::string) {
      count_string(string_key);
      fl.key_at = keys_.size();
      fl.key_size = string_key.size();
      keys_.append(string_key);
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
        if (!ascending || !is_valid_utf8(key)) f.simple_object = false;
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
        append_json_string(out_, std::string_view(keys_.data() + fl.key_at, fl.key_size));
        out_ += ':';
      }
      fl.value_at = out_.size();
    });
    if (keyed) registers_ -= 2;
    fl.nil = !present;
    if (present) {
      fl.value_end = out_.size();
    } else {
      f.simple_array = false;
      f.simple_object = false;
    }
    fields_.push_back(fl);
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
  // path's rules when its fields are not already in their final form.
  void close(Frame& f) {
    const std::size_t count = fields_.size() - f.first;
    if (f.simple_array && count > 0) {
      out_[f.open] = '[';
      out_ += ']';
      cost_.pairs += count;
    } else if (f.simple_object) {
      out_ += '}';
      cost_.pairs += count;
      for (std::size_t k = f.first; k < fields_.size(); ++k) cost_.name_bytes += fields_[k].key_size;
    } else {
      rebuild(f);
    }
    keys_.resize(f.keys_mark);
    fields_.resize(f.first);
  }

  void rebuild(Frame& f) {
    const std::size_t first = f.first, last = fields_.size();
    order_.clear();
    for (std::size_t k = first; k < last; ++k) order_.push_back(k);
    std::vector<NormalKey> keys(last - first);
    for (std::size_t k = first; k < last; ++k) keys[k - first] = normal_key(fields_[k]);
    std::sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
      const NormalKey& ka = keys[a - first];
      const NormalKey& kb = keys[b - first];
      if (key_less(ka, kb)) return true;
      if (key_less(kb, ka)) return false;
      return fields_[a].order < fields_[b].order;
    });
    // The last store of each key decides; nil removes it.
    std::vector<std::size_t> present;
    for (std::size_t n = 0; n < order_.size(); ++n) {
      bool last_of_key = n + 1 == order_.size() || key_less(keys[order_[n] - first], keys[order_[n + 1] - first]);
      if (last_of_key && !fields_[order_[n]].nil) present.push_back(order_[n]);
    }
    cost_.pairs += present.size();

    const std::size_t base = f.open + 1;
    scratch_.assign(out_, base, std::string::npos);
    out_.resize(f.open);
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
        out_ += '[';
        for (std::size_t n2 = 0; n2 < present.size(); ++n2) {
          if (n2) out_ += ',';
          out_ += value_text(fields_[present[n2]]);
        }
        out_ += ']';
        return;
      }
    }

    struct Member {
      std::string name;
      bool text_key;
      std::size_t field;
    };
    std::vector<Member> members;
    members.reserve(present.size());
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
    out_ += '{';
    bool any = false;
    for (std::size_t n = 0; n < members.size(); ++n) {
      if (n + 1 < members.size() && members[n + 1].name == members[n].name) {
        // A string key wins over a number key; of two string keys that read
        // the same, the winner is the interpreter's traversal order.
        if (members[n].text_key || !members[n + 1].text_key) unsure();
        continue;
      }
      if (any) out_ += ',';
      any = true;
      append_json_string(out_, members[n].name);
      out_ += ':';
      out_ += value_text(fields_[members[n].field]);
    }
    out_ += '}';
  }

  void chunk() {
    out_.reserve(text_.size() / 2 + 64);
    for (;;) {
      skip_space();
      if (p_ == end_) break;
      if (*p_ == ';') {
        ++p_;
        continue;
      }
      if (!is_name_start(*p_)) unsure();
      std::string_view global = name();
      if (is_keyword(global) || global == "_ENV") unsure();
      count_string(global);
      ++cost_.statements;
      cost_.instructions += 5;
      skip_space();
      if (at() != '=' || at(1) == '=' || p_ == end_) unsure();
      ++p_;
      skip_space();
      out_.clear();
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
      }
    }
  }

  std::string_view text_;
  const char* p_;
  const char* end_;
  const SavedVariablesLimits& limits_;
  const bool distinct_;
  bool over_memory_bound_ = false;
  lua_State* numbers_ = nullptr;  // converts the numerals the quick path does not
  std::string out_;               // the JSON text of the statement being read
  std::string db_;                // ZestwickDB's text
  std::string_view db_type_ = "nil";
  std::string scratch_;           // a table's text while it is rebuilt
  std::string scratch_string_;    // a string's bytes with escapes resolved
  std::string keys_;              // string keys of the open tables' fields
  std::vector<Field> fields_;     // fields of the open tables, innermost last
  std::vector<std::size_t> order_;
  std::vector<std::size_t> pending_fields_;  // positional fields not stored yet, of every open table
  std::unordered_set<std::string_view> distinct_strings_;  // short strings met, in the text or below
  std::deque<std::string> escaped_strings_;               // short strings made from escapes
  std::unordered_set<std::uint64_t> distinct_integers_, distinct_floats_;
  std::size_t registers_ = 0;
  std::size_t max_depth_ = 0;
  Cost cost_;
};

}  // namespace

std::optional<Result<std::string>> read_data_only_json(std::string_view text, const SavedVariablesLimits& limits) {
  // Most files fit the quick bound; a large one is read again with the tight one.
  DataOnlyReader quick(text, limits, false);
  auto read = quick.read();
  if (read || !quick.over_memory_bound()) return read;
  DataOnlyReader tight(text, limits, true);
  return tight.read();
}

}  // namespace zw
