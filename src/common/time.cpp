/*
 * Converts between RFC 3339 text and UTC time points. Parsing checks the date and time at fixed
 * positions, then moves `pos` through the optional fraction and the required offset, and refuses
 * any text left over. Formatting splits a time into its day and the time since midnight.
 */
#include "common/time.hpp"

#include <cstdio>

namespace zw {

using namespace std::chrono;

Timestamp now_utc() { return time_point_cast<WideNanoseconds>(system_clock::now()); }

std::string format_rfc3339(Timestamp t) {
  // Rounding down, not towards zero, keeps the time of day non-negative before 1970: one second
  // before the epoch is 23:59:59 on 1969-12-31.
  auto day = floor<days>(t);
  year_month_day ymd{day};
  hh_mm_ss<nanoseconds> hms{nanoseconds(t - day)};
  char buf[64];
  int n = std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(ymd.year()),
                        static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                        static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                        static_cast<int>(hms.seconds().count()));
  std::string out(buf, static_cast<std::size_t>(n));
  long long ns = hms.subseconds().count();
  if (ns != 0) {
    // 120000000 ns gives ".120", while 120500000 ns needs six digits and gives ".120500".
    if (ns % 1000000 == 0) {
      std::snprintf(buf, sizeof buf, ".%03lld", ns / 1000000);
    } else if (ns % 1000 == 0) {
      std::snprintf(buf, sizeof buf, ".%06lld", ns / 1000);
    } else {
      std::snprintf(buf, sizeof buf, ".%09lld", ns);
    }
    out += buf;
  }
  out += "+00:00";
  return out;
}

namespace {

bool digits(std::string_view s, std::size_t pos, std::size_t count, int* out) {
  if (pos + count > s.size()) return false;
  int v = 0;
  for (std::size_t i = pos; i < pos + count; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  *out = v;
  return true;
}

}  // namespace

Result<Timestamp> parse_rfc3339(std::string_view s) {
  const auto bad = [&] { return fail("invalid RFC 3339 time: " + std::string(s.substr(0, 64))); };
  int y, mo, d, h, mi, sec;
  // The size test must come before the direct reads such as s[4]; `digits` checks its own range.
  if (!digits(s, 0, 4, &y) || s.size() < 19 || s[4] != '-' || !digits(s, 5, 2, &mo) || s[7] != '-' ||
      !digits(s, 8, 2, &d) || (s[10] != 'T' && s[10] != 't' && s[10] != ' ') || !digits(s, 11, 2, &h) ||
      s[13] != ':' || !digits(s, 14, 2, &mi) || s[16] != ':' || !digits(s, 17, 2, &sec)) {
    return bad();
  }
  year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  // Second 60 is let through for leap seconds and carries over in the sum below: 23:59:60 becomes
  // 00:00:00 of the next day.
  if (!ymd.ok() || h > 23 || mi > 59 || sec > 60) return bad();
  std::size_t pos = 19;
  long long frac = 0;
  if (pos < s.size() && s[pos] == '.') {
    ++pos;
    std::size_t start = pos;
    long long scale = 100000000;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
      // The first digit counts 100000000 ns, so ".5" gives 500000000. After nine digits `scale` is
      // 0, and further digits add nothing.
      frac += (s[pos] - '0') * scale;
      scale /= 10;
      ++pos;
    }
    if (pos == start) return bad();
  }
  if (pos >= s.size()) return bad();
  long long offset_minutes = 0;
  if (s[pos] == 'Z' || s[pos] == 'z') {
    ++pos;
  } else if (s[pos] == '+' || s[pos] == '-') {
    int oh, om;
    if (!digits(s, pos + 1, 2, &oh) || pos + 3 >= s.size() || s[pos + 3] != ':' || !digits(s, pos + 4, 2, &om) ||
        oh > 23 || om > 59) {
      return bad();
    }
    offset_minutes = (oh * 60 + om) * (s[pos] == '-' ? -1 : 1);
    pos += 6;
  } else {
    return bad();
  }
  if (pos != s.size()) return bad();
  Timestamp t = Timestamp(sys_days{ymd}) + hours{h} + minutes{mi} + seconds{sec} + nanoseconds{frac};
  // The text holds local time, which is UTC plus the offset, so the offset is taken off:
  // 10:00+02:00 is 08:00 UTC.
  return t - minutes{offset_minutes};
}

// Half a second before the epoch gives -1, not 0.
long long unix_seconds(Timestamp t) { return floor<seconds>(t).time_since_epoch().count(); }

}  // namespace zw
