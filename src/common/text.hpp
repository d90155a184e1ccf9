#pragma once
// Text helpers: lossy UTF-8, white space trimming, ASCII case folding.
#include <string>
#include <string_view>

namespace zw {

// True when `bytes` is valid UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

// `bytes` with every maximal invalid UTF-8 subsequence replaced by U+FFFD.
std::string lossy_utf8(std::string_view bytes);

// `text` without Unicode white space at both ends.
std::string_view trim(std::string_view text);

// ASCII letters A-Z folded to a-z; every other byte unchanged.
std::string ascii_lower(std::string_view text);

// Equal after ASCII case folding (same length in bytes required).
bool iequals_ascii(std::string_view a, std::string_view b);

}  // namespace zw
