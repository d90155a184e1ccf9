#pragma once
// Short strings and numbers met recently, in a fixed amount of memory, so a
// reader can count each distinct one about once. A value is remembered until
// another one takes its place; met again after that, it counts again. The
// count is therefore never below the number of distinct values.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace zw {

class RecentValues {
 public:
  static constexpr std::size_t kLongestString = 40;

  RecentValues();

  // Whether `bytes` (at most kLongestString long) is remembered as met
  // before; it is remembered from now on either way.
  bool met_before(std::string_view bytes);
  // The same for a number: an integer's or a float's bits.
  bool met_before(bool integer, std::uint64_t bits);

 private:
  struct StringSlot {
    std::uint64_t hash = 0;
    std::uint8_t size = 0;
    bool used = false;
    std::array<char, kLongestString> bytes{};
  };
  struct NumberSlot {
    std::uint64_t bits = 0;
    std::uint8_t kind = 0;  // 0 unused, 1 integer, 2 float
  };
  std::vector<StringSlot> strings_;
  std::vector<NumberSlot> numbers_;
};

}  // namespace zw
