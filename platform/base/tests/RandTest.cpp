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
