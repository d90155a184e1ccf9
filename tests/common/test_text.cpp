/*
 * Checks the byte-level text helpers: repairing UTF-8, trimming, ASCII case folding and clipping
 * to a byte limit. Text outside ASCII is spelled as hex escapes; EF BF BD is the replacement
 * character U+FFFD.
 */
#include <gtest/gtest.h>

#include "common/clip_text.hpp"
#include "common/text.hpp"

TEST(LossyUtf8, ReplacesEachMaximalInvalidSubsequence) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"plain", "plain"},
      {"caf\xC3\xA9", "caf\xC3\xA9"},
      {"a\xFF" "b", "a\xEF\xBF\xBD" "b"},
      {"\xE2\x82", "\xEF\xBF\xBD"},                        // truncated sequence: one replacement
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},            // overlong form
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
      {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // past U+10FFFF
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(zw::lossy_utf8(c.in), c.out);
    // Text is valid exactly when repairing it changes nothing.
    EXPECT_EQ(zw::is_valid_utf8(c.in), c.in == c.out);
  }
}

TEST(Trim, RemovesUnicodeWhiteSpaceOnly) {
  EXPECT_EQ(zw::trim("  \t a b \r\n"), "a b");
  EXPECT_EQ(zw::trim("\xC2\xA0x\xE3\x80\x80"), "x");  // no-break space, ideographic space
  EXPECT_EQ(zw::trim("\xC3\xA9"), "\xC3\xA9");
  EXPECT_EQ(zw::trim("   "), "");
  // Trimming does not repair: the invalid byte stays.
  EXPECT_EQ(zw::trim("x\xFF"), "x\xFF");
}

TEST(AsciiCase, FoldsOnlyAsciiLetters) {
  EXPECT_EQ(zw::ascii_lower("WoW.EXE \xC3\x89"), "wow.exe \xC3\x89");
  EXPECT_TRUE(zw::iequals_ascii("WOW.EXE", "Wow.exe"));
  // É and é differ only in case, but lie outside ASCII and so stay different.
  EXPECT_FALSE(zw::iequals_ascii("\xC3\x89", "\xC3\xA9"));
  EXPECT_FALSE(zw::iequals_ascii("wow", "wow "));
}

// The limit counts bytes and includes the three of the ellipsis. "eleven char" has 11 bytes, so a
// limit of 10 leaves 7, "eleven ". A limit of 6 leaves 3, which would end inside the first é, so
// only "ab" is kept.
TEST(ClipText, CutsLongTextOnASequenceBoundary) {
  const std::string ellipsis = "\xE2\x80\xA6";
  struct Case {
    std::string in;
    std::size_t max;
    std::string out;
  } cases[] = {
      {"short", 10, "short"},
      {"exactly10!", 10, "exactly10!"},
      {"eleven char", 10, "eleven " + ellipsis},
      {"ab\xC3\xA9\xC3\xA9\xC3\xA9", 6, "ab" + ellipsis},          // é would be cut in half
      {"a\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 7, "a" + ellipsis},     // so would the emoji
      {"\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC", 8, "\xE2\x82\xAC" + ellipsis},
  };
  for (const auto& c : cases) EXPECT_EQ(zw::clip_text(c.in, c.max), c.out) << c.in;
  // One-byte characters fill the default limit exactly.
  EXPECT_EQ(zw::clip_text(std::string(100'000, 'x')).size(), zw::kMaxFailureBytes);
}
