// Players on the training ground: the action cycle and its decision points,
// steering and avoidance, the standing and running actions with their
// animations, turns and feints, and the players' network updates.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "soccer/ai/AnimationPath.h"
#include "soccer/ai/Ball.h"
#include "soccer/ai/MovementActions.h"
#include "soccer/ai/Player.h"
#include "soccer/ai/Referee.h"
#include "soccer/ai/tests/GroundTest.h"
#include "soccer/animation/MatchAnimations.h"
#include "soccer/geometry/Stadium.h"
#include "soccer/match/MatchRules.h"
#include "soccer/match/Team.h"
#include "soccer/match/tests/TrainingGround.h"

namespace {

constexpr double kPi = 3.1415926539;
constexpr double kDt = 0.02;

class MovementTest : public GroundTest<> {
 protected:
  // Each player does what the test gives him and decides nothing himself.
  MovementTest() { m_state->m_freeMovement = false; }

  // A field player of team `team` on the pitch at `at`, with the given top
  // speed and acceleration.
  CPlayer& Runner(int team, int index, const Vector3& at, const Vector3& heading = Vector3(0, 1, 0),
                  double maxSpeed = 13.0, double maxAcceleration = 10.0) {
    CPlayer& p = m_ground.Player(team, index);
    m_ground.Place(p, at, heading);
    p.m_maxSpeed = maxSpeed;
    p.m_maxDribbleSpeed = maxSpeed;
    p.m_maxAcceleration = maxAcceleration;
    return p;
  }
  template <class A, class... Args>
  A& Give(CPlayer& p, Args&&... args) {
    auto action = std::make_unique<A>(&p, std::forward<Args>(args)...);
    A& ref = *action;
    p.SetAction(std::move(action));
    return ref;
  }
};

// Every run ends inside its radius, also the fast ones that brake, and a
// stopping runner stands still there.
TEST_F(MovementTest, ARunArrivesAndEnds) {
  struct Case {
    double speed, radius;
    bool stop;
  };
  const Case cases[] = {{2.0, 1.0, true},  {4.0, 1.0, true},  {6.5, 1.0, true},  {8.0, 1.0, true},
                        {13.0, 1.0, true}, {8.0, 3.0, true},  {13.0, 0.5, true}, {2.0, 1.0, false},
                        {8.0, 1.0, false}, {13.0, 2.0, false}};
  int index = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed << " radius " << c.radius << " stop " << c.stop);
    CPlayer& p = Runner(0, index, Vector3(-10, 20, 0));
    index = index % 10 + 1;
    const Vector3 target(8, 45, 0);
    auto& run = Give<CActionRunTo>(p, target.x, target.y, c.speed, c.radius, c.stop);
    double doneAfter = -1.0;
    for (int frame = 0; frame < 1500 && doneAfter < 0.0; ++frame) {
      m_ground.Run(1);
      if (run.IsDone()) doneAfter = frame * kDt;
    }
    ASSERT_GT(doneAfter, 0.0) << "still " << run.DistanceToTarget() << " m away";
    EXPECT_LE(run.DistanceToTarget(), c.radius);
    // About as fast as asked: 31 m at the speed, with some seconds to spare
    // for the start and the walk in.
    EXPECT_LT(doneAfter, 31.0 / c.speed + 3.0);
    if (c.stop) {
      m_ground.RunSeconds(1.0);
      EXPECT_LE(run.DistanceToTarget(), c.radius);
      EXPECT_LT(p.m_speed, 2.0);
    }
    // Out of the next runner's way.
    p.PlaceAt(Vector3(-40, 5.0 * index, 0));
    p.m_frozen = true;
  }
}

