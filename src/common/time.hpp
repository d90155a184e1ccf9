#pragma once
// RFC 3339 times at nanosecond precision.
#include <chrono>
#include <string>
#include <string_view>

#include "common/result.hpp"

namespace zw {

using Timestamp = std::chrono::sys_time<std::chrono::nanoseconds>;

Timestamp now_utc();

// UTC with the offset "+00:00" and a fraction only when it is not zero, with
// 3, 6 or 9 digits: the fewest that are exact. Example: 2026-03-01T18:04:05.120+00:00
std::string format_rfc3339(Timestamp t);

// Parses an RFC 3339 date-time with any offset ("Z" or ±hh:mm) and a fraction
// of any length (digits past the ninth are dropped).
Result<Timestamp> parse_rfc3339(std::string_view text);

// Whole Unix seconds, rounded down.
long long unix_seconds(Timestamp t);

}  // namespace zw
