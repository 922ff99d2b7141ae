// The referee in open play: when he stands, when and how fast he follows the
// play, and whom he keeps out of the way of.
#include <gtest/gtest.h>

#include <cmath>

#include "soccer/ai/Ball.h"
#include "soccer/ai/Decision.h"
#include "soccer/ai/MovementActions.h"
#include "soccer/ai/Referee.h"
#include "soccer/match/tests/TrainingGround.h"
#include "soccer/rules/StateNormal.h"

namespace {

TEST(Referee, StandsNearThePlayAndFollowsItOnThePitch) {
  struct Case {
    const char* what;
    Vector3 ball;
    Vector3 velocity;
    std::int32_t kind;
    double value;
  } cases[] = {
      {"14.9 m away", {-5.1, 50.0, 0.0}, {}, DecisionRecord::kStand, 0.9},
      {"15 m away", {-5.0, 50.0, 0.0}, {}, CReferee::kFollowPlay, 0.5},
      {"far, off the pitch", {40.0, 50.0, 0.0}, {}, DecisionRecord::kStand, 0.1},
      {"far, on the touch line", {32.0, 50.0, 0.0}, {}, DecisionRecord::kStand, 0.1},
      {"far, just inside it", {31.99, 50.0, 0.0}, {}, CReferee::kFollowPlay, 0.5},
      // In the air it is where the ball comes down that counts.
      {"overhead, landing far", {-20.0, 50.0, 5.0}, {20.0, 0.0, 5.0}, CReferee::kFollowPlay, 0.5},
      {"far, landing near", {10.0, 50.0, 5.0}, {-20.0, 0.0, 5.0}, DecisionRecord::kStand, 0.9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TrainingGround ground;
    CMatch& m = ground.Match();
    CReferee& referee = *m.m_referee;
    ground.Place(referee, Vector3(-20.0, 50.0, 0.0));
    ground.PlaceBall(c.ball);
    m.m_ball->Kick(c.velocity);
    DecisionRecord record;
    referee.Think(record);
    EXPECT_EQ(record.m_kind, c.kind);
    EXPECT_DOUBLE_EQ(record.m_value, c.value);
  }
}

TEST(Referee, JogsNearThePlayAndRunsWhenItIsFar) {
  TrainingGround ground;
  CMatch& m = ground.Match();
  CReferee& referee = *m.m_referee;
  ground.Place(referee, Vector3(0.0, 20.0, 0.0));
  DecisionRecord follow;
  follow.Offer(CReferee::kFollowPlay, 0.5);
  const double top = referee.m_maxSpeed;
  struct Case {
    double distance, speed;
  } cases[] = {{20.0, 2.0 + (top - 2.0) / 2}, {16.0, 2.0 + (top - 2.0) / (1 + std::exp(2.0))},
               {60.0, 2.0 + (top - 2.0) / (1 + std::exp(-20.0))}};
  for (const Case& c : cases) {
    ground.PlaceBall(Vector3(0.0, 20.0 + c.distance, 0.0));
    std::unique_ptr<CAction> action = referee.CreateNewAction(follow);
    auto* run = dynamic_cast<CActionRunTo*>(action.get());
    ASSERT_NE(run, nullptr) << c.distance;
    EXPECT_EQ(run->m_target, Vector3(0.0, 20.0 + c.distance, 0.0));
    EXPECT_NEAR(run->m_speed, c.speed, 1e-9) << c.distance;
    EXPECT_EQ(run->m_arrivalRadius, CReferee::kFollowRadius);
    EXPECT_TRUE(run->m_stopAtTarget);
  }
  DecisionRecord stand;
  stand.Offer(DecisionRecord::kStand, 0.9);
  EXPECT_NE(dynamic_cast<CActionIdle*>(referee.CreateNewAction(stand).get()), nullptr);
  DecisionRecord other;
  other.Offer(DecisionRecord::kPass, 0.9);
  EXPECT_EQ(referee.CreateNewAction(other), nullptr);
}

// Players of both teams push him alike; a player behind him does not.
TEST(Referee, KeepsOutOfTheWayOfThePlayersInFrontOfHim) {
  TrainingGround ground;
  CMatch& m = ground.Match();
  CReferee& referee = *m.m_referee;
  ground.Place(referee, Vector3(0.0, 50.0, 0.0), Vector3(0.0, 1.0, 0.0));
  // The teams wait beside the pitch, far too far to push.
  EXPECT_LT(referee.AvoidanceVector().Length(), 1e-9);

  CPlayer& ahead = ground.Player(0, 5);
  CPlayer& aside = ground.Player(1, 5);
  CPlayer& behind = ground.Player(1, 6);
  ground.Place(ahead, Vector3(0.5, 52.0, 0.0));
  ground.Place(aside, Vector3(-1.5, 51.0, 0.0));
  ground.Place(behind, Vector3(0.0, 48.0, 0.0));
  Vector3 a, b, c;
  ASSERT_TRUE(referee.AvoidancePush(ahead, 0.3, a));
  ASSERT_TRUE(referee.AvoidancePush(aside, 0.3, b));
  EXPECT_FALSE(referee.AvoidancePush(behind, 0.3, c));
  ASSERT_LT(a.Length(), 1.0);
  ASSERT_LT(std::fabs(b.Length() - a.Length() / 2), 1.0);
  // Weak pushes of about the same strength add up; each team's push counts
  // with the same weight.
  const Vector3 pushed = referee.AvoidanceVector();
  EXPECT_NEAR(pushed.x, a.x + b.x, 1e-9);
  EXPECT_NEAR(pushed.y, a.y + b.y, 1e-9);
  // It points at them; steering subtracts it, so he turns away.
  EXPECT_GT(pushed.y, 0.0);
}

// In open play he decides for himself: he runs after the ball and stands once
// it is within 15 m.
TEST(Referee, FollowsTheBallInOpenPlay) {
  TrainingGround ground;
  CMatch& m = ground.Match();
  CReferee& referee = *m.m_referee;
  m.SetState(MakeState<CStateNormal>(&m), true);
  ground.Place(referee, Vector3(-20.0, 50.0, 0.0));
  ground.PlaceBall(Vector3(10.0, 80.0, 0.0));
  ground.RunSeconds(10.0);
  const double left = Distance(referee.m_position, m.m_ball->m_position);
  EXPECT_LT(left, CReferee::kStandRange);
  EXPECT_GT(left, CReferee::kFollowRadius);
  EXPECT_LT(referee.m_speed, 1.0);
}

}  // namespace
