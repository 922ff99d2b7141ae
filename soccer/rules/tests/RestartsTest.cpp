// The restarts after the ball has left the field, on the training ground:
// which one a line and a last touch give, where it is taken and by whom, how
// the computer plays it, and how the kick timer ends one nobody takes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "soccer/ai/Ball.h"
#include "soccer/ai/BallActions.h"
#include "soccer/ai/DefendingActions.h"
#include "soccer/ai/Player.h"
#include "soccer/ai/Referee.h"
#include "soccer/match/Team.h"
#include "soccer/rules/StateCorner.h"
#include "soccer/rules/StateFreeKick.h"
#include "soccer/rules/StateNormal.h"
#include "soccer/rules/StateOut.h"
#include "soccer/rules/StatePenaltyKick.h"
#include "soccer/rules/StateSubstitution.h"
#include "soccer/rules/StateThrowIn.h"
#include "soccer/rules/tests/RulesGround.h"

namespace {

constexpr double kW = 64.0, kL = 100.0;
const Stadium& kStadium = DefaultStadium();

enum class Restart { kCorner, kGoalKick, kThrowIn };

CStateSetPiece* CurrentRestart(CMatch& m) { return dynamic_cast<CStateSetPiece*>(m.GetState()); }

TEST(Restarts, EachLineAndLastTouchGivesItsRestartAtItsSpot) {
  const double gw = kStadium.m_goalAreaWidth, gd = kStadium.m_goalAreaDepth;
  struct Case {
    const char* what;
    bool touchLine;
    int line;     // the goal line crossed
    int toucher;  // team of the last toucher; 2 the referee, -1 nobody
    Vector3 crossing;
    Restart restart;
    int team;  // who takes it
    Vector3 spot;
    int phase, otherPhase;  // the formation phases of the taking team and the other
  } cases[] = {
      {"a defender's touch over his line", false, CTeam::kDefendsNearGoal, 0, {10, -0.3, 0}, Restart::kCorner, 1,
       {kW / 2 - 1, 0, 0}, 3, 0},
      {"the same on the other side", false, CTeam::kDefendsNearGoal, 0, {-10, -0.3, 0}, Restart::kCorner, 1,
       {-kW / 2 + 1, 0, 0}, 3, 0},
      {"exactly in the middle", false, CTeam::kDefendsNearGoal, 0, {0, -0.3, 0}, Restart::kCorner, 1,
       {kW / 2 - 1, 0, 0}, 3, 0},
      {"at the far goal", false, CTeam::kDefendsFarGoal, 1, {-20, 100.3, 0}, Restart::kCorner, 0,
       {-kW / 2 + 1, kL, 0}, 3, 0},
      {"an attacker's touch", false, CTeam::kDefendsNearGoal, 1, {10, -0.3, 0}, Restart::kGoalKick, 0,
       {gw / 2 - 1, gd - 1, 0}, 2, 1},
      {"an attacker's touch at the far goal", false, CTeam::kDefendsFarGoal, 0, {10, 100.3, 0}, Restart::kGoalKick,
       1, {-gw / 2 + 1, kL - gd + 1, 0}, 2, 1},
      {"nobody's touch", false, CTeam::kDefendsNearGoal, -1, {10, -0.3, 0}, Restart::kGoalKick, 0,
       {gw / 2 - 1, gd - 1, 0}, 2, 1},
      {"the referee's touch", false, CTeam::kDefendsNearGoal, 2, {10, -0.3, 0}, Restart::kGoalKick, 0,
       {gw / 2 - 1, gd - 1, 0}, 2, 1},
      {"a touch line, far from goal", true, 0, 0, {32.3, 60, 0}, Restart::kThrowIn, 1, {33.3, 60, 0}, 2, 1},
      {"a touch line near the goal attacked", true, 0, 1, {-32.3, 80, 0}, Restart::kThrowIn, 0, {-33.3, 80, 0}, 3,
       0},
      {"a touch line after nobody", true, 0, -1, {32.3, 50, 0}, Restart::kThrowIn, 0, {33.3, 50, 0}, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TrainingGround ground(4);
    CMatch& m = ground.Match();
    PlaceEverybodyInPhase(ground, 1);
    CTeam& taking = ground.Team(c.team);
    // The taking side's goalkeeper stands nearest to the spot, one of its
    // field players next: a corner or a throw-in is never the keeper's.
    CPlayer& keeper = *taking.m_players[0];
    CPlayer& nearest = *taking.m_players[7];
    ground.Place(keeper, c.spot + Vector3(c.spot.x > 0 ? -1.5 : 1.5, 0.5, 0.0));
    ground.Place(nearest, c.spot + Vector3(c.spot.x > 0 ? -4.0 : 4.0, c.spot.y > 50 ? -3.0 : 3.0, 0.0));
    m.m_lastToucher = c.toucher == 2 ? m.m_referee : c.toucher < 0 ? nullptr : &ground.Player(c.toucher, 4);
    if (c.touchLine) {
      m.OnBallOverTouchLine(c.crossing);
    } else {
      m.OnBallOverGoalLine(c.line, c.crossing);
    }
    CStateSetPiece* restart = CurrentRestart(m);
    ASSERT_NE(restart, nullptr);
    switch (c.restart) {
      case Restart::kCorner:
        ASSERT_NE(dynamic_cast<CStateCorner*>(restart), nullptr);
        EXPECT_EQ(m.m_corners[c.team], 1);
        EXPECT_EQ(restart->m_executor, &nearest);
        break;
      case Restart::kGoalKick:
        ASSERT_NE(dynamic_cast<CStateOut*>(restart), nullptr);
        EXPECT_EQ(m.m_goalKicks[c.team], 1);
        EXPECT_EQ(m.m_corners[1 - c.team], 0);
        EXPECT_EQ(restart->m_executor, &keeper);
        break;
      case Restart::kThrowIn:
        ASSERT_NE(dynamic_cast<CStateThrowIn*>(restart), nullptr);
        EXPECT_EQ(m.m_throwIns[c.team], 1);
        EXPECT_EQ(restart->m_executor, &nearest);
        break;
    }
    EXPECT_EQ(restart->m_spot, c.spot);
    EXPECT_EQ(restart->m_executor->m_formationPosition, c.spot);
    EXPECT_EQ(taking.m_phase, c.phase);
    EXPECT_EQ(ground.Team(1 - c.team).m_phase, c.otherPhase);
    // Nobody has the ball while it is placed.
    EXPECT_EQ(m.GetBallOwner(), nullptr);
    EXPECT_FALSE(restart->IsBallInPlay() || restart->IsOpenPlay() || restart->AllowsTackle());
  }
}

// A computer taker walks to the ball, takes it a second in at the earliest,
// waits three seconds with it and plays it to a team-mate, who runs to meet
// it; open play follows once the ball has left the taker (and, for a corner
// or a throw-in, come onto the pitch), with a chant and the clock running.
TEST(Restarts, TheComputerTakesEachRestartAfterThreeSeconds) {
  struct Case {
    const char* what;
    Restart restart;
    bool throwIn;
  } cases[] = {{"corner", Restart::kCorner, false},
               {"goal kick", Restart::kGoalKick, false},
               {"throw-in", Restart::kThrowIn, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RulesHost host;
    TrainingGround ground(5, &host);
    CMatch& m = ground.Match();
    PlaceEverybodyInPhase(ground, 2);
    m.m_lastToucher = &ground.Player(0, 3);
    if (c.restart == Restart::kCorner) m.OnBallOverGoalLine(CTeam::kDefendsNearGoal, Vector3(-8, -0.3, 0));
    if (c.restart == Restart::kGoalKick) m.OnBallOverGoalLine(CTeam::kDefendsFarGoal, Vector3(5, 100.3, 0));
    if (c.restart == Restart::kThrowIn) m.OnBallOverTouchLine(Vector3(32.3, 45, 0));
    CStateSetPiece* restartPtr = CurrentRestart(m);
    ASSERT_NE(restartPtr, nullptr);
    CStateSetPiece& restart = *restartPtr;
    CPlayer* taker = restart.m_executor;
    const std::int64_t start = m.FrameCount();

    ASSERT_TRUE(RunUntil(ground, 30.0, [&] { return restart.m_ready; }));
    EXPECT_GE(m.FrameCount() - start, 50);  // the ball is placed a second in
    EXPECT_EQ(m.GetBallOwner(), taker);
    EXPECT_LE(Distance(taker->m_position, restart.m_spot), 2.0);
    EXPECT_FALSE(restart.AllowsChallenge());
    const std::int64_t ready = m.FrameCount();

    CActionPass* pass = nullptr;
    ASSERT_TRUE(RunUntil(ground, 10.0, [&] {
      pass = dynamic_cast<CActionPass*>(taker->m_action.get());
      return pass != nullptr;
    }));
    EXPECT_NEAR(double(m.FrameCount() - ready), 150.0, 2.0);
    EXPECT_TRUE(restart.KickTaken() && restart.AllowsChallenge());
    EXPECT_EQ(dynamic_cast<CActionThrowIn*>(pass) != nullptr, c.throwIn);
    ASSERT_NE(pass->m_receiver, nullptr);
    EXPECT_NE(pass->m_receiver, taker);
    EXPECT_EQ(pass->m_receiver->m_team, taker->m_team);
    CPlayer* receiver = pass->m_receiver;
    const int chants = host.Count("CHANT1.WAV") + host.Count("CHANT2.WAV") + host.Count("CHANT3.WAV") +
                       host.Count("CHANT4.WAV");
    const double clock = m.m_matchClock.m_value;

    ASSERT_TRUE(RunUntil(ground, 10.0, [&] { return Current<CStateNormal>(m) != nullptr; }));
    EXPECT_NE(m.GetBallOwner(), taker);
    if (c.restart != Restart::kGoalKick) {
      EXPECT_TRUE(kStadium.OnPitch(m.m_ball->m_position));
    }
    EXPECT_NE(dynamic_cast<CActionInterceptBall*>(receiver->m_action.get()), nullptr);
    EXPECT_EQ(host.Count("CHANT1.WAV") + host.Count("CHANT2.WAV") + host.Count("CHANT3.WAV") +
                  host.Count("CHANT4.WAV"),
              chants + 1);
    EXPECT_TRUE(m.m_matchClock.IsRunning());
    EXPECT_GE(m.m_matchClock.m_value, clock);
  }
}

// The referee goes to a point between the spot and the centre spot: 30 to
// 50 % of the way for a corner, 40 to 60 % for a goal kick.
TEST(Restarts, TheRefereeStandsBetweenTheSpotAndTheCentre) {
  struct Case {
    Restart restart;
    double low, high;
  } cases[] = {{Restart::kCorner, 0.3, 0.5}, {Restart::kGoalKick, 0.4, 0.6}};
  for (const Case& c : cases) {
    TrainingGround ground(6);
    CMatch& m = ground.Match();
    PlaceEverybodyInPhase(ground, 1);
    m.m_lastToucher = &ground.Player(c.restart == Restart::kCorner ? 0 : 1, 3);
    m.OnBallOverGoalLine(CTeam::kDefendsNearGoal, Vector3(8, -0.3, 0));
    const Vector3 spot = CurrentRestart(m)->m_spot;
    ground.RunSeconds(6.0);
    const Vector3 referee = m.m_referee->m_position;
    const Vector3 centre(0, kL / 2, 0);
    const double share = Distance(Vector3(referee.x, referee.y, 0), spot) / Distance(centre, spot);
    EXPECT_GT(share, c.low - 0.07);
    EXPECT_LT(share, c.high + 0.07);
  }
}

// A corner nobody takes — a human taker who never plays the ball, or a corner
// kicked straight over the goal line again — is lost fifteen seconds after
// the taker got the ball: the whistle, and a goal kick for the defenders.
TEST(Restarts, ACornerNotTakenInFifteenSecondsBecomesAGoalKick) {
  for (const bool kickedOut : {false, true}) {
    SCOPED_TRACE(kickedOut ? "kicked out again" : "never played");
    RulesHost host;
    TrainingGround ground(8, &host);
    CMatch& m = ground.Match();
    PlaceEverybodyInPhase(ground, 1);
    m.m_humanTeam = kickedOut ? -1 : 1;
    m.m_lastToucher = &ground.Player(0, 3);
    m.OnBallOverGoalLine(CTeam::kDefendsNearGoal, Vector3(-8, -0.3, 0));
    CStateCorner* cornerPtr = Current<CStateCorner>(m);
    ASSERT_NE(cornerPtr, nullptr);
    CStateCorner& corner = *cornerPtr;
    ASSERT_TRUE(RunUntil(ground, 30.0, [&] { return corner.m_ready; }));
    if (kickedOut) {
      ASSERT_TRUE(RunUntil(ground, 4.0, [&] { return corner.m_released; }));
      // The ball goes off behind the goal line and stays there.
      m.SetBallOwner(nullptr, false);
      ground.PlaceBall(Vector3(-30, -3, 0));
      corner.m_executor->m_frozen = true;
    }
    const int whistles = host.Count("WHISTLE.WAV");
    ground.RunSeconds(14.9 - (kickedOut ? 3.0 : 0.0));
    ASSERT_EQ(m.GetState(), &corner);
    if (!kickedOut) {
      EXPECT_EQ(m.GetBallOwner(), corner.m_executor);
    }
    ground.RunSeconds(0.2);
    CStateOut* goalKick = Current<CStateOut>(m);
    ASSERT_NE(goalKick, nullptr);
    EXPECT_EQ(goalKick->m_team, 0);
    EXPECT_EQ(m.m_goalKicks[0], 1);
    EXPECT_EQ(host.Count("WHISTLE.WAV"), whistles + 1);
  }
}

// Team 0's goal kick with nobody in reach: every team-mate stands beyond the
// range of a pass.
struct ClearanceGround {
  explicit ClearanceGround(std::uint32_t seed) : ground(seed, &host) {
    CMatch& m = ground.Match();
    PlaceEverybodyInPhase(ground, 1);
    for (std::size_t i = 1; i < ground.Team(0).m_players.size(); ++i) {
      CPlayer& mate = *ground.Team(0).m_players[i];
      ground.Place(mate, Vector3(-25.0 + 5.0 * double(i), 92.0, 0.0));
      mate.m_frozen = true;
    }
    m.m_lastToucher = &ground.Player(1, 9);
    m.OnBallOverGoalLine(CTeam::kDefendsNearGoal, Vector3(3, -0.3, 0));
  }
  RulesHost host;
  TrainingGround ground;
};

// The goalkeeper never passes to himself: with nobody to play he clears long
// into the other half, and open play resumes as soon as the ball has left
// him, inside the goal area or not.
TEST(Restarts, AGoalKickWithNobodyToPlayIsClearedLong) {
  ClearanceGround g(9);
  CMatch& m = g.ground.Match();
  CStateOut* goalKickPtr = Current<CStateOut>(m);
  ASSERT_NE(goalKickPtr, nullptr);
  CStateOut& goalKick = *goalKickPtr;
  CPlayer* keeper = goalKick.m_executor;
  CActionPass* clearance = nullptr;
  ASSERT_TRUE(RunUntil(g.ground, 20.0, [&] {
    clearance = dynamic_cast<CActionPass*>(keeper->m_action.get());
    return clearance != nullptr;
  }));
  EXPECT_EQ(clearance->m_receiver, nullptr);
  EXPECT_EQ(clearance->m_target, goalKick.ClearanceTarget());
  EXPECT_GT(clearance->m_target.y, kL / 2);
  ASSERT_TRUE(RunUntil(g.ground, 5.0, [&] { return m.GetBallOwner() != keeper; }));
  g.ground.Run(1);
  EXPECT_NE(Current<CStateNormal>(m), nullptr);
}

// A goal kick of the local side waits fifteen seconds for the human; then the
// keeper plays it himself.
TEST(Restarts, AHumanGoalKickIsPlayedAutomaticallyAfterFifteenSeconds) {
  ClearanceGround g(10);
  CMatch& m = g.ground.Match();
  m.m_humanTeam = 0;
  CStateOut* goalKickPtr = Current<CStateOut>(m);
  ASSERT_NE(goalKickPtr, nullptr);
  CStateOut& goalKick = *goalKickPtr;
  ASSERT_TRUE(RunUntil(g.ground, 20.0, [&] { return goalKick.m_ready; }));
  EXPECT_TRUE(goalKick.m_released);  // at once: the human may play it
  g.ground.RunSeconds(14.9);
  EXPECT_EQ(m.GetState(), &goalKick);
  EXPECT_EQ(m.GetBallOwner(), goalKick.m_executor);
  ASSERT_TRUE(RunUntil(g.ground, 5.0, [&] { return Current<CStateNormal>(m) != nullptr; }));
}

// A throw-in a human does not take within fifteen seconds goes to the other
// side, a metre further from the pitch, for its outfield player nearest to
// the new spot.
TEST(Restarts, AThrowInNotTakenGoesToTheOtherSideFurtherOut) {
  RulesHost host;
  TrainingGround ground(11, &host);
  CMatch& m = ground.Match();
  PlaceEverybodyInPhase(ground, 1);
  m.m_humanTeam = 1;
  m.m_lastToucher = &ground.Player(0, 3);
  m.OnBallOverTouchLine(Vector3(-32.3, 30, 0));
  CStateThrowIn* firstPtr = Current<CStateThrowIn>(m);
  ASSERT_NE(firstPtr, nullptr);
  CStateThrowIn& first = *firstPtr;
  ASSERT_EQ(first.m_team, 1);
  ASSERT_TRUE(RunUntil(ground, 30.0, [&] { return first.m_ready; }));
  ground.RunSeconds(14.9);
  ASSERT_EQ(m.GetState(), &first);
  const Vector3 spot = first.m_spot;
  ASSERT_TRUE(RunUntil(ground, 0.2, [&] { return Current<CStateThrowIn>(m) != &first; }));
  CStateThrowIn* second = Current<CStateThrowIn>(m);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->m_team, 0);
  EXPECT_EQ(second->m_spot, spot - Vector3(1, 0, 0));
  EXPECT_EQ(second->m_executor, ground.Team(0).NearestPlayerTo(second->m_spot));
  EXPECT_EQ(m.m_throwIns[0], 1);
  EXPECT_EQ(m.m_throwIns[1], 1);
  EXPECT_EQ(host.Count("WHISTLE.WAV"), 1);
}

// A human thrower is never thrown for: he may take all the time the kick
// timer gives him.
TEST(Restarts, AHumanThrowerIsNotThrownForAutomatically) {
  TrainingGround ground(12);
  CMatch& m = ground.Match();
  PlaceEverybodyInPhase(ground, 1);
  m.m_humanTeam = 0;
  m.m_lastToucher = &ground.Player(1, 3);
  m.OnBallOverTouchLine(Vector3(32.3, 60, 0));
  CStateThrowIn* throwInPtr = Current<CStateThrowIn>(m);
  ASSERT_NE(throwInPtr, nullptr);
  CStateThrowIn& throwIn = *throwInPtr;
  ASSERT_TRUE(RunUntil(ground, 30.0, [&] { return throwIn.m_ready; }));
  ground.RunSeconds(14.0);
  EXPECT_EQ(m.GetBallOwner(), throwIn.m_executor);
  EXPECT_EQ(dynamic_cast<CActionThrowIn*>(throwIn.m_executor->m_action.get()), nullptr);
}

}  // namespace

namespace {

// What the rest of the game may do during each restart, before and after the
// kick is taken, with the taker's side on this machine or the other, as the
// flag word a network host sends (which asks from its client's side).
TEST(Restarts, AnswerTheGamesQuestions) {
  constexpr std::uint16_t kShots = kStateAllowsShots, kChallenge = kStateAllowsChallenge,
                          kRemote = kStateExecutorIsRemote, kControl = kStateAllowsControl,
                          kFree = kStateAllowsFreeMovement;
  struct Case {
    const char* what;
    std::function<std::unique_ptr<CStateSetPiece>(TrainingGround&)> make;
    std::uint16_t localBefore, localAfter, remoteBefore, remoteAfter;
  } cases[] = {
      {"corner", [](TrainingGround& g) { return std::make_unique<CStateCorner>(&g.Match(), 0, 0); }, kFree,
       kChallenge | kControl | kFree, kRemote | kControl | kFree, kChallenge | kRemote | kControl | kFree},
      {"goal kick", [](TrainingGround& g) { return std::make_unique<CStateOut>(&g.Match(), 0); }, 0,
       kShots | kChallenge | kControl, kRemote | kControl, kShots | kChallenge | kRemote | kControl},
      {"throw-in", [](TrainingGround& g) { return std::make_unique<CStateThrowIn>(&g.Match(), 0, Vector3(32, 50, 0)); },
       kFree, kChallenge | kControl | kFree, kRemote | kControl | kFree, kChallenge | kRemote | kControl | kFree},
      {"free kick",
       [](TrainingGround& g) {
         return std::make_unique<CStateFreeKick>(&g.Match(), &g.Player(1, 4), Vector3(0, 50, 0), 0);
       },
       kFree, kShots | kChallenge | kControl | kFree, kControl | kFree,
       kShots | kChallenge | kRemote | kControl | kFree},
      {"penalty", [](TrainingGround& g) { return std::make_unique<CStatePenaltyKick>(&g.Match(), 0); }, 0, kShots, 0,
       kShots},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TrainingGround ground(13);
    CMatch& m = ground.Match();
    PlaceEverybodyInPhase(ground, 1);
    std::unique_ptr<CStateSetPiece> state = c.make(ground);
    ASSERT_EQ(state->m_executor->m_team, 0);
    for (const bool taken : {false, true}) {
      state->m_ready = state->m_released = taken;
      // The host asks from the other side: the side it plays is 1 for the
      // answers of a taker on side 0's machine.
      m.m_humanTeam = 1;
      EXPECT_EQ(state->GetFlags(m.m_humanTeam), taken ? c.localAfter : c.localBefore);
      EXPECT_EQ(m.m_humanTeam, 1);
      m.m_humanTeam = 0;
      EXPECT_EQ(state->GetFlags(m.m_humanTeam), taken ? c.remoteAfter : c.remoteBefore);
    }
    EXPECT_FALSE(state->AllowsSubstitution(state->m_executor));
    EXPECT_TRUE(state->AllowsSubstitution(&ground.Player(1, 6)));
  }
  // A substitution lets the human control his players while the other side
  // substitutes.
  TrainingGround ground(14);
  CMatch& m = ground.Match();
  CStateSubstitution substitution(&m, ground.Team(0), 0, 4);
  m.m_humanTeam = 1;
  EXPECT_EQ(substitution.GetFlags(m.m_humanTeam), 0);
  m.m_humanTeam = 0;
  EXPECT_EQ(substitution.GetFlags(m.m_humanTeam), kRemote | kControl);
  EXPECT_FALSE(substitution.AllowsSubstitution(&ground.Player(1, 6)));
}

}  // namespace
