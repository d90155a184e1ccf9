#pragma once
// RFC 3339 times at nanosecond precision, for every year from 0001 to 9999.
#include <chrono>
#include <string>
#include <string_view>

#include "common/result.hpp"

namespace zw {

// Nanoseconds counted in 128 bits: 64 bits hold only the years 1677 to 2262,
// and a time from outside (an expiry in 9999) must not wrap round.
__extension__ typedef __int128 WideCount;
using WideNanoseconds = std::chrono::duration<WideCount, std::nano>;
using Timestamp = std::chrono::sys_time<WideNanoseconds>;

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
