// The defending and positioning actions on the training ground: the tackle's
// outcomes as the skills weigh, the fall of the fouled holder, marking, the
// runs to meet the ball, the turn away from an opponent, and the runs to the
// formation, forward with the ball and to a support position.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "soccer/ai/ActionSupport.h"
#include "soccer/ai/BallActions.h"
#include "soccer/ai/DefendingActions.h"
#include "soccer/ai/tests/ActionGround.h"
#include "soccer/animation/MatchAnimations.h"
#include "soccer/geometry/Stadium.h"
#include "soccer/match/Team.h"

namespace {

int FoulLines(CMatch& match) {
  int n = 0;
  for (const std::string& line : match.Events().Lines()) n += line.find(" foul ") != std::string::npos;
  return n;
}

bool Falls(const CPlayer& player) {
  return dynamic_cast<const CActionFall*>(player.m_action.get()) != nullptr ||
         dynamic_cast<const CActionFall*>(player.m_forcedAction.get()) != nullptr;
}

}  // namespace

TEST(TackleTest, AFrontalTackleWinsTheBallOrFoulsAsTheSkillsWeigh) {
  struct Case {
    const char* what;
    double defence, dribble;
    bool inTacklersArea;
    bool won;
    int fouls;  // of the seeds, how many end in a whistled foul: -1 some, 0 none, 4 all
  };
  // Each case over four seeds: the draws differ, what the skills make sure
  // of does not.
  const Case cases[] = {
      {"strong defender: the ball is won, a fall is only booed", 1.0, 0.0, false, true, 0},
      {"weak defender, strong dribbler: nothing happens", 0.0, 1.0, false, false, 0},
      {"weak defender, weak dribbler: he falls, a free kick", 0.0, 0.2, false, false, 4},
      {"strong defender in his own area: a fall is a penalty", 1.0, 0.0, true, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int fouled = 0, fell = 0;
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
      SCOPED_TRACE(seed);
      ActionGround g{seed};
      const int team = g.TeamAttackingFar();  // defends the goal at y = 0
      const double y = c.inTacklersArea ? 12.0 : 50.0;
      CPlayer& holder = g.Place(1 - team, 9, {0.0, y, 0.0}, {0.0, -1.0, 0.0});
      CPlayer& tackler = g.Place(team, 4, {0.0, y - 5.0, 0.0}, {0.0, 1.0, 0.0});
      holder.m_dribble = c.dribble;
      tackler.m_defence = c.defence;
      g.GiveBall(holder);
      CActionAttackBallOwner& tackle = g.Give<CActionAttackBallOwner>(tackler);
      ASSERT_TRUE(g.RunUntil([&] { return tackle.IsDone(); }, 3.0));

      const bool won = g.Match().m_lastToucher == &tackler;
      EXPECT_EQ(won, c.won);
      if (won) {
        EXPECT_EQ(g.Match().GetBallOwner(), nullptr);
        EXPECT_NEAR(g.Ball().m_speed, 20.0, 6.0);
        // Off to the side of the slide.
        EXPECT_NEAR(std::fabs(Dot(GroundUnit(g.Ball().m_direction), GroundUnit(tackler.m_heading))), 0.5, 0.01);
      }
      const bool falls = Falls(holder);
      fell += falls;
      fouled += FoulLines(g.Match());
      EXPECT_EQ(g.m_host.Count("OOH.WAV"), falls ? 1 : 0);
      if (falls) {
        // He lost the ball at once.
        EXPECT_FALSE(holder.HoldsBall());
        // A fall after a won ball is booed; a penalty is not.
        if (won) {
          EXPECT_EQ(g.m_host.Count("BOO.WAV"), c.inTacklersArea ? 0 : 1);
        }
        EXPECT_EQ(FoulLines(g.Match()), won && !c.inTacklersArea ? 0 : 1);
        EXPECT_EQ(g.Match().m_fouls[team], FoulLines(g.Match()));
      } else {
        EXPECT_EQ(FoulLines(g.Match()), 0);
        EXPECT_EQ(holder.HoldsBall(), !won);
      }
    }
    if (c.fouls >= 0) {
      EXPECT_EQ(fouled, c.fouls);
    } else {
      EXPECT_GT(fouled, 0);
    }
    if (c.fouls == 0 && c.won) {
      EXPECT_GT(fell, 0);
    }
  }
}

