#include <gtest/gtest.h>

#include "platform/base/Rand.h"

// The first values of the classic generator after srand(1) and srand(42),
// as every program built against that C library saw them.
TEST(Rand, ClassicSequence) {
  platform::SRand(1);
  const int expected1[] = {41, 18467, 6334, 26500, 19169};
  for (int v : expected1) EXPECT_EQ(platform::Rand(), v);
  platform::SRand(42);
  const int expected42[] = {175, 400, 17869, 30056, 16083};
  for (int v : expected42) EXPECT_EQ(platform::Rand(), v);
}

TEST(Rand, StaysInRange) {
  platform::SRand(0xFFFFFFFFu);
  for (int i = 0; i < 100000; ++i) {
    int v = platform::Rand();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, platform::kRandMax);
  }
}

// A generator of its own runs the same sequence without touching the
// process's, so two matches never draw from each other.
TEST(Rand, GeneratorsAreIndependent) {
  platform::SRand(1);
  platform::RandomGenerator a(42), b(42);
  EXPECT_EQ(a.Next(), 175);
  EXPECT_EQ(platform::Rand(), 41);
  EXPECT_EQ(a.Next(), 400);
  EXPECT_EQ(b.Next(), 175);
  // Below(n) is rand() * n / 32768; Chance(p) is rand() / 32768 < p.
  platform::RandomGenerator c(42);
  EXPECT_EQ(c.Below(2), 0);        // 175
  EXPECT_EQ(c.Below(100), 1);      // 400 * 100 / 32768
  EXPECT_TRUE(c.Chance(0.546));    // 17869 / 32768 = 0.5453
  EXPECT_FALSE(c.Chance(0.9));     // 30056 / 32768 = 0.917
}
