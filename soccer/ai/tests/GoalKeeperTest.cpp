// The goalkeeper on the training ground: where he guards his goal from, how
// he gets there and obeys a new state, what his catches and dives are worth,
// and whether they take the ball: by how near it passes, how often a save is
// parried or stays at his feet, and whole saves he decides on himself.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "soccer/ai/Ball.h"
#include "soccer/ai/BallActions.h"
#include "soccer/ai/Decision.h"
#include "soccer/ai/GoalKeeper.h"
#include "soccer/ai/GoalKeeperActions.h"
#include "soccer/ai/GoalKeeperRatings.h"
#include "soccer/ai/MovementActions.h"
#include "soccer/ai/Ratings.h"
#include "soccer/ai/tests/GroundTest.h"
#include "soccer/animation/MatchAnimations.h"
#include "soccer/geometry/Stadium.h"
#include "soccer/match/Team.h"

namespace {

using K = DecisionRecord;

class GoalKeeperTest : public GroundTest<> {
 protected:
  // The keeper of the team defending y = 0 (or y = L), on his line facing
  // out. Everybody else waits beside the pitch.
  CPlayer& Keeper(bool nearGoal = true, const Vector3& at = Vector3(0.0, 1.0, 0.0)) {
    const int team = m_ground.Team(0).DefendsNearGoal() == nearGoal ? 0 : 1;
    CPlayer& keeper = m_ground.Player(team, 0);
    m_ground.Place(keeper, at, Vector3(0.0, nearGoal ? 1.0 : -1.0, 0.0));
    keeper.SetFormationPosition(keeper.m_position);
    return keeper;
  }
  // The ball loose at `from`, flying so that it is at `to` after `seconds`.
  void Shoot(const Vector3& from, const Vector3& to, double seconds) {
    m_ground.PlaceBall(from);
    Ball().Kick(Ball().VelocityToReach(to, seconds));
  }
  CBall& Ball() { return m_ground.Ball(); }
  bool Holds(const CPlayer& p) { return Match().GetBallOwner() == &p; }
  bool Touched(const CPlayer& p) { return Match().m_lastToucher == &p; }
};

// A state that hands the keeper one action the first time it is asked.
class CallingState : public OpenPlayState {
 public:
  using OpenPlayState::OpenPlayState;
  CAction* GetAction(CPlayer* participant, std::int32_t& phase) override {
    if (participant != m_called || phase != 0) return nullptr;
    phase = 1;
    return new CActionRunTo(participant, 10.0, 10.0, 5.0, 1.0, true);
  }
  CPlayer* m_called = nullptr;
};

}  // namespace

TEST_F(GoalKeeperTest, TheGuardPoint) {
  struct Case {
    const char* what;
    bool nearGoal;
    Vector3 ball;
    Vector3 velocity;
    bool held;
    Vector3 guard;
  };
  // From (4, 15) the bisector of the posts (±6.4, 0) meets y = 1 at x ≈ 0.82.
  const double bisectorX = 0.8135;
  const Case cases[] = {
      {"a ball still on the centre spot", true, {0, 50, 0}, {}, false, {0, 1, 0}},
      {"the same for the other goal", false, {0, 50, 0}, {}, false, {0, 99, 0}},
      {"a ball rolling at the goal, 20 m of segment", true, {4, 15, 0}, {0, -10, 0}, false, {4, 1, 0}},
      {"the same at 5 m/s falls short", true, {4, 15, 0}, {0, -5, 0}, false, {bisectorX, 1, 0}},
      {"a held ball is guarded on the bisector", true, {4, 15, 0}, {0, -10, 0}, true, {bisectorX, 1, 0}},
      {"a ball at rest in the air", true, {4, 15, 2}, {}, false, {bisectorX, 1, 2}},
      {"far out on the right wing, below the line", true, {30, 0.5, 0}, {}, false, {7.4, 1, 0}},
      {"far out on the left wing at the other goal", false, {-30, 99.5, 0}, {}, false, {-8.6, 99, 0}},
      {"on the line between the posts", true, {0, 0, 0}, {}, false, {0, 0, 0}},
  };
  CPlayer& nearKeeper = Keeper(true);
  CPlayer& farKeeper = Keeper(false, {0, 99, 0});
  CPlayer& holder = m_ground.Player(m_ground.Team(0).DefendsNearGoal() ? 1 : 0, 9);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_ground.PlaceBall(c.ball);
    Ball().m_direction = c.velocity.Normalized();
    Ball().m_speed = c.velocity.Length();
    if (c.held) Match().m_ballOwner = &holder;
    const Vector3 g = GuardPoint(c.nearGoal ? nearKeeper : farKeeper);
    Match().m_ballOwner = nullptr;
    EXPECT_NEAR(g.x, c.guard.x, 1e-3);
    EXPECT_NEAR(g.y, c.guard.y, 1e-9);
    EXPECT_NEAR(g.z, c.guard.z, 1e-9);
  }
}