TEST_F(MovementTest, SteeringTurnsAndSlows) {
  CPlayer& p = Runner(0, 4, Vector3(0, 50, 0), Vector3(1, 0, 0), 10.0);
  auto angle = [&] { return std::atan2(p.m_heading.y, p.m_heading.x); };
  // Standing, he turns 4π rad/s: a quarter turn of 0.02 s is cut to 0.08π.
  p.m_speed = 0.0;
  p.Steer(kDt, 0.0, Vector3(0, 1, 0), false);
  EXPECT_NEAR(angle(), 4 * kPi * kDt, 1e-9);
  // A small change is taken at once; the speed is the part he faces.
  p.m_heading = Vector3(1, 0, 0);
  p.Steer(kDt, 6.0, Vector3(1, 0.05, 0), false);
  EXPECT_NEAR(angle(), std::atan2(0.05, 1.0), 1e-9);
  EXPECT_NEAR(p.m_speed, 6.0 * std::cos(std::atan2(0.05, 1.0)), 1e-9);
  // Running flat out he cannot turn.
  p.m_heading = Vector3(1, 0, 0);
  p.Steer(kDt, 10.0, Vector3(1, 0, 0), false);
  p.Steer(kDt, 10.0, Vector3(std::cos(0.001), std::sin(0.001), 0), false);
  EXPECT_NEAR(angle(), 0.0, 1e-6);
  // Straight behind him: he stops and turns on the spot.
  p.m_heading = Vector3(1, 0, 0);
  p.Steer(kDt, 8.0, Vector3(-1, 0, 0), false);
  EXPECT_EQ(p.m_speed, 0.0);
  EXPECT_NEAR(std::fabs(angle()), 4 * kPi * kDt, 1e-9);
  // From +170° to -170° is 20° the short way round.
  p.m_heading = Vector3(std::cos(170 * kPi / 180), std::sin(170 * kPi / 180), 0);
  p.Steer(kDt, 0.0, Vector3(std::cos(-170 * kPi / 180), std::sin(-170 * kPi / 180), 0), false);
  EXPECT_NEAR(std::remainder(angle() - (170 * kPi / 180 + 4 * kPi * kDt), 2 * kPi), 0.0, 1e-9);
}

TEST_F(MovementTest, AFastDribblerNeverTurnsAwayFromHisAim) {
  CPlayer& p = Runner(0, 7, Vector3(0, 50, 0), Vector3(1, 0, 0), 8.0);
  p.m_maxDribbleSpeed = 12.0;
  m_ground.PlaceBall(p.m_position);
  Match().SetBallOwner(&p, false);
  const Vector3 aim(std::cos(0.6), std::sin(0.6), 0);
  double previous = 0.0;
  for (int i = 0; i < 100; ++i) {
    p.Steer(kDt, 12.0, aim, false);
    const double a = std::atan2(p.m_heading.y, p.m_heading.x);
    EXPECT_GE(a, previous - 1e-12) << "step " << i;
    EXPECT_LE(a, 0.6 + 1e-12) << "step " << i;
    previous = a;
  }
  EXPECT_GT(previous, 0.5);
}

// Head on, half a metre apart: each bends away to his own side as they meet,
// where without avoidance both would run dead straight.
TEST_F(MovementTest, PlayersRunningAtEachOtherSteerApart) {
  constexpr double kOffset = 0.5;
  for (double speed : {4.0, 8.0}) {
    SCOPED_TRACE(speed);
    m_ground.PlaceBall(Vector3(-30, 5, 0));  // nobody dribbles
    CPlayer& a = Runner(0, 3, Vector3(0, 30, 0), Vector3(0, 1, 0));
    CPlayer& b = Runner(1, 3, Vector3(kOffset, 50, 0), Vector3(0, -1, 0));
    auto& runA = Give<CActionRunTo>(a, 0.0, 60.0, speed, 1.0, false);
    auto& runB = Give<CActionRunTo>(b, kOffset, 20.0, speed, 1.0, false);
    double gap = 100.0;
    Vector3 aAtPass, bAtPass;
    for (int i = 0; i < 600 && !(runA.IsDone() && runB.IsDone()); ++i) {
      m_ground.Run(1);
      const double along = std::fabs(a.m_position.y - b.m_position.y);
      if (along < gap) {
        gap = along;
        aAtPass = a.m_position;
        bAtPass = b.m_position;
      }
    }
    EXPECT_LT(aAtPass.x, -0.01);
    EXPECT_GT(bAtPass.x, kOffset + 0.01);
    EXPECT_TRUE(runA.IsDone());
    EXPECT_TRUE(runB.IsDone());
  }
  // The first push counts alone: a player just ahead pushes him away.
  CPlayer& a = Runner(0, 3, Vector3(0, 30, 0), Vector3(0, 1, 0));
  CPlayer& b = Runner(1, 3, Vector3(0.5, 31, 0), Vector3(0, -1, 0));
  a.m_speed = b.m_speed = 6.0;
  for (CTeam* team : Match().m_teams)
    for (CPlayer* q : team->m_players)
      if (q != &a && q != &b) q->PlaceAt(Vector3(-30, 0, 0));  // behind him, out of the count
  const Vector3 push = a.AvoidanceVector();
  EXPECT_GT(push.Length(), 0.1);
  EXPECT_GT(push.x, 0.0);  // Steer subtracts it: away from b, to -x
}

