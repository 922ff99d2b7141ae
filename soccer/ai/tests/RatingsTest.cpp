// The ratings the actions answer Evaluate with, where they refuse: throws out
// of reach or off the pitch, tackles from behind, blocked passes, headers and
// strikes that would miss their moment; and the receiver of a pass who keeps
// his run while the pass is being played.
#include <gtest/gtest.h>

#include <memory>

#include "soccer/ai/ActionSupport.h"
#include "soccer/ai/Ratings.h"
#include "soccer/ai/tests/ActionGround.h"
#include "soccer/animation/MatchAnimations.h"
#include "soccer/geometry/Stadium.h"
#include "soccer/match/Team.h"

TEST(RatingsTest, AThrowMustBeTheThrowersToAnotherPlayerOnThePitchAndInReach) {
  ActionGround g;
  CPlayer& thrower = g.Place(0, 9, {0.0, 50.0, 0.0}, {0.0, 1.0, 0.0});
  CPlayer& mate = g.Place(0, 8, {5.0, 55.0, 0.0}, {0.0, -1.0, 0.0});
  EXPECT_EQ(RateThrow(thrower, mate, {0.0, 0.0, -1.0}), -1.0) << "he does not have the ball";
  g.GiveBall(thrower);
  thrower.PreUpdate(0);
  // A throw of two thirds of the kick power at 20° reaches about 38.7 m.
  const double range = g.Ball().RangeFor(thrower.m_kickPower * 2.0 / 3.0, kPi / 9);
  ASSERT_NEAR(range, 38.7, 0.1);
  struct Case {
    const char* what;
    const CPlayer* receiver;
    Vector3 target;
    bool possible;
  };
  const Case cases[] = {
      {"to the mate's feet", &mate, {0.0, 0.0, -1.0}, true},
      {"to a point near him", &mate, {6.0, 57.0, 0.0}, true},
      {"to himself", &thrower, {0.0, 0.0, -1.0}, false},
      {"within 5 % of the touch line", &mate, {29.0, 55.0, 0.0}, false},
      {"within 5 % of the goal line", &mate, {0.0, 95.0, 0.0}, false},
      {"out of reach", &mate, {0.0, 50.0 + range + 0.5, 0.0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const double r = RateThrow(thrower, *c.receiver, c.target);
    if (c.possible) {
      EXPECT_GT(r, 0.0);
      EXPECT_LE(r, 1.0);
    } else {
      EXPECT_EQ(r, -1.0);
    }
  }
}

TEST(RatingsTest, NobodyTacklesFromBehind) {
  // Near the defenders' goal, where a tackle is worth most; the rating draws,
  // so over many seeds.
  int fromTheFront = 0;
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    ActionGround g{seed};
    const int team = g.TeamAttackingFar();  // defends y = 0
    CPlayer& holder = g.Place(1 - team, 9, {0.0, 15.0, 0.0}, {0.0, -1.0, 0.0});
    CPlayer& front = g.Place(team, 4, {0.0, 10.0, 0.0}, {0.0, 1.0, 0.0});
    CPlayer& behind = g.Place(team, 5, {0.0, 20.0, 0.0}, {0.0, -1.0, 0.0});
    g.GiveBall(holder);
    EXPECT_EQ(RateTackle(behind), -1.0);
    fromTheFront += RateTackle(front) > 0.0;
  }
  EXPECT_GT(fromTheFront, 0);

  PlayRules noTackles;
  noTackles.tackles = false;
  ActionGround g(1, noTackles);
  CPlayer& holder = g.Place(1, 9, {0.0, 50.0, 0.0}, {0.0, -1.0, 0.0});
  CPlayer& front = g.Place(0, 4, {0.0, 45.0, 0.0}, {0.0, 1.0, 0.0});
  g.GiveBall(holder);
  EXPECT_EQ(RateTackle(front), -1.0);
}

TEST(RatingsTest, APassIsRefusedWhenSomebodyStandsInItsLineOrTheReceiverIsBehind) {
  struct Case {
    const char* what;
    Vector3 receiver;
    Vector3 other;  // another player
    bool possible;
  };
  const Case cases[] = {
      {"a free line", {0.0, 60.0, 0.0}, {10.0, 50.0, 0.0}, true},
      {"an opponent in the line", {0.0, 60.0, 0.0}, {1.5, 52.0, 0.0}, false},
      {"a player beside the line's end", {0.0, 60.0, 0.0}, {1.5, 61.0, 0.0}, true},
      {"the receiver behind him", {0.0, 35.0, 0.0}, {10.0, 50.0, 0.0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ActionGround g;
    CPlayer& passer = g.Place(0, 9, {0.0, 45.0, 0.0}, {0.0, 1.0, 0.0});
    CPlayer& receiver = g.Place(0, 8, c.receiver, {0.0, -1.0, 0.0});
    g.Place(1, 4, c.other, {0.0, -1.0, 0.0});
    g.GiveBall(passer);
    const double r = RatePass(passer, receiver, {0.0, 0.0, -1.0});
    if (c.possible) {
      EXPECT_GT(r, 0.0);
    } else {
      EXPECT_EQ(r, -1.0);
    }
  }
}

TEST(RatingsTest, TheReceiverOfAPassKeepsHisRunWhileThePassIsPlayed) {
  ActionGround g;
  CPlayer& passer = g.Place(0, 9, {0.0, 45.0, 0.0}, {0.0, 1.0, 0.0});
  CPlayer& receiver = g.Place(0, 8, {0.0, 60.0, 0.0}, {0.0, -1.0, 0.0});
  CPlayer& other = g.Place(0, 7, {10.0, 60.0, 0.0}, {0.0, -1.0, 0.0});
  g.GiveBall(passer);
  EXPECT_EQ(RateInterceptBall(receiver, &passer, receiver.m_position), 0.7);
  EXPECT_EQ(RateInterceptBall(receiver, &other, receiver.m_position), -1.0);
  EXPECT_EQ(RateInterceptBall(receiver, nullptr, {0.0, 0.0, -1.0}), -1.0);
}

TEST(RatingsTest, HeadersAndStrikesOnTheRunAreRatedOnlyForTheirMoment) {
  struct Case {
    const char* what;
    bool header;
    double arrives;  // seconds until the ball is at the contact point
    bool possible;
  };
  const Case cases[] = {
      {"header, ball there at the strike frame", true, 0.6, true},
      {"header, ball there too early", true, 0.4, false},
      {"strike, ball there at the strike frame", false, 0.62, true},
      {"strike, ball there too late", false, 1.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ActionGround g;
    const int team = g.TeamAttackingFar();
    CPlayer& player = g.Place(team, 9, {0.0, 82.0, 0.0}, {0.0, 1.0, 0.0});
    const Vector3 aim = GoalAimPoint(player, 1);
    const Vector3 facing = GroundUnit(aim - player.m_position);
    const Vector3 contact =
        c.header ? ContactPoint(player, kAnimHeadShot, kHeaderStrikeFrame, facing.x, facing.y, kHeadHeight)
                 : ContactPoint(player, kAnimRunAndShot, kRunningShotStrikeFrame, facing.x, facing.y, 0.0);
    // A ball in flight (a bouncing one for the strike), coming in from the
    // side along the line to the contact point.
    const double t = c.arrives;
    const Vector3 from = contact + Vector3(-6.0, -1.0, c.header ? 1.0 : 0.5);
    g.Ground().PlaceBall(from);
    g.Ball().Kick({(contact.x - from.x) / t, (contact.y - from.y) / t, (contact.z - from.z) / t + 9.81 * t / 2});
    const double r = c.header ? RateHeader(player, aim) : RateRunningShot(player, aim);
    if (c.possible) {
      EXPECT_GT(r, 0.0);
    } else {
      EXPECT_EQ(r, -1.0);
    }
  }
}
