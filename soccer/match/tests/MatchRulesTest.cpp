#include <gtest/gtest.h>

#include "soccer/match/MatchRules.h"

namespace {

TEST(MatchRulesTest, ShownTimeRunsNinetyMinutesOverTheRealLength) {
  // Three-minute halves: 360 s of real play for the whole match.
  EXPECT_EQ(GameTimeMs(180.0, 360.0, kGameMatchSeconds), 2700000);  // 45:00
  EXPECT_EQ(GameTimeMs(360.0, 360.0, kGameMatchSeconds), 5400000);  // 90:00
  EXPECT_EQ(ScoreboardTimeText(GameTimeMs(180.0, 360.0, kGameMatchSeconds)), "45:00");
  EXPECT_EQ(ScoreboardTimeText(GameTimeMs(0.5, 360.0, kGameMatchSeconds)), "00:07");
  // A match without a length shows no time instead of dividing by zero.
  EXPECT_EQ(GameTimeMs(10.0, 0.0, kGameMatchSeconds), 0);
}

TEST(MatchRulesTest, GoalMinutes) {
  struct Case {
    double clock, real;
    int half, minute;
  } cases[] = {
      {40.0, 360.0, 1, 11},    // 40 × 15 = 600 s, + 60 = 660 s
      {0.0, 360.0, 1, 1},      // goals count from minute 1
      {179.0, 360.0, 1, 45},   // 2685 + 60 would be minute 45
      {200.0, 360.0, 1, 45},   // first-half stoppage stays at 45, never 46
      {200.0, 360.0, 2, 51},
      {400.0, 360.0, 2, 90},   // second-half stoppage stays at 90
      {1e300, 360.0, 2, 90},   // absurd clock values stay in range
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GoalMinute(GoalSecond(c.clock, c.real, c.half)), c.minute) << c.clock << " " << c.half;
  }
}

TEST(MatchRulesTest, ClaimRule) {
  // After a claim from 1 m: 3 m is refused, 0.5 m wins, 8 m (a hand-over) wins.
  EXPECT_FALSE(IsClaimRefused(1.0, kNoClaim));
  EXPECT_TRUE(IsClaimRefused(3.0, 1.0));
  EXPECT_FALSE(IsClaimRefused(0.5, 1.0));
  EXPECT_FALSE(IsClaimRefused(8.0, 1.0));
  EXPECT_TRUE(IsClaimRefused(5.0, 1.0));
  EXPECT_TRUE(IsClaimRefused(1.0, 1.0));
}

TEST(MatchRulesTest, StatisticsLines) {
  MatchStatistics s;
  s.names[0] = "Nordhafen";
  s.names[1] = "Ostwald";
  s.goals[0] = 2;
  s.shots[0] = 7;
  s.shots[1] = 3;
  s.corners[1] = 4;
  s.possessionSeconds[0] = 0.6;
  s.possessionSeconds[1] = 0.3;
  StatisticsLines lines = BuildStatisticsLines(s);
  EXPECT_EQ(lines[0], "Nordhafen - Ostwald");
  EXPECT_EQ(lines[1], "2 : 0");
  // Not more than one second of possession yet: both shares show 0.
  EXPECT_EQ(lines[2], " 0% :  0%");
  EXPECT_EQ(lines[3], "7 : 3");
  EXPECT_EQ(lines[4], "0 : 4");

  s.possessionSeconds[0] = 30.0;
  s.possessionSeconds[1] = 10.0;
  EXPECT_EQ(BuildStatisticsLines(s)[2], "75% : 25%");
}

TEST(MatchRulesTest, PauseRules) {
  struct Case {
    const char* what;
    int reason;
    PauseSituation situation;
    bool can;
  } cases[] = {
      {"auto match, Pause key", kPauseKey, {-1, kNetworkLocal, -1, true}, true},
      {"auto match, dialog", kPauseDialog, {-1, kNetworkLocal, -1, true}, false},
      {"local match, dialog", kPauseDialog, {0, kNetworkLocal, -1, true}, true},
      {"client, own key", kPauseKey, {1, kNetworkClient, 1, false}, false},
      {"client, server's word", kPauseFromServer, {1, kNetworkClient, -1, true}, true},
      {"server, open play", kPauseKey, {0, kNetworkServer, 0, true}, false},
      {"server, loose ball at a restart", kPauseKey, {0, kNetworkServer, -1, false}, false},
      {"server, own restart, key", kPauseKey, {0, kNetworkServer, 0, false}, true},
      {"server, own restart, client asks", kPauseFromClient, {0, kNetworkServer, 0, false}, false},
      {"server, client's restart, client asks", kPauseFromClient, {0, kNetworkServer, 1, false}, true},
      {"server, client's restart, key", kPauseKey, {0, kNetworkServer, 1, false}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(CanPause(c.reason, c.situation), c.can) << c.what;
}

TEST(MatchRulesTest, ScoreboardTextsAreCutToFiveCharacters) {
  EXPECT_EQ(ScoreboardTeamText("NHF", 0), "NHF 0");
  EXPECT_EQ(ScoreboardTeamText("NHF", 99), "NHF99");
  EXPECT_EQ(ScoreboardTeamText("NHF", 100), "NHF10");
  EXPECT_EQ(ScoreboardTeamText("AB", 3), "AB 3");
  EXPECT_EQ(ScoreboardTeamText("ABCD", 3), "ABCD ");
  EXPECT_EQ(ScoreboardRateText(59.94), "59.94");
  EXPECT_EQ(ScoreboardRateText(120.5), "120.5");
}

}  // namespace
