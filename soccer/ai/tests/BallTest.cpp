// The ball on the training ground: its rolling, flight and bounce, the
// predictions against the stepped ball, the lines and goals with their
// events a frame late, the frame of the goal, taking and deflecting, and the
// network updates it sends and accepts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "soccer/ai/Ball.h"
#include "soccer/ai/Player.h"
#include "soccer/ai/Referee.h"
#include "soccer/ai/tests/GroundTest.h"
#include "soccer/animation/MatchAnimations.h"
#include "soccer/geometry/Stadium.h"
#include "soccer/match/MatchRules.h"
#include "soccer/match/Team.h"
#include "soccer/match/tests/TrainingGround.h"

namespace {

// One frame is 20 ms, so 50 steps make a second. kDt is derived from kStepMs so that the
// tolerances and frame counts below follow a change of step.
constexpr std::int32_t kStepMs = 20;
constexpr double kDt = kStepMs * 0.001;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The tests drive the ball frame by frame and set the play flag, owner, last toucher and timers by
// hand, so each change can be put down to one call.
class BallTest : public GroundTest<> {
 protected:
  // The ball alone, loose, at `at` with velocity `v`.
  void Launch(const Vector3& at, const Vector3& v) {
    m_ground.PlaceBall(at);
    Ball().Kick(v);
  }
  // Only the ball is stepped. A test that depends on the match timers advances them itself.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) Ball().Step(kStepMs);
  }
  std::string LastEvent() { return Match().Events().Lines().back(); }
  // The event lines after the first `from`, without the states entered.
  std::vector<std::string> ReportsSince(std::size_t from) {
    // `from` is a line count taken before the action. With nothing logged since, the loop never
    // runs and the result is empty, so callers assert the size before using front().
    std::vector<std::string> lines;
    const auto& all = Match().Events().Lines();
    for (std::size_t i = from; i < all.size(); ++i)
      if (all[i].find(" state ") == std::string::npos) lines.push_back(all[i]);
    return lines;
  }
};

TEST_F(BallTest, ARollingBallSlowsToRestAndNeverTurnsBack) {
  Launch(Vector3(0, 50, 0), Vector3(6, 0, 0));
  double x = 0.0;
  // 40 frames are 0.8 s, past the stop at 0.5 s, so the last ones check that friction doesn't push
  // a resting ball backwards. Equal positions pass.
  for (int i = 0; i < 40; ++i) {
    Step();
    EXPECT_GE(Ball().m_position.x, x) << "frame " << i;
    x = Ball().m_position.x;
  }
  // 6 m/s against 12 m/s² stops after 0.5 s and 1.5 m; stepping at 20 ms
  // falls short by R·dt·t/2 = 6 cm.
  EXPECT_NEAR(x, 1.5, 0.07);
  EXPECT_EQ(Ball().m_speed, 0.0);
  EXPECT_EQ(Ball().m_direction, Vector3());
  EXPECT_EQ(Ball().m_position.z, 0.0);
  EXPECT_NE(Ball().m_cursor.m_stopped, 0);
  // A ball at rest never covers the two metres, and -1 is the answer for a point out of reach, so
  // callers must test the sign before using the time.
  EXPECT_EQ(Ball().TimeToReach(Vector3(x + 2.0, 50, 0)), -1.0);
  EXPECT_EQ(Ball().TimeToReach(Vector3(x + 0.5, 50, 0)), 0.0);  // within a metre
}

TEST_F(BallTest, ADroppedBallBouncesAndSettles) {
  Launch(Vector3(0, 50, 2.0), Vector3());
  int bounces = 0;
  for (int i = 0; i < 200; ++i) {
    const double vz = Ball().Velocity().z;
    Step();
    const double after = Ball().Velocity().z;
    // A bounce shows as a downward speed turning upward within one step. The contact after which
    // the ball stays down leaves zero and isn't counted.
    if (vz < 0.0 && after > 0.0) {
      ++bounces;
      // The step adds gravity before it reverses the speed, and 0.3 of it survives: falling at 6
      // m/s, the ball meets the grass at 6.196 and leaves at 1.859.
      EXPECT_NEAR(after, -(vz - 9.81 * kDt) * 0.3, 1e-9) << "bounce " << bounces;
    }
  }
  EXPECT_GE(bounces, 1);
  // Low and slow enough, it rolls: on the grass, still, where it fell.
  EXPECT_EQ(Ball().m_position.z, 0.0);
  EXPECT_EQ(Ball().m_speed, 0.0);
  // Dropped without sideways speed, the ball must not pick any up from its bounces, hence the
  // tolerance of rounding only.
  EXPECT_NEAR(Ball().m_position.x, 0.0, 1e-12);
  EXPECT_NEAR(Ball().m_position.y, 50.0, 1e-12);
}

