#pragma once
// A source's bytes handed out in pieces that are each valid UTF-8, so a large
// file can be checked and parsed as it is read instead of held whole.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zw {

class Utf8Pieces {
 public:
  // Fills a buffer: how many bytes it wrote, 0 at the end, or none on failure
  // with the system's error number left in errno. Must not throw.
  using Source = std::function<std::optional<std::size_t>(char* buffer, std::size_t size)>;

  Utf8Pieces(Source source, std::size_t piece_size);

  // The pieces of `text`, held elsewhere and alive while they are read.
  static Utf8Pieces of_text(std::string_view text, std::size_t piece_size);

  // The next piece, or an empty one at the end, after bytes that are not
  // UTF-8 and after a failed read. A sequence split between two reads is
  // held back for the next piece. Valid until the next call.
  std::string_view next() noexcept;

  // Reads and checks whatever is left (for a reader that stopped early).
  void drain() noexcept;

  // "the file is not valid UTF-8 text" or the system's text of a failed read.
  std::optional<std::string> failure() const;

 private:
  std::string_view finish() noexcept;

  Source source_;
  std::vector<char> buffer_;
  std::size_t given_ = 0;  // bytes handed out last time, at the front of buffer_
  std::size_t held_ = 0;   // the incomplete sequence after them
  bool ended_ = false;
  bool not_utf8_ = false;
  int read_error_ = 0;
};

}  // namespace zw
