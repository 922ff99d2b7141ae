// The ball-playing actions on the training ground: passes of every kind reach
// the team-mate they are meant for, a restart's taker waits for the ball to
// be touched, shots go in or miss as the shooter's accuracy says, a receiver
// controls the ball, the header and the strike on the run meet the ball on
// their frames, and no target, however odd, gives the ball a number that is
// not finite.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/base/Rand.h"
#include "soccer/ai/ActionSupport.h"
#include "soccer/ai/AnimationPath.h"
#include "soccer/ai/BallActions.h"
#include "soccer/ai/Ratings.h"
#include "soccer/ai/tests/ActionGround.h"
#include "soccer/animation/MatchAnimations.h"
#include "soccer/geometry/Stadium.h"
#include "soccer/match/Team.h"

namespace {

// Runs frames until the ball leaves `player`'s feet (at most `seconds`); the
// generator as it was before that frame goes to `before` and the animation
// he showed to `shown`. False when he never kicked.
bool RunUntilKicked(ActionGround& g, CPlayer& player, platform::RandomGenerator* before = nullptr,
                    const CAnimationBase** shown = nullptr, double seconds = 3.0) {
  // Frames last 20 ms, so the default of 3 seconds gives 150 tries.
  for (int i = 0; i < int(seconds * 50); ++i) {
    // Copied before every frame, because the frame that kicks also draws the error of the aim; a
    // caller can then repeat those draws from the copy.
    const platform::RandomGenerator saved = g.Match().Random();
    g.Run(1);
    // Losing the ball is taken for a kick, so the player must hold it when this is called; without
    // it he would count as having kicked after the first frame.
    if (!player.HoldsBall()) {
      if (before != nullptr) *before = saved;
      if (shown != nullptr) *shown = player.m_cursor.m_animation;
      return true;
    }
  }
  return false;
}

}  // namespace