// Stepping at dt falls behind the closed formulas by at most a·dt·t/2 (a the
// deceleration or gravity): the tolerance is twice that, plus one frame's
// travel where a bounce or a stop falls inside a step.
TEST_F(BallTest, PredictionsAgreeWithTheSteppedBall) {
  struct Kick {
    const char* name;
    Vector3 from, velocity;
  };
  const Kick kicks[] = {
      {"ground pass", {0, 40, 0}, {4, 9, 0}},
      {"lofted pass", {0, 40, 0}, {0, 14, 9}},
      {"cross from height", {-20, 80, 1.5}, {10, 2, 2}},
      {"back pass", {5, 60, 0}, {-2, -12, 0}},
  };
  // Each time is a whole number of 20 ms frames. The ground pass, at 9.85 m/s, stops after 0.82 s,
  // so its last sample also checks a prediction beyond the stop.
  const double times[] = {0.2, 0.4, 0.6, 0.8, 1.0};
  for (const Kick& k : kicks) {
    SCOPED_TRACE(k.name);
    Launch(k.from, k.velocity);
    const bool rolling = Ball().IsRolling();
    // A rolling ball loses 12 m/s² along its path, while a flying one keeps its horizontal speed
    // and only falls. The tolerance and the checks made depend on which applies.
    const double a = rolling ? 12.0 : 9.81;
    const double vh = std::hypot(k.velocity.x, k.velocity.y);
    const double vz = k.velocity.z;
    // The positive root of z + vz·t - g·t²/2 = 0. The cross, from 1.5 m with 2 m/s upward, gives
    // (2 + 5.78) / 9.81 = 0.79 s; the lofted pass gives 1.83 s.
    const double flight = rolling ? 0.0 : (vz + std::sqrt(vz * vz + 2 * 9.81 * k.from.z)) / 9.81;
    // All queries are made before the first step, because they start from the ball's present
    // position and velocity.
    const Vector3 landing = Ball().LandingPoint(0.0);
    Vector3 predicted[std::size(times)];
    for (std::size_t i = 0; i < std::size(times); ++i) predicted[i] = Ball().PositionAfter(times[i]);
    const Vector3 target = Ball().PositionAfter(0.3);
    const double timeToTarget = Ball().TimeToReach(target);
    const Vector3 along = Vector3(k.velocity.x, k.velocity.y, 0).Normalized();

    double passed = -1.0, landed = -1.0;
    Vector3 landedAt;
    for (int frame = 1; frame <= 100; ++frame) {
      const double vzBefore = Ball().Velocity().z;
      Step();
      const double t = frame * kDt;
      // The ball rarely stops a frame exactly on the target, so the first frame in which it is no
      // longer behind it, measured along the kick, counts as passing.
      if (passed < 0.0 && Dot(Ball().m_position - target, along) >= 0.0) passed = t;
      if (landed < 0.0 && !rolling && vzBefore < 0.0 && Ball().Velocity().z >= 0.0) {
        landed = t;
        landedAt = Ball().m_position;
      }
      for (std::size_t i = 0; i < std::size(times); ++i) {
        // Picks the frame within half a step of each time. A flight is compared only up to one
        // frame before landing: the cross lands at 0.79 s, so its samples at 0.8 and 1.0 s are
        // skipped.
        if (std::fabs(times[i] - t) > kDt / 2 || (!rolling && t > flight - kDt)) continue;
        // At one second the ground pass may be off by 12 · 0.02 · 1 = 0.24 m plus 0.2 m for a
        // frame's travel. A flight gets 0.2 m, and the tiny extra only absorbs rounding.
        const double tolerance = a * kDt * t + (rolling ? vh * kDt : 1e-9);
        EXPECT_NEAR(Distance(Ball().m_position, predicted[i]), 0.0, tolerance) << "t " << t;
      }
    }
    ASSERT_GE(timeToTarget, 0.0);
    EXPECT_NEAR(passed, timeToTarget, 2 * kDt);
    if (!rolling) {
      ASSERT_GT(landed, 0.0);
      EXPECT_NEAR(landed, flight, 2 * kDt);
      // Landing can be noticed up to two frames off, so the spot may differ by two frames of
      // horizontal travel, 0.56 m for the lofted pass.
      EXPECT_NEAR(std::hypot(landedAt.x - landing.x, landedAt.y - landing.y), 0.0, 2 * vh * kDt);
    }
  }
}