TEST_F(MovementTest, TheMovementAnimationFollowsSpeedAndBall) {
  CPlayer& p = Runner(0, 2, Vector3(0, 40, 0));
  auto& move = Give<CActionIdle>(p, Vector3(0, 1, 0));
  struct Case {
    double speed;
    int holds;  // 0 no, 1 at his feet, 2 in his hands
    std::int16_t animation;
  };
  const Case cases[] = {
      {0.5, 0, kAnimIdle},          {1.0, 0, kAnimWalk},        {3.9, 0, kAnimWalk},
      {4.0, 0, kAnimSlowRun},       {5.9, 0, kAnimSlowRun},     {6.0, 0, kAnimRun},
      {0.0, 1, kAnimIdleWB},        {2.0, 1, kAnimRunWithBall}, {7.0, 1, kAnimRunWithBall},
      {0.9, 2, kAnimIdleWBInHands}, {1.5, 2, kAnimWalkWB},      {9.0, 2, kAnimWalkWB},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.speed << " " << c.holds);
    m_ground.PlaceBall(c.holds ? p.m_position : Vector3(-30, 5, 0));
    if (c.holds) Match().SetBallOwner(&p, false);
    p.m_ballInHands = c.holds == 2;
    p.m_speed = c.speed;
    move.CActionMovement::SelectAnimation();
    EXPECT_EQ(move.m_animationId, c.animation);
  }
  // The rate makes the figure cover its speed: RUN is authored at 8 m/s.
  EXPECT_DOUBLE_EQ(CActionMovement::TimeScaleFor(kAnimRun, 8.0), 1.0);
  EXPECT_DOUBLE_EQ(CActionMovement::TimeScaleFor(kAnimRun, 4.0), 2.0);
  EXPECT_DOUBLE_EQ(CActionMovement::TimeScaleFor(kAnimWalk, 1.5), 2.0);
  EXPECT_DOUBLE_EQ(CActionMovement::TimeScaleFor(kAnimIdle, 0.0), 1.0);
  // Below 2 m/s a running figure is left as it is until the next decision.
  m_ground.PlaceBall(Vector3(-30, 5, 0));
  p.SetAnimation(std::uint32_t(kAnimRun), 0, 1, 1.0);
  p.m_cursor.m_frame = 3;
  move.m_animationId = kAnimRun;
  p.m_speed = 1.5;
  move.CActionMovement::UpdateAnimation();
  EXPECT_EQ(p.m_cursor.m_frame, 3);
  EXPECT_EQ(p.m_cursor.m_timeScale, 1.0);
  p.m_speed = 4.0;
  move.CActionMovement::UpdateAnimation();
  EXPECT_EQ(p.m_cursor.m_frame, 3);
  EXPECT_EQ(p.m_cursor.m_timeScale, 2.0);
}

TEST_F(MovementTest, AStandingPlayerFacesTheBallTakesItAndShakesHisLegs) {
  CPlayer& p = Runner(1, 5, Vector3(10, 60, 0), Vector3(0, -1, 0));
  m_ground.PlaceBall(Vector3(14, 60, 0));
  auto& idle = Give<CActionIdle>(p, Vector3());
  m_ground.RunSeconds(0.5);
  EXPECT_NEAR(p.m_heading.x, 1.0, 1e-9);  // towards the ball
  EXPECT_EQ(p.m_position, Vector3(10, 60, 0));
  // A fresh fast ball rebounds off him; a slow one he takes, and turns to the
  // goal he attacks.
  Ball().Kick(Ball().RollVelocityTo(Vector3(10.3, 60, 0)));
  m_ground.RunSeconds(0.5);
  EXPECT_EQ(Match().GetBallOwner(), nullptr);
  EXPECT_EQ(Match().m_lastToucher, &p);
  m_ground.PlaceBall(Vector3(11.2, 60, 0));
  Ball().Kick(Vector3(-2.9, 0, 0));
  m_ground.RunSeconds(1.0);
  ASSERT_EQ(Match().GetBallOwner(), &p);
  const Vector3 goal = p.AttackedGoalCentre() - p.m_position;
  EXPECT_NEAR(std::atan2(p.m_heading.y, p.m_heading.x), std::atan2(goal.y, goal.x), 1e-9);
  // A given direction wins.
  idle.m_faceDirection = Vector3(-1, 0, 0);
  m_ground.RunSeconds(0.5);
  EXPECT_NEAR(p.m_heading.x, -1.0, 1e-9);
  // Standing without the ball, after 5 to 10 s he shakes his legs, once.
  Match().SetBallOwner(nullptr, false);
  m_ground.PlaceBall(Vector3(-30, 5, 0));
  Give<CActionIdle>(p, Vector3());
  int started = 0;
  bool before5 = false;
  for (int i = 0; i < 600; ++i) {
    const bool shaking = p.m_cursor.m_animation == MatchAnimation(kAnimShakeLegs);
    m_ground.Run(1);
    if (!shaking && p.m_cursor.m_animation == MatchAnimation(kAnimShakeLegs)) {
      ++started;
      if (i * kDt < 4.0) before5 = true;
    }
  }
  EXPECT_GE(started, 1);
  EXPECT_LE(started, 3);
  EXPECT_FALSE(before5);
  EXPECT_EQ(p.m_position.x, 10.0);  // shaking the legs goes nowhere
}