// Far from his point he runs there and stands facing out of his goal; near
// it he steps sideways along his line until the point is at most half a
// metre to his side.
TEST_F(GoalKeeperTest, HeRunsToHisPointThenStepsAlongHisLine) {
  struct Case {
    const char* what;
    Vector3 from;
    std::int32_t mode;  // the mode that gets him there
    std::int32_t animation;
  };
  const Case cases[] = {
      {"from far off", {8.0, 8.0, 0.0}, CActionGKMove::kRun, kAnimRun},
      {"from the right of the point", {2.5, 1.0, 0.0}, CActionGKMove::kStepLeft, kAnimLeftMove},
      {"from the left of the point", {-2.5, 1.0, 0.0}, CActionGKMove::kStepRight, kAnimRightMove},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CPlayer& keeper = Keeper(true, c.from);
    m_ground.PlaceBall({0.0, 50.0, 0.0});
    bool seen = false;
    for (int i = 0; i < 150; ++i) {
      m_ground.Run(1);
      auto* move = dynamic_cast<CActionGKMove*>(keeper.m_action.get());
      ASSERT_NE(move, nullptr) << "frame " << i;
      seen |= move->m_mode == c.mode && keeper.m_cursor.m_animation == MatchAnimation(std::uint32_t(c.animation));
    }
    EXPECT_TRUE(seen);
    EXPECT_LE(std::fabs(keeper.m_position.x), CActionGKMove::kSideTolerance + 0.1);
    EXPECT_LE(std::fabs(keeper.m_position.y - 1.0), 1.0);
    EXPECT_NEAR(keeper.m_heading.y, 1.0, 1e-6);
    EXPECT_EQ(keeper.m_cursor.m_animation, MatchAnimation(kAnimGKIdle));
  }
}

// Standing guard never ends but gives way at once: a new state's action for
// him is taken at his next update.
TEST_F(GoalKeeperTest, StandingGuardGivesWayToTheStatesAction) {
  CPlayer& keeper = Keeper();
  m_ground.PlaceBall({0.0, 50.0, 0.0});
  m_ground.Run(2);
  ASSERT_NE(dynamic_cast<CActionGKMove*>(keeper.m_action.get()), nullptr);
  EXPECT_FALSE(keeper.m_action->IsDone());
  EXPECT_TRUE(keeper.m_action->IsInterruptible());
  auto state = std::make_unique<CallingState>(&Match());
  state->m_called = &keeper;
  Match().SetState(std::move(state), true);
  m_ground.Run(1);
  EXPECT_NE(dynamic_cast<CActionRunTo*>(keeper.m_action.get()), nullptr);
}

