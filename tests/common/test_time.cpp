/*
 * Checks the conversion between timestamps and RFC 3339 text in both directions, along with the
 * count of Unix seconds. Inputs are built from a calendar day plus a time since midnight, then
 * compared with exact strings, exact instants or a refusal. The tests share no state, so their
 * order does not matter.
 */
#include <gtest/gtest.h>

#include "common/time.hpp"

using namespace std::chrono;

namespace {
zw::Timestamp at(sys_days day, nanoseconds since_midnight) { return zw::Timestamp(day) + since_midnight; }
}  // namespace

TEST(Rfc3339, FormatsUtcWithFewestExactFractionDigits) {
  sys_days day = 2026y / March / 1d;
  struct Case {
    nanoseconds ns;
    const char* text;
  } cases[] = {
      {hours(18) + minutes(4) + seconds(5), "2026-03-01T18:04:05+00:00"},
      {seconds(5) + milliseconds(120), "2026-03-01T00:00:05.120+00:00"},
      {seconds(5) + microseconds(1), "2026-03-01T00:00:05.000001+00:00"},
      {seconds(5) + nanoseconds(7), "2026-03-01T00:00:05.000000007+00:00"},
      {seconds(5) + nanoseconds(123456780), "2026-03-01T00:00:05.123456780+00:00"},
  };
  // Fractions come in groups of three digits: none for a whole second, then 3, 6 or 9. 120 ms
  // gives ".120", and 123456780 ns needs all nine digits, so its last zero stays.
  for (const auto& c : cases) EXPECT_EQ(zw::format_rfc3339(at(day, c.ns)), c.text);
}

TEST(Rfc3339, ParsesAnyOffsetAtNanosecondPrecision) {
  // 18:00 at +02:00 and 15:30 at -00:30 are both 16:00 UTC. The last text has a tenth fraction
  // digit, which is cut off: 1.9 ns reads as 1 ns, not 2.
  zw::Timestamp expected = at(2026y / March / 1d, hours(16) + seconds(5) + nanoseconds(1));
  for (const char* text : {"2026-03-01T16:00:05.000000001Z", "2026-03-01T18:00:05.000000001+02:00",
                           "2026-03-01T15:30:05.000000001-00:30", "2026-03-01t16:00:05.000000001z",
                           "2026-03-01T16:00:05.0000000019+00:00"}) {
    auto t = zw::parse_rfc3339(text);
    ASSERT_TRUE(t) << text;
    EXPECT_EQ(*t, expected) << text;
  }
}

TEST(Rfc3339, RejectsMalformedTexts) {
  for (const char* text : {"", "2026-03-01", "2026-03-01T16:00:05", "2026-02-30T00:00:00Z", "2026-03-01T24:00:00Z",
                           "2026-03-01T16:00:05.Z", "2026-03-01T16:00:05+0200", "2026-03-01T16:00:05Z trailing",
                           "soon"}) {
    EXPECT_FALSE(zw::parse_rfc3339(text)) << text;
  }
}

TEST(Rfc3339, RoundTrips) {
  zw::Timestamp t = at(2024y / February / 29d, hours(23) + minutes(59) + seconds(59) + microseconds(999999));
  EXPECT_EQ(*zw::parse_rfc3339(zw::format_rfc3339(t)), t);
  // The fraction .999999 is dropped; rounding up would give 1709251200, the first second of March.
  EXPECT_EQ(zw::unix_seconds(t), 1709251199);
}

TEST(Rfc3339, EveryYearFromOneTo9999KeepsItsPlace) {
  const zw::Timestamp now = at(2026y / March / 1d, hours(12));
  struct Case {
    const char* text;
    long long unix;
    bool future;
  } cases[] = {
      {"0001-01-01T00:00:00+00:00", -62135596800, false},
      {"1600-01-01T00:00:00+00:00", -11676096000, false},
      {"1677-09-21T00:12:43+00:00", -9223372037, false},
      {"2262-04-11T23:47:17+00:00", 9223372037, true},
      {"9999-12-31T23:59:59.999999999+00:00", 253402300799, true},
  };
  // A signed 64-bit count of nanoseconds ends near 9223372036.85 seconds either side of 1970. The
  // 1677 and 2262 rows lie just past those ends, so such a count would wrap and fail the
  // comparison with now.
  for (const auto& c : cases) {
    auto t = zw::parse_rfc3339(c.text);
    ASSERT_TRUE(t) << c.text;
    EXPECT_EQ(zw::format_rfc3339(*t), c.text);
    EXPECT_EQ(zw::unix_seconds(*t), c.unix) << c.text;
    EXPECT_EQ(*t > now, c.future) << c.text;
  }
}
