// UTF-8 and UTF-16 at the Windows boundary.
#include <gtest/gtest.h>

#include "platform/windows/utf16.hpp"

namespace {

using zw::platform::to_utf16;
using zw::platform::to_utf8;

TEST(Utf16, ValidTextRoundTrips) {
  struct Case {
    std::string utf8;
    std::wstring utf16;
  };
  const Case cases[] = {
      {"", L""},
      {"C:\\Program Files (x86)\\World of Warcraft", L"C:\\Program Files (x86)\\World of Warcraft"},
      {"Zestwick \xC3\x96" "dland", L"Zestwick \x00D6" L"dland"},             // two-byte sequence
      {"\xE6\x97\xA5\xE6\x9C\xAC", L"\x65E5\x672C"},                         // three-byte sequences
      {"raid \xF0\x9F\x90\x89!", std::wstring(L"raid ") + L"\xD83D\xDC09" L"!"},  // a surrogate pair
      {std::string("nul\0inside", 10), std::wstring(L"nul\0inside", 10)},
  };
  for (const Case& c : cases) {
    auto wide = to_utf16(c.utf8);
    ASSERT_TRUE(wide) << c.utf8;
    EXPECT_EQ(*wide, c.utf16) << c.utf8;
    EXPECT_EQ(to_utf8(*wide), c.utf8);
  }
}

TEST(Utf16, InvalidUtf8IsRefusedRatherThanGuessed) {
  const std::string bad[] = {
      "\x80",              // a continuation byte alone
      "ab\xC3",            // cut off at the end
      "\xE6\x97" "x",      // cut off before another character
      "\xC0\xAF",          // overlong '/'
      "\xE0\x80\xAF",      // overlong '/', three bytes
      "\xED\xA0\x80",      // an encoded surrogate
      "\xF4\x90\x80\x80",  // beyond U+10FFFF
      "\xF5\x80\x80\x80",  // a byte that never occurs
  };
  for (const std::string& text : bad) {
    auto wide = to_utf16(text);
    ASSERT_FALSE(wide) << testing::PrintToString(text);
    EXPECT_EQ(wide.error(), "the text is not valid UTF-8");
  }
}

TEST(Utf16, UnpairedSurrogatesFromTheSystemBecomeReplacementCharacters) {
  struct Case {
    std::wstring utf16;
    const char* utf8;
  };
  const Case cases[] = {
      {std::wstring(L"a") + L"\xD83D", "a\xEF\xBF\xBD"},                  // high surrogate at the end
      {std::wstring(L"\xDC09") + L"b", "\xEF\xBF\xBD" "b"},               // low surrogate alone
      {std::wstring(L"\xD83D") + L"x", "\xEF\xBF\xBD" "x"},               // high followed by no low
      {std::wstring(L"\xD83D\xD83D\xDC09"), "\xEF\xBF\xBD\xF0\x9F\x90\x89"},  // one lost, one paired
  };
  for (const Case& c : cases) EXPECT_EQ(to_utf8(c.utf16), c.utf8);
}

}  // namespace