namespace {

// Cuts a loaded animation down to its first `frames` frames for the life of
// the object, the last of them a junction, as a description in the original
// format may have it.
class ShorterAnimation {
 public:
  ShorterAnimation(std::uint32_t id, std::uint32_t frames) : m_animation(*MatchAnimation(id)) {
    m_frames = m_animation.m_frames;
    m_visuals = m_animation.m_visuals;
    m_count = m_animation.m_frameCount;
    const std::uint32_t directions = m_animation.m_directionCount;
    m_animation.m_frames.resize(frames);
    m_animation.m_frames.back().m_flags |= kFrameJunction;
    m_animation.m_visuals.clear();
    for (std::uint32_t d = 0; d < directions; ++d)
      for (std::uint32_t f = 0; f < frames; ++f) m_animation.m_visuals.push_back(m_visuals[d * m_count + f]);
    m_animation.m_frameCount = frames;
  }
  ~ShorterAnimation() {
    m_animation.m_frames = m_frames;
    m_animation.m_visuals = m_visuals;
    m_animation.m_frameCount = m_count;
  }

 private:
  CAnimation& m_animation;
  std::vector<CAnimFrame> m_frames;
  std::vector<CAnimVisual> m_visuals;
  std::uint32_t m_count;
};

}  // namespace

TEST(TackleTest, AShorterSlideTacklesBeforeItEnds) {
  // Eight frames instead of twenty-four: the tackling frames 10 to 17 come
  // down to the one before the slide's end.
  const ShorterAnimation shorter(kAnimSideSplitEasy, 8);
  ActionGround g;
  const int team = g.TeamAttackingFar();
  CPlayer& holder = g.Place(1 - team, 9, {0.0, 50.0, 0.0}, {0.0, -1.0, 0.0});
  CPlayer& tackler = g.Place(team, 4, {0.0, 45.0, 0.0}, {0.0, 1.0, 0.0});
  holder.m_dribble = 0.0;
  tackler.m_defence = 1.0;
  g.GiveBall(holder);
  CActionAttackBallOwner& tackle = g.Give<CActionAttackBallOwner>(tackler);
  ASSERT_TRUE(g.RunUntil([&] { return tackle.IsDone(); }, 3.0));
  EXPECT_EQ(g.Match().m_lastToucher, &tackler);
}

TEST(TackleTest, WithNobodyToTackleTheSlideNeverStarts) {
  // A queued order can come to be chosen after the ball got loose.
  ActionGround g;
  CPlayer& holder = g.Place(1, 9, {0.0, 50.0, 0.0}, {0.0, -1.0, 0.0});
  CPlayer& tackler = g.Place(0, 4, {0.0, 45.0, 0.0}, {1.0, 0.0, 0.0});
  g.GiveBall(holder);
  CActionAttackBallOwner tackle(&tackler);
  g.Match().SetBallOwner(nullptr, false);
  tackle.SelectAnimation();
  EXPECT_TRUE(tackle.IsDone());
  EXPECT_EQ(tackle.m_animationId, 0);
  EXPECT_EQ(tackler.m_heading, Vector3(1.0, 0.0, 0.0));
}

TEST(FallTest, TheFouledPlayerLetsTheBallGoFallsAndGetsUpTheOtherWayRound) {
  ActionGround g;
  CPlayer& player = g.Place(0, 9, {0.0, 50.0, 0.0}, {0.0, 1.0, 0.0});
  g.GiveBall(player);
  CActionFall& fall = g.Give<CActionFall>(player);
  EXPECT_FALSE(player.HoldsBall());
  bool fellDown = false;
  ASSERT_TRUE(g.RunUntil(
      [&] {
        if (Shows(player, kAnimPenaltyFall)) fellDown = true;
        return fall.IsDone();
      },
      5.0));
  EXPECT_TRUE(fellDown);
  EXPECT_TRUE(Shows(player, kAnimStandUp));
  EXPECT_EQ(player.m_heading, Vector3(0.0, -1.0, 0.0));
  EXPECT_FALSE(fall.IsControllable());
}