// The receiver gets no action of his own, so each case also shows that a standing player takes a
// ball that is played to him.
TEST(PassTest, EveryKindOfPassReachesTheStandingReceiver) {
  enum Kind { kPass, kThrowIn };
  struct Case {
    const char* what;
    Kind kind;
    double dy;  // receiver's distance along the passer's heading (negative: behind him)
    std::uint32_t animation;
    bool lofted;
    double kickHeight;
  };
  const Case cases[] = {
      {"ground pass 10 m", kPass, 10.0, kAnimPassOnPlace, false, 0.0},
      {"ground pass 16 m", kPass, 16.0, kAnimPassOnPlace, false, 0.0},
      {"too far for the ground: lofted 25 m", kPass, 25.0, kAnimPassOnPlace, true, 0.0},
      {"lofted 40 m", kPass, 40.0, kAnimPassOnPlace, true, 0.0},
      {"back-heel to a mate 8 m behind", kPass, -8.0, kAnimBackHeelPass, false, 0.0},
      {"throw-in 12 m", kThrowIn, 12.0, kAnimTouch, true, 3.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ActionGround g;
    const int team = g.TeamAttackingFar();
    CPlayer& passer = g.Place(team, 9, {0.0, 40.0, 0.0}, {0.0, 1.0, 0.0});
    // The heading (0, -dy) turns the receiver towards the passer on either side: for dy = -8 he
    // stands at y = 32 and looks along +y.
    CPlayer& receiver = g.Place(team, 8, {0.0, 40.0 + c.dy, 0.0}, {0.0, -c.dy, 0.0});
    // Both accuracies are set because the distance decides between a ground and a lofted pass; at
    // 1.0 neither scatters the ball.
    passer.m_groundPassAccuracy = passer.m_airPassAccuracy = 1.0;
    g.GiveBall(passer);
    if (c.kind == kPass) {
      g.Give<CActionPass>(passer, &receiver, Vector3(0.0, 0.0, -1.0));
    } else {
      g.Give<CActionThrowIn>(passer, &receiver, Vector3(0.0, 0.0, -1.0));
    }

    const CAnimationBase* shown = nullptr;
    ASSERT_TRUE(RunUntilKicked(g, passer, nullptr, &shown));
    EXPECT_EQ(shown, MatchAnimation(c.animation));
    const Vector3 v = g.Ball().Velocity();
    // The exact comparison needs the ball still at its release point when the kicking frame ends;
    // a lofted ball that had already moved would be off its height.
    EXPECT_EQ(g.Ball().m_position.z, c.kickHeight);
    if (c.lofted) {
      EXPECT_GT(v.z, 0.0);
    } else {
      EXPECT_EQ(v.z, 0.0);
    }
    // Only the speed along the ground is held to the kick power; the upward part of a lofted ball
    // is left out, and 1e-9 allows for rounding.
    EXPECT_LE(Ground(v).Length(), passer.m_kickPower + 1e-9);
    EXPECT_TRUE(g.RunUntil([&] { return receiver.HoldsBall(); }, 4.0));
    EXPECT_EQ(g.Match().m_lastToucher, &receiver);
    // In open play the passer is finished without waiting for anything more, unlike the taker of a
    // restart.
    EXPECT_TRUE(passer.m_action->IsDone());
  }
}

// Repeats the kick's own calculation from the saved generator and compares the velocities, so the
// number and the order of the draws are part of what is tested.
TEST(PassTest, TheAimIsSpreadByTheInaccuracyTimesATenthOfTheDistance) {
  // A 10 m ground pass: no error with full accuracy, two normal draws of 1 m
  // on x and y with none.
  for (const double accuracy : {1.0, 0.0}) {
    SCOPED_TRACE(accuracy);
    ActionGround g(7);
    const int team = g.TeamAttackingFar();
    // In the middle third, where nothing else draws while he holds the ball.
    CPlayer& passer = g.Place(team, 9, {5.0, 40.0, 0.0}, {0.0, 1.0, 0.0});
    passer.m_groundPassAccuracy = accuracy;
    g.GiveBall(passer);
    const Vector3 target(5.0, 50.0, 0.0);
    g.Give<CActionPass>(passer, target);

    platform::RandomGenerator before;
    ASSERT_TRUE(RunUntilKicked(g, passer, &before));
    // For the 10 m pass this is 1 m with accuracy 0 and nothing with accuracy 1, where the two
    // draws are multiplied away.
    const double e = (1.0 - accuracy) * 10.0 * 0.1;
    // x must be drawn before y, in separate statements; swapping them would exchange the two
    // errors and fail the inaccurate case.
    const double ex = e * before.Normal();
    const double ey = e * before.Normal();
    const Vector3 aim = target + Vector3(ex, ey, 0.0) - g.Ball().m_position;
    // The rolling ball that stops there, a tenth faster.
    const Vector3 expected = aim.Normalized() * (std::sqrt(2.0 * 12.0 * aim.Length()) * 1.1);
    const Vector3 v = g.Ball().Velocity();
    EXPECT_NEAR(v.x, expected.x, 1e-9);
    EXPECT_NEAR(v.y, expected.y, 1e-9);
    // Makes sure the inaccurate case really had an error; with draws of zero it would only repeat
    // the accurate one.
    if (accuracy == 0.0) {
      EXPECT_GT(std::hypot(ex, ey), 0.0);
    }
  }
}

TEST(PassTest, AGoalkeeperThrowsByHandOnlyFromThirtyMetres) {
  struct Case {
    double distance;
    std::uint32_t animation;
    double ballHeight;
  };
  // One distance on each side of the 30 m limit; the keeper has the ball in his hands both times,
  // so only the distance can change the animation.
  const Case cases[] = {{20.0, kAnimPassOnPlace, 0.0}, {35.0, kAnimHandShot, 0.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    ActionGround g;
    const int team = g.TeamAttackingFar();  // defends the goal at y = 0
    CPlayer& keeper = g.Place(team, 0, {0.0, 6.0, 0.0}, {0.0, 1.0, 0.0});
    CPlayer& mate = g.Place(team, 5, {0.0, 6.0 + c.distance, 0.0}, {0.0, -1.0, 0.0});
    g.GiveBall(keeper);
    // GiveBall puts the ball at his feet and makes him its owner; this flag is set on top of that
    // to make it a ball in the hands.
    keeper.m_ballInHands = true;
    g.Give<CActionPass>(keeper, &mate, Vector3(0.0, 0.0, -1.0));
    const CAnimationBase* shown = nullptr;
    ASSERT_TRUE(RunUntilKicked(g, keeper, nullptr, &shown));
    EXPECT_EQ(shown, MatchAnimation(c.animation));
    EXPECT_DOUBLE_EQ(g.Ball().m_position.z, c.ballHeight);
  }
}

TEST(PassTest, AnOpponentInTheLineOfThePassStopsIt) {
  ActionGround g;
  const int team = g.TeamAttackingFar();
  CPlayer& passer = g.Place(team, 9, {0.0, 40.0, 0.0}, {0.0, 1.0, 0.0});
  CPlayer& receiver = g.Place(team, 8, {0.0, 55.0, 0.0}, {0.0, -1.0, 0.0});
  // The opponent stands 2 m in front of the passer and half a metre beside the straight line to
  // the receiver.
  g.Place(1 - team, 4, {0.5, 42.0, 0.0}, {0.0, -1.0, 0.0});
  g.GiveBall(passer);
  CActionPass& pass = g.Give<CActionPass>(passer, &receiver, Vector3(0.0, 0.0, -1.0));
  g.Run(2);
  // The phase reads finished although no kick took place, so it cannot tell the two apart; the
  // check that he still holds the ball does.
  EXPECT_EQ(pass.m_phase, kKickFinished);
  EXPECT_TRUE(passer.HoldsBall());  // nothing was kicked
}

TEST(PassTest, ARestartsTakerWaitsFiveSecondsUnlessSomebodyElseTouchesTheBall) {
  for (const bool touched : {false, true}) {
    SCOPED_TRACE(touched);
    PlayRules restart;
    // With this off the state answers that the ball is not in play, which is how the fixture
    // stands for a restart.
    restart.inPlay = false;
    ActionGround g(1, restart);
    const int team = g.TeamAttackingFar();
    CPlayer& taker = g.Place(team, 9, {0.0, 40.0, 0.0}, {0.0, 1.0, 0.0});
    CPlayer& mate = g.Place(team, 8, {0.0, 50.0, 0.0}, {0.0, -1.0, 0.0});
    g.GiveBall(taker);
    CActionPass& pass = g.Give<CActionPass>(taker, &mate, Vector3(0.0, 0.0, -1.0));
    ASSERT_TRUE(RunUntilKicked(g, taker));
    g.Ground().RunSeconds(1.0);
    EXPECT_EQ(pass.m_phase, kKickFinished);  // the kick animation is over
    if (touched) {
      // The mate owns the ball and gives it up with no frame in between, so IsDone must notice the
      // touch when it is asked, not at the next update.
      g.Match().SetBallOwner(&mate, false);
      g.Match().SetBallOwner(nullptr, false);
      EXPECT_TRUE(pass.IsDone());
      continue;
    }
    // Together with the second above this makes 4.8 s after the kick, just short of the five; the
    // 0.4 s below brings it to 5.2 s.
    g.Ground().RunSeconds(3.8);
    EXPECT_FALSE(pass.IsDone());
    EXPECT_EQ(taker.m_action.get(), &pass);
    g.Ground().RunSeconds(0.4);
    EXPECT_TRUE(pass.IsDone());
  }
}

// Each case is played on eight fresh grounds with the seeds 1 to 8, so the result is the same on
// every run, including the misses that the inaccurate case needs.
TEST(ShotTest, AccurateShotsGoInAndInaccurateOnesFromFarMissSometimes) {
  struct Case {
    const char* what;
    double accuracy;
    double distance;  // from the goal line
    int aim;
    bool alwaysIn;
  };
  const Case cases[] = {
      {"best accuracy from the penalty spot, middle", 1.0, 11.0, 1, true},
      {"best accuracy from the penalty spot, left", 1.0, 11.0, 2, true},
      {"best accuracy from the penalty spot, right", 1.0, 11.0, 3, true},
      {"best accuracy from 30 m", 1.0, 30.0, 1, true},
      {"no accuracy from within 5 m: no error", 0.0, 4.0, 1, true},
      {"no accuracy from 30 m", 0.0, 30.0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int goals = 0;
    const int seeds = 8;
    for (int seed = 1; seed <= seeds; ++seed) {
      // The braces matter: with parentheses this line would declare a function taking a parameter
      // named seed instead of creating a ground.
      ActionGround g{std::uint32_t(seed)};
      const int team = g.TeamAttackingFar();
      const double length = g.Match().GetStadium().m_length;
      // He attacks the goal at y = L, so the distance is taken off the length: the 11 m cases
      // start at y = L - 11.
      CPlayer& shooter = g.Place(team, 9, {0.0, length - c.distance, 0.0}, {0.0, 1.0, 0.0});
      shooter.m_shootAccuracy = c.accuracy;
      g.GiveBall(shooter);
      g.Give<CActionShoot>(shooter, GoalAimPoint(shooter, c.aim));
      ASSERT_TRUE(RunUntilKicked(g, shooter));
      // The shot is counted at the kick, before it is known whether the ball goes in.
      EXPECT_EQ(g.Match().m_shots[team], 1);
      g.Ground().RunSeconds(3.0);
      goals += g.Match().GetGoals(team);
    }
    if (c.alwaysIn) {
      EXPECT_EQ(goals, seeds);
    } else {
      // One miss among the eight is enough; the test does not fix how many there are.
      EXPECT_LT(goals, seeds);
    }
  }
}

TEST(ShotTest, ALongShotIsCappedByTheRangeOfAThirtyDegreeKick) {
  // From 90 m the ball cannot reach: it is aimed at the range instead and
  // comes down short of the goal.
  ActionGround g;
  const int team = g.TeamAttackingFar();
  CPlayer& shooter = g.Place(team, 9, {0.0, 10.0, 0.0}, {0.0, 1.0, 0.0});
  shooter.m_shootAccuracy = 1.0;
  g.GiveBall(shooter);
  const Vector3 target = GoalAimPoint(shooter, 1);
  g.Give<CActionShoot>(shooter, target);
  ASSERT_TRUE(RunUntilKicked(g, shooter));
  const double d = Distance(shooter.m_position, target);
  // The power depends on the distance: the argument of Sigmoid is 0 at 20 m and 0.25 * (20 - 90) =
  // -17.5 at 90 m.
  const double speed = shooter.m_kickPower * (1.0 + Sigmoid(0.25 * (20.0 - d)));
  const double range = g.Ball().RangeFor(speed, kPi / 6);
  // Guards the set-up: if the goal were within range, the cap would not act and the check below
  // would prove nothing.
  ASSERT_LT(range, d);
  // Uncapped it would come down in the goal.
  EXPECT_LT(g.Ball().LandingPoint(0.0).y, target.y - 5.0);
}

namespace {

// Kicks the ball from `from` so that it is at `point` after `seconds`.
void SendBallTo(ActionGround& g, const Vector3& from, const Vector3& point, double seconds, bool rolling) {
  g.Ground().PlaceBall(from);
  Vector3 d = point - from;
  if (rolling) {
    // Against the rolling deceleration of 12 m/s².
    const double distance = Ground(d).Length();
    // Solves distance = v * t - 6 * t² for v: 11 m in 0.9 s needs (11 + 4.86) / 0.9, about 17.6
    // m/s. This holds only while the distance is at least 6 * t²; for a shorter one the ball would
    // stop and never be at the point at that time.
    const double speed = (distance + 6.0 * seconds * seconds) / seconds;
    g.Ball().Kick(GroundUnit(d) * speed);
  } else {
    // The extra 9.81 * t / 2 upwards makes up for the fall during the flight: 0.6 s needs 2.94 m/s
    // on top of the straight line.
    g.Ball().Kick({d.x / seconds, d.y / seconds, d.z / seconds + 9.81 * seconds / 2});
  }
}

}  // namespace

TEST(ReceiveTest, TheReceiverControlsTheBallAtHisFeetOrOnHisChest) {
  struct Case {
    const char* what;
    double height;  // of the ball as it comes
    std::uint32_t animation;
  };
  const Case cases[] = {{"rolling ball", 0.0, kAnimGet}, {"ball at chest height", 1.6, kAnimGetOnBreast}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ActionGround g;
    CPlayer& receiver = g.Place(0, 7, {0.0, 50.0, 0.0}, {0.0, 1.0, 0.0});
    // Kicked long enough before it arrives not to rebound off him.
    const Vector3 arrival = receiver.m_position + Vector3(0.0, 0.0, c.height);
    // The ball starts at the height at which it arrives, so the one for the chest climbs from 1.6
    // m and is back at 1.6 m after 0.9 s.
    SendBallTo(g, arrival + Vector3(0.0, 11.0, 0.0), arrival, 0.9, c.height == 0.0);
    // He receives it in the last moments before it arrives.
    ASSERT_TRUE(g.RunUntil([&] { return g.Ball().TimeToReach(receiver.m_position) < 0.35; }, 1.0));
    CActionGet& get = g.Give<CActionGet>(receiver);
    // Asked before any frame has run, so the action must choose between foot and chest when it is
    // created, from the ball as it is flying then.
    EXPECT_EQ(get.m_onChest, c.height > 0.0);
    bool shown = false;
    ASSERT_TRUE(g.RunUntil(
        [&] {
          // Remembered from frame to frame, because the animation may have given way to another by
          // the time the action is done.
          shown = shown || receiver.m_cursor.m_animation == MatchAnimation(c.animation);
          return get.IsDone();
        },
        2.0));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(receiver.HoldsBall());
  }
}

// The action is created first and the ball is then sent to the contact point it has worked out, so
// the test follows the animation data instead of fixed positions.
TEST(StrikeTest, HeaderAndRunningShotMeetTheBallOnTheirStrikeFrame) {
  enum Kind { kHeader, kRunningShot };
  struct Case {
    const char* what;
    Kind kind;
    Vector3 ballOffset;  // where the ball starts, from the contact point
    bool reaches;
  };
  const Case cases[] = {
      {"header of a cross", kHeader, {-7.0, -3.0, -2.0}, true},
      {"running shot of a rolling ball", kRunningShot, {-6.0, 2.0, 0.0}, true},
      {"header, ball 3 m wide", kHeader, {-7.0, -3.0, -2.0}, false},
      {"running shot, ball 3 m wide", kRunningShot, {-6.0, 2.0, 0.0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ActionGround g;
    const int team = g.TeamAttackingFar();
    CPlayer& striker = g.Place(team, 9, {0.0, 82.0, 0.0}, {0.0, 1.0, 0.0});
    striker.m_shootAccuracy = striker.m_airPassAccuracy = 1.0;
    const std::uint32_t animation = c.kind == kHeader ? kAnimHeadShot : kAnimRunAndShot;
    const int strikeFrame = c.kind == kHeader ? kHeaderStrikeFrame : kRunningShotStrikeFrame;
    const Vector3 target = GoalAimPoint(striker, 2);
    CActionPlayAnimation* action = nullptr;
    Vector3 contact;
    if (c.kind == kHeader) {
      CActionHeadShot& header = g.Give<CActionHeadShot>(striker, target);
      action = &header;
      contact = header.m_contactPoint;
    } else {
      CActionRunAndShot& shot = g.Give<CActionRunAndShot>(striker, target);
      action = &shot;
      contact = shot.m_contactPoint;
    }
    // The wide ball is moved sideways only; it passes at the same moment and height, so a strike
    // that looked at the time alone would be caught.
    const Vector3 meet = c.reaches ? contact : contact + Vector3(3.0, 0.0, 0.0);
    // No frame runs between giving the action and sending the ball, so the 0.6 s of flight and the
    // action start together.
    SendBallTo(g, meet + c.ballOffset, meet, 0.6, c.kind == kRunningShot);

    int struckOn = -1;
    for (int i = 0; i < 75 && !action->IsDone(); ++i) {
      // Read before the update, because the hooks of the frame on show are called before the
      // cursor moves on; read afterwards it could already be the next frame.
      const int frame = striker.m_cursor.m_frame;
      g.Run(1);
      if (struckOn < 0 && g.Match().m_lastToucher == &striker) struckOn = frame;
    }
    EXPECT_TRUE(action->IsDone());
    if (!c.reaches) {
      // Still at its starting value: he never touched the ball.
      EXPECT_EQ(struckOn, -1);
      continue;
    }
    // An animation shorter than the strike frame strikes on its last one, so the expected number
    // is clamped the same way.
    EXPECT_EQ(struckOn, ClampFrame(MatchAnimation(animation), strikeFrame));
    EXPECT_EQ(g.Match().GetBallOwner(), nullptr);
    // A cosine above 0.9 allows about 25 degrees between the ball's way and the target, seen from
    // above.
    EXPECT_GT(Dot(GroundUnit(g.Ball().Velocity()), GroundUnit(target - contact)), 0.9);
    // Only the running shot adds to the team's shots; a header leaves the count at zero.
    EXPECT_EQ(g.Match().m_shots[team], c.kind == kRunningShot ? 1 : 0);
  }
}

// With the target on the ball the direction has no length, and dividing by that length would give
// NaN, which would then stay in the ball's position.
TEST(KickTest, TargetsOnTopOfTheBallNeverGiveItANumberThatIsNotFinite) {
  enum Kind { kPassToHisFeet, kThrowToHisFeet, kShotAtHisFeet, kHeaderAtTheContactPoint };
  for (const Kind kind : {kPassToHisFeet, kThrowToHisFeet, kShotAtHisFeet, kHeaderAtTheContactPoint}) {
    SCOPED_TRACE(int(kind));
    ActionGround g;
    CPlayer& player = g.Place(0, 9, {3.0, 45.0, 0.0}, {0.0, 1.0, 0.0});
    const Vector3 feet = player.m_position;
    if (kind == kHeaderAtTheContactPoint) {
      CActionHeadShot& header = g.Give<CActionHeadShot>(player, Vector3(3.0, 60.0, 0.0));
      // The contact point is known only once the action exists, so it is created with an ordinary
      // target that is replaced before the first frame.
      header.m_target = header.m_contactPoint;
      SendBallTo(g, header.m_contactPoint + Vector3(-5.0, 0.0, -1.0), header.m_contactPoint, 0.6, false);
    } else {
      g.GiveBall(player);
      if (kind == kPassToHisFeet) g.Give<CActionPass>(player, feet);
      if (kind == kThrowToHisFeet) g.Give<CActionThrowIn>(player, feet);
      if (kind == kShotAtHisFeet) g.Give<CActionShoot>(player, feet);
    }
    // Two seconds, checked after every frame, so that a failure names the first frame on which a
    // number went bad.
    for (int i = 0; i < 100; ++i) {
      g.Run(1);
      ASSERT_TRUE(IsFinite(g.Ball().m_position)) << i;
      ASSERT_TRUE(IsFinite(g.Ball().Velocity())) << i;
    }
    // Shows that the ball was really played; a player who refused the odd target would pass the
    // finite checks without testing anything.
    EXPECT_FALSE(player.HoldsBall());
    EXPECT_EQ(g.Match().m_lastToucher, &player);
  }
}
