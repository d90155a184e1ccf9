#pragma once
// A request body held as pieces elsewhere in memory, read out in order as one
// stream: both HTTP clients take the body this way instead of as one string.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace zw::platform {

class BodyPieceReader {
 public:
  explicit BodyPieceReader(const std::vector<std::string_view>& pieces) : pieces_(pieces) {}

  static std::uint64_t total_size(const std::vector<std::string_view>& pieces) {
    std::uint64_t total = 0;
    for (std::string_view piece : pieces) total += piece.size();
    return total;
  }

  // Copies up to `size` further bytes into `out`: how many (0 at the end).
  std::size_t read(char* out, std::size_t size) {
    std::size_t given = 0;
    while (given < size && piece_ < pieces_.size()) {
      std::string_view piece = pieces_[piece_];
      std::size_t n = (std::min)(size - given, piece.size() - offset_);
      std::memcpy(out + given, piece.data() + offset_, n);
      given += n;
      offset_ += n;
      if (offset_ == piece.size()) {
        ++piece_;
        offset_ = 0;
      }
    }
    return given;
  }

  // Back to the first byte (a request sent again).
  void rewind() { piece_ = offset_ = 0; }

 private:
  const std::vector<std::string_view>& pieces_;
  std::size_t piece_ = 0;
  std::size_t offset_ = 0;
};

}  // namespace zw::platform