TEST_F(BallTest, KicksAimedWithTheVelocityQueriesArrive) {
  struct Case {
    Vector3 from, target;
    double time;  // 0: a ground ball that stops on the target
  };
  const Case cases[] = {
      {{0, 50, 0}, {0, 70, 0}, 1.2}, {{-10, 30, 0}, {15, 45, 2.0}, 0.8}, {{0, 50, 0}, {3, 62, 0}, 0.0},
      {{20, 10, 0}, {-5, 5, 0}, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.target.x << "," << c.target.y << " in " << c.time);
    m_ground.PlaceBall(c.from);
    const Vector3 v = c.time > 0.0 ? Ball().VelocityToReach(c.target, c.time) : Ball().RollVelocityTo(c.target);
    Ball().Kick(v);
    if (c.time > 0.0) {
      // Rounded, not cut: a quotient such as 1.2 / 0.02 can come out a hair under 60, and
      // truncation would then step one frame too few.
      Step(int(std::lround(c.time / kDt)));
      EXPECT_NEAR(Distance(Ball().m_position, c.target), 0.0, 9.81 * kDt * c.time);
    } else {
      // Four seconds outlast the longer roll, 25.5 m, which at 12 m/s² starts at about 24.7 m/s
      // and takes 2.1 s.
      Step(200);
      EXPECT_EQ(Ball().m_speed, 0.0);
      // Stepping falls short by about v·dt/2; twice that is allowed, 0.49 m for the longer roll.
      EXPECT_NEAR(Distance(Ball().m_position, c.target), 0.0, v.Length() * kDt);
    }
  }
}

