// Fouls and their restarts on the training ground: the free kick with the
// referee's cards, the sending-off, the wall and the distance from the ball;
// the penalty kick.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "soccer/ai/Ball.h"
#include "soccer/ai/BallActions.h"
#include "soccer/ai/DefendingActions.h"
#include "soccer/ai/GoalKeeperActions.h"
#include "soccer/ai/Player.h"
#include "soccer/ai/Referee.h"
#include "soccer/match/Team.h"
#include "soccer/rules/StateFreeKick.h"
#include "soccer/rules/StateNormal.h"
#include "soccer/rules/StateOut.h"
#include "soccer/rules/StatePenaltyKick.h"
#include "soccer/rules/tests/RulesGround.h"

namespace {

constexpr double kW = 64.0, kL = 100.0;
const Stadium& kStadium = DefaultStadium();

// A foul as the tackle reports it: the fouled player falls (a forced
// action), then the match is told.
void Foul(CMatch& m, CPlayer& offender, CPlayer& fouled, FoulRestart restart, int card) {
  fouled.SetForcedAction(std::make_unique<CActionFall>(&fouled));
  m.OnFoul(offender, fouled, fouled.m_position, restart, card);
}

bool HasLine(const CMatch& m, const std::string& text) {
  const auto& lines = m.Events().Lines();
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

// The referee whistles a second after the foul, books the offender as the
// foul deserves — a second booking is a red card — and signals the kick; a
// player sent off walks off at the halfway line and leaves his team, and only
// then may the free kick be taken. The fouled player falls all the same.
TEST(FreeKick, TheRefereesCardsAndTheSendingOff) {
  struct Case {
    const char* what;
    int card, bookedBefore;
    bool yellow, red;
  } cases[] = {{"no card", 0, 0, false, false},
               {"a booking", 1, 0, true, false},
               {"a second booking", 1, 1, true, true},
               {"a red card", 2, 0, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RulesHost host;
    TrainingGround ground(21, &host);
    CMatch& m = ground.Match();
    PlaceEverybodyInPhase(ground, 1);
    CTeam& defenders = ground.Team(1);
    CPlayer& offender = *defenders.m_players[5];
    CPlayer& fouled = ground.Player(0, 9);
    offender.m_bookings = c.bookedBefore;
    ground.Place(fouled, Vector3(5, 45, 0));
    ground.Place(offender, Vector3(5, 46, 0));
    // A substitution the offender's team has asked for him.
    ASSERT_TRUE(m.RequestSubstitution(1, 0, 5));
    Foul(m, offender, fouled, FoulRestart::kFreeKick, c.card);
    CStateFreeKick* kickPtr = Current<CStateFreeKick>(m);
    ASSERT_NE(kickPtr, nullptr);
    CStateFreeKick& kick = *kickPtr;
    EXPECT_EQ(kick.m_offender, &offender);
    EXPECT_EQ(kick.m_attackingTeam, 0);
    EXPECT_EQ(kick.m_spot, Vector3(5, 45, 0));
    EXPECT_EQ(m.m_freeKicks[0], 1);
    EXPECT_EQ(m.m_fouls[1], 1);
    ground.Run(1);
    EXPECT_NE(dynamic_cast<CActionFall*>(fouled.m_action.get()), nullptr);

    EXPECT_FALSE(kick.m_whistled);
    ground.RunSeconds(1.02);
    EXPECT_TRUE(kick.m_whistled);
    EXPECT_EQ(host.Count("WHISTLE.WAV"), 1);

    ASSERT_TRUE(RunUntil(ground, 30.0, [&] { return kick.m_refereeSignalled; }));
    EXPECT_EQ(HasLine(m, " yellow "), c.yellow);
    EXPECT_EQ(HasLine(m, " red "), c.red);
    EXPECT_EQ(m.m_yellowCards[1], c.yellow ? 1 : 0);
    EXPECT_EQ(m.m_redCards[1], c.red ? 1 : 0);
    EXPECT_EQ(offender.m_bookings, c.red ? 2 : c.card == 1 ? 1 : c.bookedBefore);
    EXPECT_EQ(m.m_referee->m_cardColour, c.red ? CReferee::kRedCard : CReferee::kYellowCard);
    const bool shown = std::count(host.m_messages.begin(), host.m_messages.end(), kSentOffMessage) > 0;
    EXPECT_EQ(shown, c.red);
    EXPECT_EQ(kick.m_mayKick, !c.red);

    if (c.red) {
      // He walks off past the touch line at halfway; the taker waits.
      bool takenEarly = false;
      ASSERT_TRUE(RunUntil(ground, 40.0, [&] {
        takenEarly = takenEarly || (kick.m_ready && !kick.m_mayKick);
        return kick.m_mayKick;
      }));
      EXPECT_FALSE(takenEarly);
      EXPECT_GT(offender.m_position.x, kW / 2 + 20.0);
      EXPECT_NEAR(offender.m_position.y, kL / 2, 3.0);
      EXPECT_EQ(defenders.PlayerCount(), 10);
      EXPECT_EQ(std::find(defenders.m_players.begin(), defenders.m_players.end(), &offender),
                defenders.m_players.end());
      EXPECT_TRUE(offender.m_frozen);
      // A man short, the team fits its formation; his substitution is gone.
      EXPECT_EQ(defenders.m_formation.m_playerCount, 10);
      EXPECT_FALSE(m.m_pendingSubstitutions[1].IsPending());
      EXPECT_EQ(host.m_messages.back(), 0);
    } else {
      EXPECT_TRUE(m.m_pendingSubstitutions[1].IsPending());
    }
    ASSERT_TRUE(RunUntil(ground, 30.0, [&] { return Current<CStateNormal>(m) != nullptr; }));
  }
}

// Closer than 30 m to the goal up to three defenders stand in a wall 10 m in
// front of the ball towards the goal, a metre apart, taken from the end of
// their team's list without the offender and never the goalkeeper; half the
// team when it has fewer than six. Farther out there is no wall.
TEST(FreeKick, TheWall) {
  struct Case {
    const char* what;
    Vector3 foul;
    int defenders;  // players left on the pitch
    int wall;
  } cases[] = {{"far out", {0, 60, 0}, 11, 0},
               {"close", {-6, 78, 0}, 11, 3},
               {"close, straight", {0, 80, 0}, 11, 3},
               {"close, five defenders", {8, 80, 0}, 5, 2},
               {"close, three defenders", {8, 80, 0}, 3, 1},
               {"close, the keeper and the offender", {8, 80, 0}, 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TrainingGround ground(22);
    CMatch& m = ground.Match();
    CTeam& defenders = ground.Team(1);
    while (defenders.PlayerCount() > c.defenders) defenders.DeletePlayer(defenders.PlayerCount() - 1);
    PlaceEverybodyInPhase(ground, 1);
    CPlayer& offender = *defenders.m_players.back();
    CPlayer& fouled = ground.Player(0, 9);
    ground.Place(fouled, c.foul);
    Foul(m, offender, fouled, FoulRestart::kFreeKick, 0);
    CStateFreeKick* kick = Current<CStateFreeKick>(m);
    ASSERT_NE(kick, nullptr);
    ASSERT_EQ(kick->m_wallCount, c.wall);
    const Vector3 towardsGoal = (Vector3(0, kL, 0) - c.foul).Normalized();
    for (int k = 0; k < c.wall; ++k) {
      CPlayer* p = kick->m_wall[std::size_t(k)];
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p, defenders.m_players[std::size_t(defenders.PlayerCount() - 2 - k)]);
      const Vector3 home = p->m_formationPosition;
      const Vector3 centre = c.foul + towardsGoal * 10.0;
      // On the line across the way to goal, offset -1, 0, +1 (or -1, 0).
      EXPECT_NEAR(Dot(home - centre, towardsGoal), 0.0, 1e-9);
      EXPECT_NEAR(Distance(home, centre), std::abs(k - c.wall / 2), 1e-9);
      EXPECT_FALSE(kick->AllowsSubstitution(p));
      EXPECT_FALSE(kick->IsPlayerFree(p));
    }
    for (int k = c.wall; k < 5; ++k) EXPECT_EQ(kick->m_wall[std::size_t(k)], nullptr);
    EXPECT_FALSE(kick->AllowsSubstitution(&offender));
    EXPECT_TRUE(kick->IsPlayerFree(&offender));
  }
}

// Everybody but the goalkeepers keeps his distance from the ball — 8 m for
// the attackers, 12 m for the defenders — on the pitch, wherever the foul
// was: also beside a touch line and in a corner.
TEST(FreeKick, EverybodyKeepsHisDistanceFromTheBallOnThePitch) {
  const Vector3 fouls[] = {{0, 50, 0}, {31.5, 90, 0}, {31.5, 99.5, 0}, {-31.5, 0.5, 0}, {20, 15, 0}};
  for (const Vector3& foul : fouls) {
    SCOPED_TRACE(testing::Message() << foul.x << "," << foul.y);
    TrainingGround ground(23);
    CMatch& m = ground.Match();
    PlaceEverybodyInPhase(ground, 1);
    CPlayer& fouled = ground.Player(0, 10);
    ground.Place(fouled, foul);
    Foul(m, ground.Player(1, 4), fouled, FoulRestart::kFreeKick, 0);
    CStateFreeKick* kick = Current<CStateFreeKick>(m);
    ASSERT_NE(kick, nullptr);
    for (int t = 0; t < 2; ++t) {
      const double distance = t == 0 ? CStateFreeKick::kAttackersDistance : CStateFreeKick::kDefendersDistance;
      for (std::size_t i = 1; i < ground.Team(t).m_players.size(); ++i) {
        CPlayer* p = ground.Team(t).m_players[i];
        if (p == kick->m_executor || kick->InWall(p)) continue;
        EXPECT_GE(Distance(p->m_formationPosition, kick->m_spot), distance) << p->Name();
        EXPECT_TRUE(kStadium.OnPitch(p->m_formationPosition)) << p->Name();
      }
    }
    EXPECT_EQ(kick->m_executor->m_formationPosition, kick->m_spot);
  }
}

// The search for a home clear of the ball ends wherever it starts: a home
// beside the touch line at x = W/2 or the goal line at y = L finds room in
// the other directions, and one that finds none stays, moved onto the pitch.
TEST(FreeKick, TheSearchForAHomeClearOfTheBallAlwaysEnds) {
  struct Case {
    const char* what;
    Vector3 spot, start;
    bool fits;
  } cases[] = {{"already clear", {0, 50, 0}, {0, 70, 0}, true},
               {"at the touch line x = W/2", {31, 60, 0}, {31.5, 60.5, 0}, true},
               {"at the goal line y = L", {0, 99, 0}, {0.5, 99.5, 0}, true},
               {"in the far corner", {31.5, 99.5, 0}, {31.9, 99.9, 0}, true},
               {"far off the pitch", {0, 50, 0}, {200, 300, 0}, false}};
  TrainingGround ground(27);
  CMatch& m = ground.Match();
  PlaceEverybodyInPhase(ground, 1);
  Foul(m, ground.Player(1, 4), ground.Player(0, 9), FoulRestart::kFreeKick, 0);
  CStateFreeKick* kick = Current<CStateFreeKick>(m);
  ASSERT_NE(kick, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kick->m_spot = c.spot;
    const Vector3 home = kick->HomeClearOfBall(c.start, CStateFreeKick::kDefendersDistance);
    EXPECT_TRUE(kStadium.OnPitch(home));
    if (c.fits) {
      EXPECT_GE(Distance(home, c.spot), CStateFreeKick::kDefendersDistance);
    } else {
      EXPECT_NEAR(home.x, kW / 2, 0.5);
      EXPECT_NEAR(home.y, kL, 0.5);
    }
  }
}

// The free kick ends in open play once the ball has left the taker, wherever
// it lies: also after a foul behind the goal line, from whose spot the ball
// may never come onto the pitch. A human taker has fifteen seconds to play
// it himself before it is played for him.
TEST(FreeKick, OpenPlayFollowsOnceTheBallHasLeftTheTaker) {
  struct Case {
    const char* what;
    Vector3 foul;
    bool human, staysOff;
  } cases[] = {{"midfield", {-10, 55, 0}, false, false},
               {"behind the goal line", {25, 100.2, 0}, false, true},
               {"a human taker", {-10, 55, 0}, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TrainingGround ground(24);
    CMatch& m = ground.Match();
    PlaceEverybodyInPhase(ground, 1);
    if (c.human) m.m_humanTeam = 0;
    CPlayer& fouled = ground.Player(0, 9);
    ground.Place(fouled, c.foul);
    Foul(m, ground.Player(1, 3), fouled, FoulRestart::kFreeKick, 0);
    CStateFreeKick* kick = Current<CStateFreeKick>(m);
    ASSERT_NE(kick, nullptr);
    ASSERT_TRUE(RunUntil(ground, 40.0, [&] { return kick->m_ready; }));
    CPlayer* taker = kick->m_executor;
    if (c.human) {
      ground.RunSeconds(14.9);
      EXPECT_EQ(m.GetBallOwner(), taker);
    }
    if (c.staysOff) {
      // The kick goes off along the goal line, beyond the pitch.
      ASSERT_TRUE(RunUntil(ground, 4.0, [&] { return kick->m_released; }));
      m.SetBallOwner(nullptr, false);
      ground.PlaceBall(Vector3(20, 101, 0));
      taker->m_frozen = true;
    }
    ASSERT_TRUE(RunUntil(ground, 10.0, [&] { return Current<CStateNormal>(m) != nullptr; }));
    EXPECT_NE(m.GetBallOwner(), taker);
  }
}

// The penalty: from the spot of the goal attacked, by the outfield player
// nearest to it, with everybody else 10 to 15 m outside the penalty area
// (and 3 m around it) but the goalkeepers; the referee signals and steps
// aside, the taker shoots three seconds after he took the ball, and open play
// follows.
TEST(PenaltyKick, TheAreaIsClearedAndTheTakerShoots) {
  RulesHost host;
  TrainingGround ground(25, &host);
  CMatch& m = ground.Match();
  PlaceEverybodyInPhase(ground, 3);
  CPlayer& fouled = ground.Player(0, 9);
  ground.Place(fouled, Vector3(3, 90, 0));
  Foul(m, ground.Player(1, 2), fouled, FoulRestart::kPenaltyKick, 0);
  CStatePenaltyKick* penaltyPtr = Current<CStatePenaltyKick>(m);
  ASSERT_NE(penaltyPtr, nullptr);
  CStatePenaltyKick& penalty = *penaltyPtr;
  EXPECT_EQ(m.m_penalties[0], 1);
  EXPECT_EQ(penalty.m_spot, Vector3(0, kL - kStadium.m_penaltySpotDistance, 0));
  EXPECT_EQ(penalty.m_executor, ground.Team(0).NearestPlayerTo(penalty.m_spot));
  EXPECT_NE(penalty.m_executor, &ground.Player(0, 0));
  const double edge = kL - kStadium.m_penaltyAreaDepth - CStatePenaltyKick::kAreaMargin;
  for (int t = 0; t < 2; ++t) {
    for (std::size_t i = 1; i < ground.Team(t).m_players.size(); ++i) {
      CPlayer* p = ground.Team(t).m_players[i];
      if (p == penalty.m_executor) continue;
      const double y = p->m_formationPosition.y;
      EXPECT_LT(y, edge) << p->Name();
    }
  }
  EXPECT_EQ(penalty.m_executor->m_formationPosition, penalty.m_spot);
  ground.Run(1);
  EXPECT_NE(dynamic_cast<CActionFall*>(fouled.m_action.get()), nullptr);

  ASSERT_TRUE(RunUntil(ground, 40.0, [&] { return penalty.m_ready; }));
  EXPECT_TRUE(penalty.m_refereeReady);
  EXPECT_NE(dynamic_cast<CActionGKMove*>(ground.Player(1, 0).m_action.get()), nullptr);
  EXPECT_NEAR(std::abs(m.m_referee->m_position.x), 20.0, 3.5);
  const std::int64_t ready = m.FrameCount();
  CActionShoot* shot = nullptr;
  ASSERT_TRUE(RunUntil(ground, 10.0, [&] {
    shot = dynamic_cast<CActionShoot*>(penalty.m_executor->m_action.get());
    return shot != nullptr;
  }));
  EXPECT_NEAR(double(m.FrameCount() - ready), 150.0, 2.0);
  EXPECT_NEAR(shot->m_target.y, kStadium.FarGoalPlane(), 1e-9);
  ASSERT_TRUE(RunUntil(ground, 5.0, [&] { return Current<CStateNormal>(m) != nullptr; }));
}

// A penalty a human does not take within fifteen seconds of getting the ball
// becomes a goal kick for the defenders.
TEST(PenaltyKick, NotTakenInFifteenSecondsItBecomesAGoalKick) {
  RulesHost host;
  TrainingGround ground(26, &host);
  CMatch& m = ground.Match();
  PlaceEverybodyInPhase(ground, 3);
  m.m_humanTeam = 1;
  CPlayer& fouled = ground.Player(1, 9);
  ground.Place(fouled, Vector3(-3, 8, 0));
  Foul(m, ground.Player(0, 2), fouled, FoulRestart::kPenaltyKick, 0);
  CStatePenaltyKick* penalty = Current<CStatePenaltyKick>(m);
  ASSERT_NE(penalty, nullptr);
  EXPECT_EQ(penalty->m_spot, Vector3(0, kStadium.m_penaltySpotDistance, 0));
  ASSERT_TRUE(RunUntil(ground, 40.0, [&] { return penalty->m_ready; }));
  ground.RunSeconds(14.9);
  EXPECT_EQ(m.GetState(), penalty);
  ASSERT_TRUE(RunUntil(ground, 0.2, [&] { return Current<CStateOut>(m) != nullptr; }));
  EXPECT_EQ(Current<CStateOut>(m)->m_team, 0);
  EXPECT_EQ(m.m_goalKicks[0], 1);
  EXPECT_EQ(host.Count("WHISTLE.WAV"), 2);
}

}  // namespace
