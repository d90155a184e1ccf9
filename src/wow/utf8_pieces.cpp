#include "wow/utf8_pieces.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/paths.hpp"
#include "common/text.hpp"

namespace zw {
namespace {

// How many bytes at the end of `bytes` begin a UTF-8 sequence whose remaining
// bytes have not arrived yet (0 to 3). Whether they are valid is decided once
// the rest is there.
std::size_t incomplete_tail(std::string_view bytes) {
  for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
    auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: its lead is further back
    std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > back ? back : 0;
  }
  return 0;
}

}  // namespace

Utf8Pieces::Utf8Pieces(Source source, std::size_t piece_size) : source_(std::move(source)), buffer_(piece_size + 4) {}

Utf8Pieces Utf8Pieces::of_text(std::string_view text, std::size_t piece_size) {
  return Utf8Pieces(
      [rest = text](char* buffer, std::size_t size) mutable -> std::optional<std::size_t> {
        std::size_t n = std::min(size, rest.size());
        std::memcpy(buffer, rest.data(), n);
        rest.remove_prefix(n);
        return n;
      },
      piece_size);
}

std::string_view Utf8Pieces::finish() noexcept {
  ended_ = true;
  return {};
}

std::string_view Utf8Pieces::next() noexcept {
  if (ended_) return {};
  std::memmove(buffer_.data(), buffer_.data() + given_, held_);
  std::size_t filled = held_;
  given_ = held_ = 0;
  for (;;) {
    auto n = source_(buffer_.data() + filled, buffer_.size() - filled);
    if (!n) {
      read_error_ = errno;
      return finish();
    }
    bool at_end = *n == 0;
    filled += *n;
    std::string_view bytes(buffer_.data(), filled);
    std::size_t tail = at_end ? 0 : incomplete_tail(bytes);
    std::string_view piece = bytes.substr(0, filled - tail);
    if (!is_valid_utf8(piece)) {
      not_utf8_ = true;
      return finish();
    }
    if (at_end) {
      ended_ = true;
      return piece;
    }
    if (!piece.empty()) {
      given_ = piece.size();
      held_ = tail;
      return piece;
    }
    // Only the start of one sequence so far: read on.
  }
}

void Utf8Pieces::drain() noexcept {
  while (!next().empty()) {
  }
}

std::optional<std::string> Utf8Pieces::failure() const {
  if (not_utf8_) return "the file is not valid UTF-8 text";
  if (read_error_) return errno_text(read_error_);
  return std::nullopt;
}

}  // namespace zw
