#pragma once
// Comparing addon version texts such as "0.18.2".
#include <string_view>

namespace zw {

// True when version `a` is older than `b`. A version is trimmed and split at
// each '.'; each part, trimmed, is an unsigned decimal number with an optional
// leading '+'. A part that is empty, holds anything else or overflows counts as
// 0, and so does a missing part: 0.18 equals 0.18.0, 0.9.1 is older than 0.18.0.
bool version_is_older(std::string_view a, std::string_view b);

}  // namespace zw
