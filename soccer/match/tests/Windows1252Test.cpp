/*
 * Checks text conversion between Windows-1252 and UTF-8 in both directions, including undefined
 * bytes, characters the code page lacks and malformed UTF-8.
 */
#include <gtest/gtest.h>

#include "soccer/match/Windows1252.h"

namespace {

TEST(Windows1252, ToUtf8) {
  EXPECT_EQ(Windows1252ToUtf8("M\xFCller \x80 \x9F\xDF"), "M\u00FCller \u20AC \u0178\u00DF");
  EXPECT_EQ(Windows1252ToUtf8("\x81\x8D\x8F\x90\x9D"), "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD");
  EXPECT_EQ(Windows1252ToUtf8(std::string_view("a\0b", 3)), std::string("a\0b", 3));
}

TEST(Windows1252, RoundTripOfEveryDefinedByte) {
  for (int b = 1; b < 256; ++b) {
    // These five bytes become U+FFFD, so the original byte cannot be recovered.
    if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) continue;
    std::string in(1, static_cast<char>(b));
    EXPECT_EQ(Utf8ToWindows1252(Windows1252ToUtf8(in)), in) << b;
  }
}

// A well-formed character the code page lacks gives one question mark, however many bytes it has;
// malformed input gives one per bad byte.
TEST(Windows1252, FromUtf8OutsideTheCodePage) {
  struct Case {
    const char* utf8;
    const char* bytes;
  } cases[] = {
      {"\u00C4rger", "\xC4rger"},   {"\u4E2D", "?"},  {"\xF0\x9F\x98\x80x", "?x"},
      {"\xC3", "?"},                {"\xE2\x82", "??"}, {"\xFF\xFE", "??"},
      {"a\xC3(b", "a?(b"},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToWindows1252(c.utf8), c.bytes) << c.utf8;
}

}  // namespace