// One case per line and part of the goal frame: the ball crosses in the
// frame after it is launched just inside.
TEST_F(BallTest, LinesGoalsAndTheFrame) {
  // These are the outcomes the table expects. The local kGoal is distinct from CBall::kGoal, the
  // ball's own state, and the two are matched up after the crossing.
  enum Outcome { kGoal, kFrame, kGoalLine, kTouchLine };
  struct Case {
    const char* name;
    Vector3 from, velocity;
    Outcome outcome;
    std::int32_t side;
  };
  // At 20 m/s a step covers 0.4 m, enough to cross from 0.1 m inside the line. The goals differ in
  // width: x = 7.0 still scores at the far end, while 6.1 already hits the near post.
  const Case cases[] = {
      {"far goal", {7.0, 100.1, 1.0}, {0, 20, 0.1}, kGoal, CBall::kFarGoalLine},
      {"far post", {7.3, 100.1, 1.0}, {0, 20, 0.1}, kFrame, CBall::kFarGoalLine},
      {"wide of the far goal", {7.7, 100.1, 1.0}, {0, 20, 0.1}, kGoalLine, CBall::kFarGoalLine},
      {"far crossbar", {0.0, 100.1, 4.6}, {0, 20, 0.1}, kFrame, CBall::kFarGoalLine},
      {"far goal line", {10.0, 100.1, 0.0}, {0, 20, 0}, kGoalLine, CBall::kFarGoalLine},
      {"near goal", {5.9, -0.1, 0.5}, {0, -20, 0.1}, kGoal, CBall::kNearGoalLine},
      {"near post", {6.1, -0.1, 0.5}, {0, -20, 0.1}, kFrame, CBall::kNearGoalLine},
      {"near crossbar", {-2.0, -0.1, 4.6}, {0, -20, 0.1}, kFrame, CBall::kNearGoalLine},
      {"near goal line", {-20.0, -0.1, 0.0}, {3, -20, 0}, kGoalLine, CBall::kNearGoalLine},
      {"right touch line", {32.1, 50, 0}, {20, 0, 0}, kTouchLine, CBall::kRightTouchLine},
      {"left touch line", {-32.1, 20, 0}, {-20, 5, 0}, kTouchLine, CBall::kLeftTouchLine},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A case that goes out ends in a restart state, so the next one needs a fresh installation
    // before its launch.
    Install();
    Launch(c.from, c.velocity);
    Match().m_lastToucher = &m_ground.Player(0, 5);
    // The sum over both teams keeps the check independent of which of them is credited.
    const int goals = Match().GetGoals(0) + Match().GetGoals(1);
    const std::size_t events = Match().Events().Lines().size();
    // Cleared after the launch, so the two sounds expected from the goal frame belong to the step
    // alone.
    m_host.m_sounds.clear();
    const double speed = Ball().m_speed;
    Step();
    // Nothing is reported in the frame of the crossing.
    EXPECT_EQ(Match().Events().Lines().size(), events);
    if (c.outcome == kFrame) {
      EXPECT_EQ(Ball().m_outState, CBall::kInPlay);
      // The frame takes half the speed, 20 to about 10 m/s. The 0.2 leaves room for what gravity
      // adds or friction removes in the same step.
      EXPECT_NEAR(Ball().m_speed, speed / 2, 0.2);
      ASSERT_EQ(m_host.m_sounds.size(), 2u);
      EXPECT_EQ(m_host.m_sounds[0].rfind("KICK", 0), 0u);
      EXPECT_EQ(m_host.m_sounds[1], "MISS.WAV");
      // Back inside and on its way into the field: it stays in play.
      const double into = c.side == CBall::kFarGoalLine ? -1.0 : 1.0;
      // The field lies towards smaller y from the far line and larger y from the near one, so a
      // positive product means inward at either end.
      EXPECT_GT(Ball().m_direction.y * into, 0.0);
      for (int i = 0; i < 10; ++i) {
        Step();
        EXPECT_FALSE(DefaultStadium().IsOutOfBounds(Ball().m_position)) << "frame " << i;
      }
      EXPECT_EQ(Match().Events().Lines().size(), events);
      continue;
    }
    const std::int32_t expected = c.outcome == kGoal        ? CBall::kGoal
                                  : c.outcome == kGoalLine ? CBall::kOverGoalLine
                                                           : CBall::kOverTouchLine;
    EXPECT_EQ(Ball().m_outState, expected);
    EXPECT_EQ(Ball().m_outSide, c.side);
    // The second step delivers the event and puts the ball's state back to in play, which is why
    // the out state had to be checked before it.
    Step();
    EXPECT_EQ(Ball().m_outState, CBall::kInPlay);
    // The report is one line; the restart state it installs logs its own.
    ASSERT_EQ(ReportsSince(events).size(), 1u);
    const std::string line = ReportsSince(events).front();
    if (c.outcome == kGoal) {
      EXPECT_EQ(Match().GetGoals(0) + Match().GetGoals(1), goals + 1);
      EXPECT_NE(line.find(" goal "), std::string::npos) << line;
    } else if (c.outcome == kGoalLine) {
      EXPECT_TRUE(line.find(" corner ") != std::string::npos || line.find(" goal-kick ") != std::string::npos)
          << line;
    } else {
      EXPECT_NE(line.find(" throw-in "), std::string::npos) << line;
    }
    // Out it stays, and says nothing more.
    Step(5);
    EXPECT_EQ(ReportsSince(events).size(), 1u);
  }
}

TEST_F(BallTest, NoEventWhenPlayStopsBeforeItIsDelivered) {
  Launch(Vector3(32.1, 50, 0), Vector3(20, 0, 0));
  Match().m_lastToucher = &m_ground.Player(1, 3);
  const std::size_t events = Match().Events().Lines().size();
  Step();
  EXPECT_EQ(Ball().m_outState, CBall::kOverTouchLine);
  // Play stops between the crossing and the frame that would report it. The pending event must be
  // dropped, not kept until play resumes.
  m_state->m_inPlay = false;
  Step(3);
  EXPECT_EQ(Ball().m_outState, CBall::kInPlay);
  // All lines are counted here, states included, since a dropped event must not enter a restart
  // either.
  EXPECT_EQ(Match().Events().Lines().size(), events);
}