TEST(MarkTest, TheMarkerRunsToHisPointAndStandsFacingTheFoeOnceNear) {
  ActionGround g;
  CPlayer& foe = g.Place(1, 9, {0.0, 50.0, 0.0}, {0.0, 1.0, 0.0});
  g.Ground().PlaceBall({0.0, 60.0, 0.0});
  CPlayer& marker = g.Place(0, 4, {15.0, 54.0, 0.0}, {-1.0, 0.0, 0.0});
  CActionInterceptFoePlayer& mark = g.Give<CActionInterceptFoePlayer>(marker, &foe);
  g.Run(1);
  // In the line from the foe to the ball, 4 m from him.
  const Vector3 point = mark.MarkingPoint();
  EXPECT_NEAR(point.x, 0.0, 1e-9);
  EXPECT_NEAR(point.y, 54.0, 1e-9);

  double distanceWhenStanding = -1.0;
  bool ran = false;
  ASSERT_TRUE(g.RunUntil(
      [&] {
        const double d = GroundDistance(marker.m_position, point);
        if (mark.m_standing) {
          if (distanceWhenStanding < 0.0) distanceWhenStanding = d;
        } else {
          ran = ran || Shows(marker, kAnimRun) || Shows(marker, kAnimSlowRun);
        }
        return mark.m_standing && Shows(marker, kAnimGKIdle);
      },
      5.0));
  EXPECT_TRUE(ran);
  EXPECT_LT(distanceWhenStanding, 3.0);
  EXPECT_GT(distanceWhenStanding, 2.0);  // at once, not nearer
  g.Ground().RunSeconds(0.3);  // he turns on the spot
  EXPECT_TRUE(Shows(marker, kAnimGKIdle));
  EXPECT_GT(Dot(GroundUnit(marker.m_heading), GroundUnit(foe.m_position - marker.m_position)), 0.99);
}

