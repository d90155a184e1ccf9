#pragma once
// A file's text as a reader goes through it, one piece at a time: only the
// bytes from the last point the reader let go of are held, so a large file
// is never held whole. Positions are indexes into what is held; reading on
// keeps them valid (the bytes may move), letting go shifts them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "wow/utf8_pieces.hpp"

namespace zw {

class TextWindow {
 public:
  explicit TextWindow(Utf8Pieces pieces) : pieces_(std::move(pieces)) {}

  const char* data() const { return held_.data(); }
  std::size_t size() const { return held_.size(); }

  // Whether byte `i` exists, reading on as far as needed.
  bool has(std::size_t i) { return i < held_.size() || read_until(i); }
  // Byte `i`, or '\0' past the end (has() tells the two apart).
  char at(std::size_t i) { return has(i) ? held_[i] : '\0'; }

  // Appends the next piece; false at the end of the text.
  bool read_more();

  // Lets go of the bytes before `i`: what was at `i` is now at 0.
  void forget_before(std::size_t i) {
    held_.erase(0, i);
    forgotten_ += i;
  }

  // Bytes read so far, held or not.
  std::uint64_t bytes_read() const { return forgotten_ + held_.size(); }

  // Why the text ended early: not UTF-8, or a failed read.
  std::optional<std::string> failure() const { return pieces_.failure(); }

 private:
  bool read_until(std::size_t i);

  Utf8Pieces pieces_;
  std::string held_;
  std::uint64_t forgotten_ = 0;
  bool ended_ = false;
};

}  // namespace zw