TEST_F(BallTest, ABallFoundOutsideInPlayGetsTheEventOfItsLine) {
  Match().m_lastToucher = &m_ground.Player(1, 3);
  struct Case {
    Vector3 at;
    std::int32_t state, side;
  };
  // The last ball lies beyond both a touch line and a goal line; the goal line decides.
  const Case cases[] = {{{40, 50, 0}, CBall::kOverTouchLine, CBall::kRightTouchLine},
                        {{-33, 10, 0}, CBall::kOverTouchLine, CBall::kLeftTouchLine},
                        {{3, 101, 0}, CBall::kOverGoalLine, CBall::kFarGoalLine},
                        {{-40, -2, 0}, CBall::kOverGoalLine, CBall::kNearGoalLine}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
    Install();
    // The ball is put outside and stepped while play is off, so no crossing is seen. Once play is
    // on, the event must come from the position alone.
    m_state->m_inPlay = false;
    m_ground.PlaceBall(c.at);
    Step();
    m_state->m_inPlay = true;
    const std::size_t events = Match().Events().Lines().size();
    Step();
    EXPECT_EQ(Ball().m_outState, c.state);
    EXPECT_EQ(Ball().m_outSide, c.side);
    Step();
    // One report; the restart state it installs logs its own line.
    EXPECT_EQ(ReportsSince(events).size(), 1u);
  }
}

