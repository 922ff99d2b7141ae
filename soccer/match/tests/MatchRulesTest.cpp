/*
 * Checks the rules of a match on plain numbers, without a match object: the shown clock, goal
 * minutes, claims to the ball, the end of a half, statistics, pausing and scoreboard texts. The
 * longer tests are tables whose rows carry their own expected answer, and a failing row prints its
 * name or its input. The time functions are also checked chained: milliseconds go on into the
 * scoreboard text, and a goal's second into its minute. The tests share no state.
 */
#include <gtest/gtest.h>

#include "soccer/match/MatchRules.h"

namespace {

TEST(MatchRulesTest, ShownTimeRunsNinetyMinutesOverTheRealLength) {
  // Three-minute halves: 360 s of real play for the whole match.
  EXPECT_EQ(GameTimeMs(180.0, 360.0, kGameMatchSeconds), 2700000);  // 45:00
  EXPECT_EQ(GameTimeMs(360.0, 360.0, kGameMatchSeconds), 5400000);  // 90:00
  EXPECT_EQ(ScoreboardTimeText(GameTimeMs(180.0, 360.0, kGameMatchSeconds)), "45:00");
  // Half a real second is 0.5 × 15 = 7.5 s of game time, and the text drops the fraction instead
  // of rounding up to 00:08.
  EXPECT_EQ(ScoreboardTimeText(GameTimeMs(0.5, 360.0, kGameMatchSeconds)), "00:07");
  // A match without a length shows no time instead of dividing by zero.
  EXPECT_EQ(GameTimeMs(10.0, 0.0, kGameMatchSeconds), 0);
}

TEST(MatchRulesTest, GoalMinutes) {
  // The half decides the cap: a clock of 200 s gives 200 × 15 + 60 = 3060 s, which is minute 51 in
  // the second half but is held at 45 in the first. 1e300 has to be capped before it becomes an
  // integer, because converting an out-of-range double is undefined.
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
  // 5 m is still refused while 8 m wins, so the limit for a hand-over lies between the two.
  EXPECT_TRUE(IsClaimRefused(5.0, 1.0));
  // An equal distance does not win: the earlier claim stands, so the order of the calls decides a
  // tie.
  EXPECT_TRUE(IsClaimRefused(1.0, 1.0));
}

TEST(MatchRulesTest, EndOfHalf) {
  // Three-minute halves: the first half's time is up at 90 s, the match's at
  // 180 s; the stoppage bound is 3 of the 90 minutes, 6 s here.
  struct Case {
    const char* what;
    int half;
    double clock;
    bool held;
    double speed, holderY;
    bool over;
  } cases[] = {
      {"time not up", 1, 89.0, true, 0.0, 50.0, false},
      {"up, slow ball held at halfway", 1, 90.5, true, 0.0, 50.0, true},
      {"up, held 19.9 m from halfway", 1, 90.5, true, 3.0, 69.9, true},
      {"up, held 20 m from halfway", 1, 90.5, true, 0.0, 30.0, false},
      {"up, held near a penalty area", 1, 92.0, true, 0.0, 85.0, false},
      {"up, ball too fast", 1, 90.5, true, 3.01, 50.0, false},
      {"up, loose ball", 1, 90.5, false, 0.0, 50.0, false},
      {"up, stoppage over, attack goes on", 1, 96.1, true, 9.0, 90.0, true},
      {"up, stoppage over, loose ball", 1, 96.1, false, 0.0, 0.0, true},
      {"second half at the first half's end", 2, 91.0, true, 0.0, 50.0, false},
      {"second half, time up", 2, 180.5, true, 0.0, 50.0, true},
      {"second half, up, near a penalty area", 2, 185.0, true, 0.0, 10.0, false},
      {"second half, stoppage over", 2, 186.1, true, 0.0, 10.0, true},
  };
  for (const Case& c : cases) {
    HalfEndSituation s;
    s.half = c.half;
    s.clockSeconds = c.clock;
    // 5400 game seconds in 180 real ones is a factor of 30, so three minutes of stoppage last 180
    // / 30 = 6 s.
    s.realMatchSeconds = 180.0;
    s.held = c.held;
    s.ballSpeed = c.speed;
    s.holderY = c.holderY;
    // Halfway is y = 50: a holder at 69.9 is 19.9 m away and ends the half, one at 30.0 is exactly
    // 20 m away and does not.
    s.pitchLength = 100.0;
    EXPECT_EQ(IsHalfOver(s), c.over) << c.what;
  }
}

TEST(MatchRulesTest, StatisticsLines) {
  MatchStatistics s;
  s.names[0] = "Nordhafen";
  s.names[1] = "Ostwald";
  s.goals[0] = 2;
  s.shots[0] = 7;
  s.shots[1] = 3;
  s.corners[1] = 4;
  // Only 0.9 s in all; divided out, it would already read about 67% to 33%.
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
    // Filled by position: the human team, the network mode, the side with the ball or the restart
    // (-1 for none), and whether the ball is in play. Three of these are numbers, so a changed
    // member order could still compile and silently alter the rows.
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
  // "ABCD 3" is six characters long, so the cut takes the goal count and leaves the space.
  EXPECT_EQ(ScoreboardTeamText("ABCD", 3), "ABCD ");
  EXPECT_EQ(ScoreboardRateText(59.94), "59.94");
  EXPECT_EQ(ScoreboardRateText(120.5), "120.5");
}

}  // namespace
