#include <gtest/gtest.h>

#include "editor/doc/Cp1252.h"

// Every byte, the five undefined ones included, comes back unchanged, so a file
// that is loaded and saved keeps its names.
TEST(EditorCp1252, EveryByteSurvivesTheRoundTrip) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  auto back = Utf8ToCp1252(Cp1252ToUtf8(all));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, all);
}

TEST(EditorCp1252, KnownCharacters) {
  struct Case {
    const char *bytes;
    const char *utf8;
  } cases[] = {
      {"M\xFCller", "Müller"},
      {"\x80", "€"},
      {"\x8A\x9A\x9F", "ŠšŸ"},
      {"\xE9t\xE9", "été"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(Cp1252ToUtf8(c.bytes), c.utf8);
    auto back = Utf8ToCp1252(c.utf8);
    ASSERT_TRUE(back) << c.utf8;
    EXPECT_EQ(*back, c.bytes);
  }
}

TEST(EditorCp1252, RefusesWhatItCannotStore) {
  struct Case {
    const char *text;
    const char *bad;
  } cases[] = {
      {"Ωmega", "Ω"},          // no Windows-1252 form
      {"ab\xC3", "\xC3"},      // cut-off sequence
      {"\xC0\xAF", "\xC0"},    // overlong
      {"\xED\xA0\x80", "\xED"},  // surrogate
      {"x\xFFy", "\xFF"},      // not UTF-8 at all
      {"🙂", "🙂"},
  };
  for (const auto &c : cases) {
    std::string bad;
    EXPECT_FALSE(Utf8ToCp1252(c.text, &bad)) << c.text;
    EXPECT_EQ(bad, c.bad) << c.text;
  }
}