// Standing guard is worth 0.5 unless his own side has the ball or the state
// allows no shots.
TEST_F(GoalKeeperTest, StandingGuardIsForWhenTheOtherSideMayShoot) {
  CPlayer& keeper = Keeper();
  const int team = keeper.m_team;
  CPlayer& mate = m_ground.Player(team, 5);
  CPlayer& opponent = m_ground.Player(1 - team, 9);
  m_ground.PlaceBall({0.0, 30.0, 0.0});
  EXPECT_EQ(RateKeeperMove(keeper), 0.5);
  Match().m_ballOwner = &opponent;
  EXPECT_EQ(RateKeeperMove(keeper), 0.5);
  Match().m_ballOwner = &mate;
  EXPECT_EQ(RateKeeperMove(keeper), -1.0);
  Match().m_ballOwner = &keeper;
  EXPECT_EQ(RateKeeperMove(keeper), -1.0);
  Match().m_ballOwner = nullptr;
  m_state->m_shots = false;
  EXPECT_EQ(RateKeeperMove(keeper), -1.0);
}

// A dive is worth 0.9 when the ball meets its reach point inside his area
// just when the dive gets there — a ball there sooner would have gone by
// before the dive could save it; a catch when the ball meets his hands in its
// window.
TEST_F(GoalKeeperTest, DivesAndCatchesAreWorthSomethingOnlyInTheirMoment) {
  CPlayer& keeper = Keeper();
  const DiveShape& high = *DiveShapeOf(K::kDiveLeft);
  const DiveShape& low = *DiveShapeOf(K::kDiveRightLow);
  const DiveShape& punch = *DiveShapeOf(K::kPunchRight);
  const Vector3 highReach = keeper.m_position + DiveReachOffset(keeper, high);
  const Vector3 lowReach = keeper.m_position + DiveReachOffset(keeper, low);
  // The high dive goes to his left (-x facing +y) and reaches 4 m up, the low
  // one to his right 1 m up.
  EXPECT_LT(highReach.x, -3.5);
  EXPECT_EQ(highReach.z, 4.0);
  EXPECT_GT(lowReach.x, 3.5);
  EXPECT_EQ(lowReach.z, 1.0);
  EXPECT_EQ((keeper.m_position + DiveReachOffset(keeper, punch)).z, 4.5);

  const Vector3 body(0.0, 1.0, 1.0);
  struct Case {
    const char* what;
    Vector3 to;
    double seconds;
    const DiveShape* dive;
    const CatchShape* shape;
    double rating;
  };
  const Vector3 wide(3.0, 0.0, 0.0);
  const Case cases[] = {
      {"high dive, in its time", highReach, 0.7, &high, nullptr, 0.9},
      {"high dive, a frame early", highReach, 0.69, &high, nullptr, 0.9},
      {"high dive, a frame late", highReach, 0.71, &high, nullptr, 0.9},
      {"high dive, the ball there before the hands", highReach, 0.4, &high, nullptr, 0.0},
      {"high dive, the hands there before the ball", highReach, 0.75, &high, nullptr, 0.0},
      {"high dive, 3 m wide", highReach + wide, 0.7, &high, nullptr, 0.0},
      {"low dive, in its time", lowReach, 0.32, &low, nullptr, 0.9},
      {"low dive, the ball there before the hands", lowReach, 0.2, &low, nullptr, 0.0},
      {"low dive, the hands there before the ball", lowReach, 0.4, &low, nullptr, 0.0},
      {"into the body, in its window", body, 0.4, nullptr, &CatchInBodyShape(), 1.0},
      {"into the body, too soon", body, 0.25, nullptr, &CatchInBodyShape(), 0.0},
      {"into the body, 2.5 m wide", body + Vector3(2.5, 0, 0), 0.4, nullptr, &CatchInBodyShape(), 0.0},
      {"high, in its window", body + Vector3(0, 0, 2.0), 0.3, nullptr, &CatchUpShape(), 1.0},
      {"high, half a metre low", body + Vector3(0, 0, 1.5), 0.3, nullptr, &CatchUpShape(), std::exp(-0.0025)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shoot(c.to + Vector3(0.0, 12.0, 0.0), c.to, c.seconds);
    const double r = c.dive != nullptr ? RateDive(keeper, *c.dive) : RateCatch(keeper, *c.shape);
    EXPECT_NEAR(r, c.rating, 1e-9);
  }

  // A ball going away, one somebody holds, or no shots allowed: none at all.
  Shoot({0.0, 12.0, 1.0}, {0.0, 30.0, 1.0}, 1.0);
  EXPECT_EQ(RateDive(keeper, low), -1.0);
  Shoot(lowReach + Vector3(0.0, 12.0, 0.0), lowReach, 0.32);
  m_state->m_shots = false;
  EXPECT_EQ(RateDive(keeper, low), -1.0);
  EXPECT_EQ(RateCatch(keeper, CatchInBodyShape()), -1.0);
  m_state->m_shots = true;
  Match().m_ballOwner = &m_ground.Player(1 - keeper.m_team, 9);
  EXPECT_EQ(RateDive(keeper, low), -1.0);
  EXPECT_EQ(RateCatch(keeper, CatchInBodyShape()), -1.0);
  Match().m_ballOwner = nullptr;
}

// Played through on the pitch, a dive or a punch takes a ball passing 2.4 m
// from its reach point and lets one at 2.6 m go by; the low dives reach as
// low as their rating expects.
TEST_F(GoalKeeperTest, ADiveTakesTheBallWithinTwoAndAHalfMetres) {
  struct Case {
    const char* what;
    std::int32_t kind;
    double miss;
    bool taken;
  };
  const Case cases[] = {
      {"high left at 2.4 m", K::kDiveLeft, 2.4, true},   {"high left at 2.6 m", K::kDiveLeft, 2.6, false},
      {"low right at 2.4 m", K::kDiveRightLow, 2.4, true}, {"low right at 2.6 m", K::kDiveRightLow, 2.6, false},
      {"punch left at 2.4 m", K::kPunchLeft, 2.4, true}, {"punch left at 2.6 m", K::kPunchLeft, 2.6, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Install();
    m_state->m_freeMovement = false;
    CPlayer& keeper = Keeper();
    Match().m_lastToucher = nullptr;
    // Where the rating that chooses the dive expects the hands to be.
    const DiveShape& shape = *DiveShapeOf(c.kind);
    const Vector3 reach = keeper.m_position + DiveReachOffset(keeper, shape);
    DecisionRecord record;
    record.Offer(c.kind, 0.9);
    keeper.SetForcedAction(keeper.CreateNewAction(record));
    m_ground.Run(1);
    auto* dive = dynamic_cast<CActionGKJump*>(keeper.m_action.get());
    ASSERT_NE(dive, nullptr);
    // The ball comes from in front, slowly, and is beside the reach point
    // (away from his goal's side of it) when the hands get there.
    const Vector3 aside = reach + Vector3(shape.left ? -c.miss : c.miss, 0.0, 0.0);
    Shoot(aside + Vector3(0.0, 4.0, 0.0), aside, shape.time - 0.02);
    for (int i = 0; i < 60 && dive->m_phase == 0; ++i) m_ground.Run(1);
    ASSERT_EQ(dive->m_phase, 1);
    EXPECT_EQ(Holds(keeper) || Touched(keeper), c.taken);
    if (shape.punch) {
      EXPECT_FALSE(Holds(keeper));
    }
    // The ball out of the way, the dive plays to its end.
    Match().SetBallOwner(nullptr, false);
    m_ground.PlaceBall({0.0, 50.0, 0.0});
    m_ground.Run(150);
    EXPECT_TRUE(dive->IsDone());
  }
}

// A save is parried about one time in ten; of the catches about a fifth stay
// at his feet.
TEST_F(GoalKeeperTest, SavesAreParriedOneTimeInTenAndAFifthOfCatchesStayAtHisFeet) {
  m_state->m_freeMovement = false;
  CPlayer& keeper = Keeper();
  constexpr int kDives = 1000;
  int parried = 0, caught = 0, atFeet = 0;
  for (int i = 0; i < kDives; ++i) {
    Match().SetBallOwner(nullptr, false);
    Match().m_lastToucher = nullptr;
    keeper.m_ballInHands = false;
    CActionGKJumpRightLo dive(&keeper);
    m_ground.PlaceBall(dive.m_reachPoint);
    Ball().m_previousPosition = Ball().m_position;
    dive.UpdateAnimation();
    dive.OnJunction();
    ASSERT_EQ(dive.m_phase, 1);
    if (Holds(keeper)) {
      ++caught;
      atFeet += !keeper.m_ballInHands;
    } else {
      ASSERT_TRUE(Touched(keeper));
      ++parried;
    }
  }
  EXPECT_EQ(parried + caught, kDives);
  EXPECT_GT(parried, 60);
  EXPECT_LT(parried, 140);
  EXPECT_GT(atFeet, caught / 5 - 50);
  EXPECT_LT(atFeet, caught / 5 + 50);
}

// On the catch's contact frame a ball within 2.5 m of his hands is his in
// open play, with the catch sound; otherwise the catch ends there.
TEST_F(GoalKeeperTest, ACatchTakesTheBallWithinReachInOpenPlay) {
  struct Case {
    const char* what;
    double away;
    bool openPlay;
    bool caught;
  };
  const Case cases[] = {
      {"at his hands", 0.0, true, true},
      {"2.4 m off", 2.4, true, true},
      {"2.6 m off", 2.6, true, false},
      {"at his hands, play stopped", 0.0, false, false},
  };
  m_state->m_freeMovement = false;
  CPlayer& keeper = Keeper();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Match().SetBallOwner(nullptr, false);
    m_state->m_inPlay = c.openPlay;
    m_host.m_sounds.clear();
    CActionGKCatchInBody catchAction(&keeper);
    m_ground.PlaceBall(catchAction.m_reachPoint + Vector3(0.0, c.away, 0.0));
    Ball().m_previousPosition = Ball().m_position;
    catchAction.UpdateAnimation();
    catchAction.OnBallContact();
    EXPECT_EQ(Holds(keeper), c.caught);
    EXPECT_EQ(catchAction.IsDone(), !c.caught);
    EXPECT_EQ(!m_host.m_sounds.empty() && m_host.m_sounds.back() == "MISS.WAV", c.caught);
  }
  m_state->m_inPlay = true;
}

// A ball shot straight at him at body height is caught by the keeper's own
// decision; a ball shot to the side of a dive is taken by the dive he
// chooses often enough.
TEST_F(GoalKeeperTest, HeSavesShotsHeDecidesOnHimself) {
  CPlayer& keeper = Keeper();
  m_ground.Run(2);
  Shoot({0.0, 15.0, 1.0}, {0.0, 1.0, 1.0}, 0.9);
  bool caughtIntoBody = false;
  for (int i = 0; i < 100 && !Holds(keeper); ++i) {
    m_ground.Run(1);
    caughtIntoBody |= dynamic_cast<CActionGKCatchInBody*>(keeper.m_action.get()) != nullptr;
  }
  EXPECT_TRUE(caughtIntoBody);
  EXPECT_TRUE(Holds(keeper));

  int dived = 0, taken = 0;
  for (std::uint32_t seed = 1; seed <= 10; ++seed) {
    TrainingGround ground(seed);
    ground.Match().SetState(std::make_unique<OpenPlayState>(&ground.Match()), true);
    const int team = ground.Team(0).DefendsNearGoal() ? 0 : 1;
    CPlayer& k = ground.Player(team, 0);
    ground.Place(k, {0.0, 1.0, 0.0}, {0.0, 1.0, 0.0});
    k.SetFormationPosition(k.m_position);
    ground.PlaceBall({0.0, 50.0, 0.0});
    ground.Run(5);
    // Low to his right, 4 m beside him.
    ground.PlaceBall({4.0, 16.0, 0.5});
    ground.Ball().Kick(ground.Ball().VelocityToReach({4.0, 1.0, 0.5}, 0.8));
    bool dive = false;
    for (int i = 0; i < 80 && ground.Match().GetBallOwner() != &k && ground.Match().m_lastToucher != &k; ++i) {
      ground.Run(1);
      dive |= dynamic_cast<CActionGKJump*>(k.m_action.get()) != nullptr;
    }
    dived += dive;
    taken += ground.Match().GetBallOwner() == &k || ground.Match().m_lastToucher == &k;
  }
  EXPECT_EQ(dived, 10);
  EXPECT_GE(taken, 8);
}

// With the ball he plays it to a free team-mate and no longer stands guard.
TEST_F(GoalKeeperTest, WithTheBallHePassesToATeamMate) {
  CPlayer& keeper = Keeper(true, {0.0, 5.0, 0.0});
  CPlayer& mate = m_ground.Player(keeper.m_team, 4);
  m_ground.Place(mate, {-10.0, 25.0, 0.0}, {0.0, -1.0, 0.0});
  mate.PreUpdate(0);
  m_ground.PlaceBall(keeper.m_position);
  Match().SetBallOwner(&keeper, false);
  keeper.m_ballInHands = true;
  keeper.PreUpdate(0);
  EXPECT_EQ(RateKeeperMove(keeper), -1.0);
  DecisionRecord record;
  keeper.Think(record);
  ASSERT_EQ(record.m_kind, K::kPass);
  EXPECT_EQ(record.m_sub, mate.m_indexInTeam);
  std::unique_ptr<CAction> action = keeper.CreateNewAction(record);
  auto* pass = dynamic_cast<CActionPass*>(action.get());
  ASSERT_NE(pass, nullptr);
  EXPECT_EQ(pass->m_receiver, &mate);
}

// Nobody may challenge a keeper holding the ball in his own area, so the
// opponent nearest to him does not stay to win it: he goes back, and the
// keeper's pass that he stood in front of opens. Near any other holder the
// nearest opponent stays.
TEST_F(GoalKeeperTest, NobodyStaysInFrontOfAKeeperWithTheBall) {
  CPlayer& keeper = Keeper(true, {-1.9, 1.3, 0.0});
  CPlayer& mate = m_ground.Player(keeper.m_team, 2);
  CPlayer& striker = m_ground.Player(1 - keeper.m_team, 10);
  m_ground.Place(mate, {-15.0, 28.0, 0.0}, {0.0, -1.0, 0.0});
  m_ground.Place(striker, {-1.9, 1.6, 0.0}, {0.0, -1.0, 0.0});
  striker.SetFormationPosition({0.0, 45.0, 0.0});
  mate.SetFormationPosition(mate.m_position);
  m_ground.PlaceBall(keeper.m_position);
  Match().SetBallOwner(&keeper, false);
  keeper.m_ballInHands = true;
  keeper.PreUpdate(0);
  EXPECT_EQ(RatePass(keeper, mate, {0.0, 0.0, -1.0}), -1.0) << "the striker stands in every pass";
  EXPECT_GT(RateBackToFormation(striker), 0.0);

  // The same striker in front of the keeper outside his area, or of a field
  // player, stays.
  keeper.PlaceAt({-1.9, 30.0, 0.0});
  striker.PlaceAt({-1.9, 30.3, 0.0});
  EXPECT_EQ(RateBackToFormation(striker), -1.0);
  keeper.PlaceAt({-1.9, 1.3, 0.0});
  striker.PlaceAt({-1.9, 1.6, 0.0});

  for (int i = 0; i < 250 && Holds(keeper); ++i) m_ground.Run(1);
  EXPECT_FALSE(Holds(keeper)) << "the keeper still holds the ball after 5 s";
  EXPECT_GT(Distance(striker.m_position, keeper.m_position), 2.0);
}
