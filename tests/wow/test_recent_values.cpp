#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "wow/recent_values.hpp"

// Remembering recent values must never take a new value for one met before:
// the reader's count of distinct values stays an upper bound.
TEST(RecentValues, NeverTakesANewValueForOneMetBefore) {
  zw::RecentValues recent;
  int wrongly_met = 0;
  // Far more values than it can hold, near one another in every way.
  for (int i = 0; i < 200'000; ++i) {
    const std::string name = "name" + std::to_string(i);
    wrongly_met += recent.met_before(name);
    wrongly_met += recent.met_before(name + std::string(1, '\0'));
    wrongly_met += recent.met_before(true, static_cast<std::uint64_t>(i));
    double d = i;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &d, sizeof bits);
    wrongly_met += recent.met_before(false, bits);
    // An integer's bits taken as a float's (tiny floats, none of them met).
    wrongly_met += recent.met_before(false, static_cast<std::uint64_t>(i) + 1);
  }
  EXPECT_EQ(wrongly_met, 0);
  EXPECT_FALSE(recent.met_before(""));
  EXPECT_TRUE(recent.met_before(""));
}

TEST(RecentValues, RemembersWhatWasJustMet) {
  zw::RecentValues recent;
  const std::string longest(zw::RecentValues::kLongestString, 'x');
  for (const std::string& s : {std::string("itemId"), longest, std::string("caf\xC3\xA9")}) {
    EXPECT_FALSE(recent.met_before(s)) << s;
    EXPECT_TRUE(recent.met_before(s)) << s;
  }
  EXPECT_FALSE(recent.met_before(true, 7));
  EXPECT_TRUE(recent.met_before(true, 7));
  EXPECT_FALSE(recent.met_before(false, 7));
}