TEST_F(BallTest, WhoMayTakeTheBall) {
  CPlayer& player = m_ground.Player(0, 4);
  m_ground.Place(player, Vector3(0, 50, 0));
  struct Case {
    const char* name;
    Vector3 ball, velocity;
    bool openPlay;
    bool expected;
  };
  // The cases bracket the limits: 0.71 m away is within reach and 1 m is not, 2.9 m high is
  // allowed and 3.1 m is not, and moving away is accepted at 0.9 m/s but refused at 5.
  const Case cases[] = {
      {"at his feet", {0.5, 50, 0}, {}, true, true},
      {"rolling to him", {0.5, 50.5, 0}, {-3, -3, 0}, true, true},
      {"a metre away", {1.0, 50, 0}, {}, true, false},
      {"too high", {0.2, 50, 3.1}, {0, 0, 0.5}, true, false},
      {"head high", {0.2, 50, 2.9}, {0, 0, 0.5}, true, true},
      {"running away fast", {0.5, 50, 0}, {5, 0, 0}, true, false},
      {"running away slowly", {0.5, 50, 0}, {0.9, 0, 0}, true, true},
      {"in a restart", {0.5, 50, 0}, {}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_state->m_inPlay = c.openPlay;
    Launch(c.ball, c.velocity);
    EXPECT_EQ(Ball().CanTakeBall(player), c.expected);
  }
  // The last case left play stopped, which alone would refuse everybody. With play on and the ball
  // at his feet, the refusals below can only come from the referee and the holder.
  m_state->m_inPlay = true;
  Launch(Vector3(0.5, 50, 0), Vector3());
  EXPECT_FALSE(Ball().CanTakeBall(*Match().m_referee));
  Match().SetBallOwner(&m_ground.Player(1, 2), false);
  EXPECT_FALSE(Ball().CanTakeBall(player));  // somebody holds it
}

TEST_F(BallTest, AFreshFastBallRebounds) {
  CPlayer& player = m_ground.Player(1, 6);
  m_ground.Place(player, Vector3(0, 50, 0));
  Launch(Vector3(0, 49.5, 0), Vector3(0, 15, 0));
  // The referee is tried first, because a successful rebound changes the ball's speed and the last
  // toucher.
  EXPECT_FALSE(Ball().TryDeflect(*Match().m_referee));
  ASSERT_TRUE(Ball().TryDeflect(player));
  // The rebound divides the speed by something between 1.2 and 3, so 15 m/s becomes 5 to 12.5.
  // Only the range is checked.
  EXPECT_GE(Ball().m_speed, 15.0 / 3.0 - 1e-9);
  EXPECT_LE(Ball().m_speed, 15.0 / 1.2 + 1e-9);
  // A rebound counts as a touch but not as possession: the last toucher changes and the ball stays
  // loose.
  EXPECT_EQ(Match().m_lastToucher, &player);
  EXPECT_EQ(Match().GetBallOwner(), nullptr);
  EXPECT_FALSE(Ball().IsHeld());

  Launch(Vector3(0, 49.5, 0), Vector3(0, 2.9, 0));
  EXPECT_FALSE(Ball().TryDeflect(player));  // too slow
  Launch(Vector3(0, 49.5, 0), Vector3(0, 15, 0));
  // Only the timers move, not the ball, so the age of the kick is the one thing that differs from
  // the rebound that succeeded.
  Match().Timers().AdvanceAll(0.5);
  EXPECT_FALSE(Ball().TryDeflect(player));  // kicked too long ago
}

TEST_F(BallTest, NothingThatIsNotFiniteIsTaken) {
  Launch(Vector3(1, 2, 0), Vector3(3, 0, 0));
  EXPECT_FALSE(Ball().Kick(Vector3(kNaN, 0, 0)));
  EXPECT_FALSE(Ball().Kick(Vector3(0, kInf, 0)));
  // Each component is finite, but their squares overflow, so checking the components alone would
  // let an infinite speed through.
  EXPECT_FALSE(Ball().Kick(Vector3(1e308, 1e308, 0)));
  EXPECT_FALSE(Ball().SetPosition(Vector3(0, kNaN, 0)));
  // A refused call changes nothing: position and velocity are still those of the launch.
  EXPECT_EQ(Ball().m_position, Vector3(1, 2, 0));
  EXPECT_EQ(Ball().Velocity(), Vector3(3, 0, 0));
  // Queries that would divide by nothing stay finite.
  EXPECT_TRUE(IsFinite(Ball().VelocityToReach(Vector3(10, 10, 0), 0.0)));
  EXPECT_TRUE(IsFinite(Ball().VelocityToReach(Vector3(10, 10, 0), -1.0)));
  EXPECT_TRUE(IsFinite(Ball().LandingPoint(5.0)));  // a ground ball never rises to 5 m
  EXPECT_TRUE(IsFinite(Ball().RollVelocityTo(Ball().m_position)));
  Launch(Vector3(0, 50, 1), Vector3(0, 0, 2));
  const Vector3 top = Ball().LandingPoint(3.0);  // the ball rises to about 1.2 m
  EXPECT_NEAR(top.x, 0.0, 1e-12);
  // The point carries the height asked for even when the ball never gets there, so its z doesn't
  // prove that the height is reached.
  EXPECT_EQ(top.z, 3.0);
}

TEST_F(BallTest, ClientTakesOnlySoundUpdates) {
  Match().m_networkMode = kNetworkClient;
  CPlayer& holder = m_ground.Player(1, 7);
  m_ground.Place(holder, Vector3(5, 5, 0));
  BallUpdate good;
  good.sequence = 10;
  good.position = {4.5f, 5.0f, 0.0f};
  good.velocity = {1.0f, 2.0f, 0.0f};
  good.ownerTeam = 1;
  good.ownerIndex = 7;
  ASSERT_TRUE(Ball().ApplyUpdate(good));
  EXPECT_EQ(Ball().m_position, Vector3(4.5, 5.0, 0.0));
  EXPECT_EQ(Match().GetBallOwner(), &holder);
  EXPECT_EQ(Ball().m_lastUpdateSequence, 10u);

  struct Case {
    const char* name;
    BallUpdate update;
  };
  // Copies the good update under a newer number, 20 against 10, so that each bad case can be
  // refused only for the one field it changes.
  auto with = [&](auto change) {
    BallUpdate u = good;
    u.sequence = 20;
    change(u);
    return u;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // 3e38 is still a finite float, so it takes a range check to refuse it. Team 3 is one past the
  // referee's 2, and index 11 is one past the last player, 10.
  const Case bad[] = {
      {"older", with([](BallUpdate& u) { u.sequence = 9; })},
      {"position not a number", with([&](BallUpdate& u) { u.position[1] = nan; })},
      {"infinite velocity", with([&](BallUpdate& u) { u.velocity[2] = inf; })},
      {"beyond any pitch", with([](BallUpdate& u) { u.position[0] = 3e38f; })},
      {"no such team", with([](BallUpdate& u) { u.ownerTeam = 3; })},
      {"no such player", with([](BallUpdate& u) { u.ownerIndex = 11; })},
  };
  for (const Case& c : bad) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(Ball().ApplyUpdate(c.update));
    EXPECT_EQ(Ball().m_position, Vector3(4.5, 5.0, 0.0));
    EXPECT_EQ(Match().GetBallOwner(), &holder);
    // A refused update must not use up its number: the loose ball below also carries 20 and has to
    // be accepted.
    EXPECT_EQ(Ball().m_lastUpdateSequence, 10u);
  }
  // Nobody holds it: a 0xFF in either byte; the referee is team 2.
  BallUpdate loose = with([](BallUpdate& u) { u.ownerIndex = kNoPlayerByte; });
  ASSERT_TRUE(Ball().ApplyUpdate(loose));
  EXPECT_EQ(Match().GetBallOwner(), nullptr);
  BallUpdate referee = with([](BallUpdate& u) {
    // Number 20 has been taken by now, so this one must be newer.
    u.sequence = 21;
    u.ownerTeam = 2;
    u.ownerIndex = 0;
  });
  m_ground.Place(*Match().m_referee, Vector3(4, 5, 0));
  ASSERT_TRUE(Ball().ApplyUpdate(referee));
  EXPECT_EQ(Match().GetBallOwner(), static_cast<CPlayer*>(Match().m_referee));
}

TEST_F(BallTest, AServerSendsOnChangesAndEveryHalfSecond) {
  Match().m_networkMode = kNetworkServer;
  CPlayer& holder = m_ground.Player(0, 9);
  m_ground.Place(holder, Vector3(0, 40, 0));
  m_ground.PlaceBall(Vector3(0, 40, 0));
  m_host.m_ballUpdates.clear();
  Match().SetBallOwner(&holder, false);
  ASSERT_EQ(m_host.m_ballUpdates.size(), 1u);  // the claim
  EXPECT_EQ(m_host.m_ballUpdates[0].ownerTeam, 0);
  EXPECT_EQ(m_host.m_ballUpdates[0].ownerIndex, 9);
  // Carried for a second (the holder moves it every frame): two updates.
  for (int i = 0; i < 50; ++i) {
    holder.PlaceAt(Vector3(0, 40 + 0.1 * i, 0));
    // The timers advance before the step, so the ball sees a run-out timer in the same frame.
    // Updates fall due at 0.5 and 1.0 s, making three with the claim.
    Match().Timers().AdvanceAll(kDt);
    Step();
  }
  EXPECT_EQ(m_host.m_ballUpdates.size(), 3u);
  // The holder's last place is 40 + 0.1 · 49 = 44.9, and the ball has followed him there.
  EXPECT_NEAR(Ball().m_position.y, 44.9, 1e-9);
  Match().SetBallOwner(nullptr, false);
  Ball().Kick(Vector3(10, 0, 0));
  EXPECT_EQ(m_host.m_ballUpdates.size(), 5u);  // let go, kicked
  EXPECT_FLOAT_EQ(m_host.m_ballUpdates.back().velocity[0], 10.0f);
  EXPECT_EQ(m_host.m_ballUpdates.back().ownerTeam, kNoPlayerByte);

  // A stand-alone match sends nothing; its timer stays run out.
  Match().m_networkMode = kNetworkLocal;
  // A full second is twice the sending interval, so a server would have had an update due in this
  // step.
  Match().Timers().AdvanceAll(1.0);
  Step();
  EXPECT_EQ(m_host.m_ballUpdates.size(), 5u);
  EXPECT_TRUE(Ball().m_updateTimer.IsExpired());
}

TEST_F(BallTest, NearestPointOnTheLastStep) {
  Launch(Vector3(0, 50, 1), Vector3(0, 20, 0));
  Step();
  const Vector3 from = Ball().m_previousPosition, to = Ball().m_position;
  // The step runs from y = 50 to 50.4, and the point beside it projects onto 50.2. The centimetre
  // covers the fall within the step, about 4 mm.
  EXPECT_NEAR(Distance(Ball().NearestPointOnLastStep(Vector3(1, 50.2, 1)), Vector3(0, 50.2, from.z)), 0.0, 0.01);
  // Points behind the start or beyond the end are clamped to that end, not projected onto the
  // extended line.
  EXPECT_EQ(Ball().NearestPointOnLastStep(Vector3(0, 0, 0)), from);
  EXPECT_EQ(Ball().NearestPointOnLastStep(Vector3(0, 99, 0)), to);
  // A ball at rest has a step of no length, where projecting would divide by zero; the answer is
  // its one position.
  m_ground.PlaceBall(Vector3(3, 3, 0));
  Step();
  EXPECT_EQ(Ball().NearestPointOnLastStep(Vector3(9, 9, 9)), Vector3(3, 3, 0));
}

}  // namespace
