/*
 * Pins down the formation data by exact comparison: the default object, the order and contents of
 * the built-in table, the counts the builder refuses and the line-up row. Later tests pick
 * formations by table index, so they rely on the order that the table test fixes.
 */
#include <gtest/gtest.h>

#include <string>

#include "soccer/match/Formation.h"

namespace {

TEST(Formation, DefaultHasNameCountsAndEmptyLists) {
  Formation f;
  EXPECT_STREQ(f.m_name, "Default");
  EXPECT_EQ(f.m_playerCount, 11);
  EXPECT_EQ(f.m_lines, (std::array<std::uint8_t, 4>{1, 4, 4, 2}));
  for (const auto& list : f.m_positions) EXPECT_TRUE(list.empty());
}

TEST(Formation, BuiltInTableInItsFixedOrder) {
  // The position in this array is the table index: 1 is 4-4-2, 13 is 6-1-3 and 19 is 6-0-0, the
  // ones used below.
  const char* names[kBuiltInFormationCount] = {
      "4-3-3", "4-4-2", "4-3-2", "4-2-2", "4-2-1", "4-2-0", "5-2-3", "5-3-2", "5-4-1", "5-2-2",
      "5-2-1", "5-2-0", "5-1-0", "6-1-3", "6-2-2", "6-3-1", "6-2-1", "6-2-0", "6-1-0", "6-0-0"};
  // The goalkeeper is counted, so 4-3-3 gives 1 + 4 + 3 + 3 = 11 and 6-0-0 gives 7.
  const int players[kBuiltInFormationCount] = {11, 11, 10, 9, 8, 7, 11, 11, 11, 10,
                                               9,  8,  7,  11, 11, 11, 10, 9, 8, 7};
  const auto& table = BuiltInFormations();
  for (int i = 0; i < kBuiltInFormationCount; ++i) {
    SCOPED_TRACE(names[i]);
    const Formation& f = table[i];
    EXPECT_STREQ(f.m_name, names[i]);
    EXPECT_EQ(f.m_playerCount, players[i]);
    EXPECT_EQ(f.m_lines[0], 1);
    EXPECT_EQ(std::to_string(f.m_lines[1]) + "-" + std::to_string(f.m_lines[2]) + "-" +
                  std::to_string(f.m_lines[3]),
              names[i]);
    for (const auto& list : f.m_positions) {
      ASSERT_EQ(int(list.size()), players[i]);
      EXPECT_EQ(list[0], Vector3(0, 0.03, 0));  // the goalkeeper in every phase
    }
  }
}

// Every list is defence, then midfield, then attack of the same phase.
TEST(Formation, ListsConcatenateTheTemplatesOfOnePhase) {
  const Formation& f442 = BuiltInFormations()[1];
  // Eleven places: the goalkeeper, four defenders, four midfielders, then two forwards.
  const std::vector<Vector3> phase1 = {
      {0, 0.03, 0},     {-0.26, 0.1, 0},  {-0.1, 0.15, 0}, {0.26, 0.1, 0},
      {0.1, 0.15, 0},   {-0.35, 0.28, 0}, {-0.18, 0.25, 0}, {0.18, 0.25, 0},
      {0.35, 0.28, 0},  {-0.15, 0.4, 0},  {0.15, 0.4, 0}};
  EXPECT_EQ(f442.m_positions[1], phase1);

  const Formation& f613 = BuiltInFormations()[13];
  // The goalkeeper and six defenders fill the first seven places, the lone midfielder is the
  // eighth, and three forwards end the list.
  const std::vector<Vector3> phase3 = {
      {0, 0.03, 0},  {-0.3, 0.45, 0}, {0, 0.2, 0},    {0.3, 0.45, 0},  {-0.15, 0.3, 0}, {0.15, 0.3, 0},
      {0, 0.55, 0},  {0, 0.8, 0},     {-0.2, 0.95, 0}, {0.2, 0.95, 0}, {0, 0.9, 0}};
  EXPECT_EQ(f613.m_positions[3], phase3);

  // No midfield and no attack: defence alone.
  const Formation& f600 = BuiltInFormations()[19];
  EXPECT_EQ(f600.m_positions[2].back(), Vector3(0, 0.35, 0));
}

TEST(Formation, BuildRefusesCountsWithoutTemplate) {
  Formation f;
  // Each triple leaves the built-in table's ranges in one number: 3 or 7 defenders, 5 midfielders,
  // 4 forwards, and a negative count.
  for (auto [d, m, a] : {std::array{3, 4, 3}, std::array{7, 2, 1}, std::array{4, 5, 1},
                         std::array{4, 2, 4}, std::array{4, -1, 2}}) {
    EXPECT_FALSE(BuildFormation(f, d, m, a));
  }
  // A refused build must leave the name it found.
  EXPECT_STREQ(f.m_name, "Default");
}

// The places are the written values exactly: -0.25 + 0.05 * i misses -0.1,
// -0.05, 0.05, 0.1 and 0.15 by a rounding step.
TEST(Formation, LineUpRow) {
  const double x[11] = {-0.25, -0.2, -0.15, -0.1, -0.05, 0.0, 0.05, 0.1, 0.15, 0.2, 0.25};
  const auto row = LineUpRow();
  ASSERT_EQ(row.size(), 11u);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(row[i], Vector3(x[i], 0.4, 0.0)) << i;
}

}  // namespace