// A holder running for a far target meets an opponent close in front: which
// turn he plays, and that none ends beyond a metre inside the lines.
TEST_F(MovementTest, FeintsAgainstACloseOpponent) {
  struct Case {
    const char* name;
    Vector3 at, opponent;
    std::int16_t feint;  // 0: none, he runs on
  };
  const Case cases[] = {
      {"opponent a little right", {0, 50, 0}, {0.5, 52, 0}, kAnimTurnLeft},
      {"opponent a little left", {0, 50, 0}, {-0.5, 52, 0}, kAnimTurnRight},
      {"opponent well to the side", {0, 50, 0}, {-2.0, 51, 0}, kAnimRunAndFint},
      {"opponent behind", {0, 50, 0}, {0.5, 48, 0}, 0},
      {"opponent too far", {0, 50, 0}, {0.5, 53.5, 0}, 0},
      {"no room on the left", {-30.5, 50, 0}, {-30.0, 52, 0}, 0},
      {"no room ahead", {0, 98.5, 0}, {-2.0, 99.5, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CPlayer& p = Runner(0, 8, c.at, Vector3(0, 1, 0));
    p.m_dribble = 10.0;  // every draw is good enough
    CPlayer& o = Runner(1, 4, c.opponent, Vector3(0, -1, 0));
    m_ground.PlaceBall(p.m_position);
    Match().SetBallOwner(&p, false);
    auto& run = Give<CActionRunTo>(p, c.at.x, c.at.y > 60 ? 10.0 : 95.0, 8.0, 1.0, true);
    EXPECT_EQ(run.ChooseFeint(), c.feint);
    const Stadium& s = DefaultStadium();
    for (std::uint32_t turn : {kAnimTurnLeft, kAnimTurnRight, kAnimRunAndFint}) {
      if (turn != std::uint32_t(c.feint)) continue;
      const Vector3 end = p.m_position + OffsetOfAnimation(MatchAnimation(turn), 0, 1);
      EXPECT_GE(end.x, -s.m_width / 2 + 1);
      EXPECT_LE(end.x, s.m_width / 2 - 1);
      EXPECT_GE(end.y, 1.0);
      EXPECT_LE(end.y, s.m_length - 1);
    }
    Match().SetBallOwner(nullptr, false);
    o.PlaceAt(Vector3(-40, 0, 0));
  }
}

TEST_F(MovementTest, ATurnWithTheBallTurnsHimAQuarterAtItsEnd) {
  CPlayer& p = Runner(0, 8, Vector3(0, 50, 0), Vector3(0, 1, 0));
  p.m_dribble = 10.0;
  Runner(1, 4, Vector3(0.5, 52, 0), Vector3(0, -1, 0));
  m_ground.PlaceBall(p.m_position);
  Match().SetBallOwner(&p, false);
  auto& run = Give<CActionRunTo>(p, 0.0, 95.0, 8.0, 1.0, true);
  run.SelectAnimation();
  ASSERT_EQ(run.m_animationId, kAnimTurnLeft);
  run.UpdateAnimation();
  bool turned = false;
  for (int i = 0; i < 50 && !turned; ++i) {
    EXPECT_FALSE(run.IsDone());
    EXPECT_FALSE(run.IsInterruptible());
    m_ground.Run(1);
    turned = run.m_animationId != kAnimTurnLeft;
  }
  ASSERT_TRUE(turned);
  // A quarter turn to the left at the junction; in the same frame he starts
  // to steer back towards his target.
  EXPECT_LT(p.m_heading.x, -0.95);
  EXPECT_EQ(Match().GetBallOwner(), &p);
  EXPECT_LT(p.m_position.x, -0.5);  // and the turn carried him that way
}

}  // namespace