TEST(InterceptTest, TheRunnerMeetsTheBallWhereverItCanBeMet) {
  struct Case {
    const char* what;
    Vector3 ballFrom;
    Vector3 velocity;
  };
  const Case cases[] = {
      {"a ground ball across his path", {-20.0, 52.0, 0.0}, {20.0, 0.0, 0.0}},
      {"a ball dropping from the air", {-12.0, 40.0, 0.5}, {6.0, 5.0, 7.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ActionGround g;
    CPlayer& runner = g.Place(0, 7, {4.0, 46.0, 0.0}, {0.0, 1.0, 0.0});
    g.Ground().PlaceBall(c.ballFrom);
    g.Ball().Kick(c.velocity);
    g.Run(30);  // long enough after the kick not to rebound off him
    CActionInterceptBall& run = g.Give<CActionInterceptBall>(runner, nullptr, Vector3(0.0, 0.0, -1.0));
    EXPECT_TRUE(g.RunUntil([&] { return runner.HoldsBall(); }, 4.0));
    EXPECT_TRUE(g.RunUntil([&] { return run.IsDone(); }, 0.1));
  }
}

TEST(InterceptTest, TheReceiverWaitsAtThePassTargetUntilTheBallComes) {
  ActionGround g;
  const int team = g.TeamAttackingFar();
  CPlayer& passer = g.Place(team, 9, {0.0, 40.0, 0.0}, {0.0, 1.0, 0.0});
  CPlayer& receiver = g.Place(team, 8, {8.0, 52.0, 0.0}, {0.0, -1.0, 0.0});
  passer.m_groundPassAccuracy = 1.0;
  const Vector3 target(0.0, 52.0, 0.0);
  g.GiveBall(passer);
  g.Give<CActionPass>(passer, &receiver, target);
  CActionInterceptBall& meet = g.Give<CActionInterceptBall>(receiver, &passer, target);
  EXPECT_TRUE(g.RunUntil([&] { return !passer.HoldsBall(); }, 2.0));
  g.Run(1);
  // He was on his way while the passer got ready.
  EXPECT_LT(GroundDistance(receiver.m_position, target), 7.0);
  EXPECT_EQ(meet.m_passer, nullptr);
  EXPECT_EQ(meet.m_expectedFrom, &passer);
  EXPECT_TRUE(g.RunUntil([&] { return receiver.HoldsBall(); }, 3.0));
}

TEST(EvadeTest, TheHolderTurnsAQuarterAwayFromTheNearestOpponent) {
  struct Case {
    const char* what;
    Vector3 at;
    Vector3 opponent;  // from him
    std::uint32_t turn;
    Vector3 heading;  // after the turn (he faces +y before)
  };
  const Case cases[] = {
      {"opponent on his left: turn right", {0.0, 50.0, 0.0}, {-1.5, 1.0, 0.0}, kAnimTurnRight, {1.0, 0.0, 0.0}},
      {"opponent on his right: turn left", {0.0, 50.0, 0.0}, {1.5, 1.0, 0.0}, kAnimTurnLeft, {-1.0, 0.0, 0.0}},
      {"no room on the right by the touch line: left", {31.0, 50.0, 0.0}, {-1.5, 1.0, 0.0}, kAnimTurnLeft,
       {-1.0, 0.0, 0.0}},
      // The nearest opponent, wherever he is: the one the dribble-away rating
      // measured.
      {"the nearest opponent is behind him on his left", {0.0, 50.0, 0.0}, {-1.0, -1.2, 0.0}, kAnimTurnRight,
       {1.0, 0.0, 0.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ActionGround g;
    CPlayer& holder = g.Place(0, 9, c.at, {0.0, 1.0, 0.0});
    g.Place(1, 4, c.at + c.opponent, {0.0, -1.0, 0.0});
    g.Place(1, 5, c.at + Vector3(2.0, 2.0, 0.0), {0.0, -1.0, 0.0});  // farther, in front on the right
    g.GiveBall(holder);
    CActionEvadeNearest& evade = g.Give<CActionEvadeNearest>(holder);
    g.Run(1);
    EXPECT_EQ(evade.m_animationId, std::int16_t(c.turn));
    ASSERT_TRUE(g.RunUntil([&] { return evade.IsDone(); }, 3.0));
    EXPECT_TRUE(holder.HoldsBall());
    EXPECT_NEAR(holder.m_heading.x, c.heading.x, 1e-9);
    EXPECT_NEAR(holder.m_heading.y, c.heading.y, 1e-9);
  }
}

TEST(PositionTest, RunsToTheFormationFollowTheHomeAndAdvancesGoFiveMetresAtMost) {
  ActionGround g;
  CPlayer& player = g.Place(0, 6, {0.0, 30.0, 0.0}, {0.0, 1.0, 0.0});
  player.SetFormationPosition({10.0, 40.0, 0.0});
  CActionRunToFormation& home = g.Give<CActionRunToFormation>(player);
  g.Ground().RunSeconds(0.5);
  player.SetFormationPosition({-10.0, 40.0, 0.0});  // the team moved him
  ASSERT_TRUE(g.RunUntil([&] { return home.IsDone(); }, 8.0));
  EXPECT_LE(GroundDistance(player.m_position, player.m_formationPosition), 3.0);

  CPlayer& carrier = g.Place(1, 9, {0.0, 60.0, 0.0}, {0.0, -1.0, 0.0});
  g.GiveBall(carrier);
  const CActionAdvance advance(&carrier, Vector3(0.0, 20.0, 0.0));
  EXPECT_NEAR(advance.m_target.y, 55.0, 1e-9);
  EXPECT_EQ(advance.m_speed, carrier.m_maxDribbleSpeed);
  EXPECT_FALSE(advance.m_stopAtTarget);
}

TEST(PositionTest, ASupportPositionIsNeverOffThePitch) {
  ActionGround g;
  CPlayer& player = g.Place(0, 6, {0.0, 30.0, 0.0}, {0.0, 1.0, 0.0});
  const Stadium& stadium = g.Match().GetStadium();
  const double w = stadium.m_width / 2, l = stadium.m_length;
  const Vector3 homes[] = {{w, 50.0, 0.0}, {-w, 0.0, 0.0}, {0.0, l, 0.0}, {0.0, 50.0, 0.0}, {200.0, -90.0, 0.0}};
  for (const Vector3& home : homes) {
    SCOPED_TRACE(home.x);
    for (int i = 0; i < 200; ++i) {
      const Vector3 p = CActionActivePos::DrawSupportPoint(player, home);
      ASSERT_TRUE(p.x >= -w && p.x <= w && p.y >= 0.0 && p.y <= l) << p.x << " " << p.y;
      if (home.x <= w) {
        EXPECT_LE(std::fabs(p.x - home.x), 10.0);
        EXPECT_LE(std::fabs(p.y - home.y), 10.0);
      }
    }
  }
}
