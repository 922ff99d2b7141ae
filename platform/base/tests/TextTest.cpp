/*
 * Checks the platform text helpers in both directions: Windows-1252 bytes to characters and back,
 * and characters to UTF-8 bytes and back. The tests compare results with fixed values and share no
 * state.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/base/Text.h"

// Every Windows-1252 byte comes back from its character, the five undefined
// ones included, and the characters of 0x80-0x9F are the code page's.
TEST(Text, Windows1252RoundTripsEveryByte) {
  for (int b = 0; b < 256; ++b) {
    const char32_t c = platform::Windows1252ToUnicode(static_cast<std::uint8_t>(b));
    EXPECT_EQ(platform::UnicodeToWindows1252(c), b) << b;
  }
  EXPECT_EQ(platform::Windows1252ToUnicode(0x80), U'\u20AC');
  EXPECT_EQ(platform::Windows1252ToUnicode(0x9F), U'\u0178');
  EXPECT_EQ(platform::Windows1252ToUnicode(0xFC), U'\u00FC');
  EXPECT_FALSE(platform::IsWindows1252Defined(0x81));
  EXPECT_TRUE(platform::IsWindows1252Defined(0x80));
  // Characters the code page lacks give -1, which no byte value can equal.
  EXPECT_EQ(platform::UnicodeToWindows1252(U'\u0100'), -1);
  EXPECT_EQ(platform::UnicodeToWindows1252(U'\U0001F600'), -1);
}

TEST(Text, Utf8EncodesAndDecodesEveryLength) {
  // One sample for each encoded length, 1 to 4 bytes, so the joined text is 10 bytes.
  const char32_t samples[] = {U'A', U'\u00FC', U'\u20AC', U'\U0001F600'};
  std::string text;
  for (char32_t c : samples) platform::AppendUtf8(text, c);
  EXPECT_EQ(text, "A\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80");
  std::size_t pos = 0;
  for (char32_t c : samples) {
    char32_t got = 0;
    ASSERT_TRUE(platform::NextUtf8(text, &pos, &got));
    EXPECT_EQ(got, c);
  }
  EXPECT_EQ(pos, text.size());
  std::string surrogate;
  // A surrogate is not a character by itself, so U+FFFD is written in its place.
  platform::AppendUtf8(surrogate, 0xD800);
  EXPECT_EQ(surrogate, "\xEF\xBF\xBD");
}

TEST(Text, MalformedUtf8IsRefusedWithoutMoving) {
  // In order: stray continuation byte, cut-off sequence, overlong form, cut-off sequence,
  // surrogate, value above U+10FFFF, impossible lead byte, wrong second byte.
  const char* bad[] = {"\x80", "\xC3", "\xC0\x80", "\xE2\x82", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF", "\xC3\x28"};
  for (const char* text : bad) {
    std::size_t pos = 0;
    char32_t c = 0;
    EXPECT_FALSE(platform::NextUtf8(text, &pos, &c)) << text;
    EXPECT_EQ(pos, 0u);
    EXPECT_FALSE(platform::IsValidUtf8(text));
  }
  EXPECT_TRUE(platform::IsValidUtf8("M\xC3\xBCller"));
}
