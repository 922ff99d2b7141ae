// A field player's own decisions on the training ground: which candidate
// wins and what it builds, the order that breaks ties, the human's player who
// waits for the human, the passes and their lead, the candidates that cannot
// be built; and a whole computer match that plays itself.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "soccer/ai/BallActions.h"
#include "soccer/ai/Decision.h"
#include "soccer/ai/Decisions.h"
#include "soccer/ai/DefendingActions.h"
#include "soccer/ai/MovementActions.h"
#include "soccer/ai/Ratings.h"
#include "soccer/ai/tests/ActionGround.h"
#include "soccer/animation/MatchAnimations.h"
#include "soccer/geometry/Stadium.h"
#include "soccer/match/MatchRunner.h"
#include "soccer/match/Team.h"

namespace {

using K = DecisionRecord;

DecisionRecord Decide(CPlayer& player) {
  player.PreUpdate(0);
  DecisionRecord record;
  player.Think(record);
  return record;
}

DecisionRecord Record(std::int32_t kind, double value, std::int32_t sub = 0, std::int32_t x = 0, std::int32_t y = 0) {
  DecisionRecord record;
  record.Offer(kind, value, sub, x, y);
  return record;
}

// A striker of the team attacking y = L, alone 12 m in front of that goal
// with the ball, everybody else waiting beside the pitch.
struct StrikerGround {
  ActionGround g;
  int team = g.TeamAttackingFar();
  CPlayer& striker = g.Place(team, 9, {0.0, 88.0, 0.0}, {0.0, 1.0, 0.0});
  StrikerGround() {
    g.GiveBall(striker);
    striker.SetFormationPosition(striker.m_position);
  }
};

// A defender of the team attacking y = L with the ball in his half, and a
// team-mate free 18 m ahead of him.
struct PassingGround {
  ActionGround g;
  int team = g.TeamAttackingFar();
  CPlayer& passer = g.Place(team, 4, {0.0, 30.0, 0.0}, {0.0, 1.0, 0.0});
  CPlayer& mate = g.Place(team, 9, {0.0, 48.0, 0.0}, {0.0, -1.0, 0.0});
  PassingGround() {
    g.GiveBall(passer);
    passer.SetFormationPosition(passer.m_position);
    mate.PreUpdate(0);
  }
};

}  // namespace

// From 12 m every aim point sees the whole goal: three shots rate 1.0 alike
// and the first of them, at the middle of the goal, is built.
TEST(DecisionsTest, EqualCandidatesGoToTheEarlierOne) {
  StrikerGround s;
  for (int aim = 1; aim <= 3; ++aim) ASSERT_EQ(RateShot(s.striker, GoalAimPoint(s.striker, aim)), 1.0);
  const DecisionRecord record = Decide(s.striker);
  EXPECT_EQ(record.m_kind, K::kShoot);
  EXPECT_EQ(record.m_sub, 1);
  EXPECT_EQ(record.m_value, 1.0);
  std::unique_ptr<CAction> action = s.striker.CreateNewAction(record);
  auto* shot = dynamic_cast<CActionShoot*>(action.get());
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->m_target, GoalAimPoint(s.striker, 1));
}

// With nothing else to do and his action finished, a player stands: 0.05
// beats the -0.8 of going on with a finished action.
TEST(DecisionsTest, WithNothingToDoHeStands) {
  ActionGround g;
  CPlayer& holder = g.Place(0, 9, {-20.0, 30.0, 0.0}, {0.0, 1.0, 0.0});
  CPlayer& idle = g.Place(0, 4, {20.0, 70.0, 0.0}, {0.0, 1.0, 0.0});
  g.GiveBall(holder);
  idle.SetFormationPosition(idle.m_position);
  idle.SetAction(std::make_unique<CActionRunTo>(&idle, 20.0, 70.0, 5.0, 1.0, true));
  ASSERT_TRUE(idle.m_action->IsDone());
  const DecisionRecord record = Decide(idle);
  EXPECT_EQ(record.m_kind, K::kStand);
  EXPECT_EQ(record.m_value, 0.05);
  EXPECT_NE(dynamic_cast<CActionIdle*>(idle.CreateNewAction(record).get()), nullptr);
}

// The human's player stands and waits for the human while nothing is worth
// 0.1, whichever team's human steers him; anybody else acts on less.
TEST(DecisionsTest, TheHumansPlayerWaitsWhenNothingIsWorthMuch) {
  struct Case {
    const char* what;
    int selectedIn;  // the team whose selection he is, -1 none
    double value;
    bool stands;
  };
  const Case cases[] = {
      {"his team's selected player at 0.08", 0, 0.08, true},
      {"the other team's selected player at 0.08", 1, 0.08, true},
      {"his team's selected player at 0.12", 0, 0.12, false},
      {"nobody's selected player at 0.08", -1, 0.08, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ActionGround g;
    CPlayer& p = g.Place(0, 5, {0.0, 40.0, 0.0}, {0.0, 1.0, 0.0});
    if (c.selectedIn >= 0) g.Match().m_selectedPlayer[c.selectedIn] = &p;
    std::unique_ptr<CAction> action = p.CreateNewAction(Record(K::kBackToFormation, c.value));
    if (c.stands) {
      EXPECT_NE(dynamic_cast<CActionIdle*>(action.get()), nullptr);
    } else {
      EXPECT_NE(dynamic_cast<CActionRunToFormation*>(action.get()), nullptr);
    }
  }
}

// Where to go with the ball and whom to play it to is the human's for his
// own player, and the remote human's for a holder in a network match (who
// may still go home).
TEST(DecisionsTest, TheHumanDecidesWhatHisPlayerDoesWithTheBall) {
  {
    StrikerGround s;
    s.g.Match().m_selectedPlayer[s.team] = &s.striker;
    s.striker.SetFormationPosition({0.0, 50.0, 0.0});
    const DecisionRecord record = Decide(s.striker);
    const std::set<std::int32_t> his{K::kBackToFormation, K::kPass, K::kShoot, K::kAdvance, K::kActivePosition};
    EXPECT_EQ(his.count(record.m_kind), 0u) << record.m_kind;
  }
  {
    StrikerGround s;
    s.g.Match().m_networkMode = kNetworkServer;
    s.striker.SetFormationPosition({0.0, 50.0, 0.0});
    const DecisionRecord record = Decide(s.striker);
    EXPECT_EQ(record.m_kind, K::kBackToFormation);
  }
}

// A pass goes to a point led around the team-mate, who is sent to meet it
// there unless he is busy; the header pass builds the same way.
TEST(DecisionsTest, APassSendsTheTeamMateToMeetItWhereItGoes) {
  PassingGround p;
  CPlayer& passer = p.passer;
  CPlayer& mate = p.mate;
  const DecisionRecord record = Decide(passer);
  ASSERT_EQ(record.m_kind, K::kPass);
  ASSERT_EQ(record.m_sub, mate.m_indexInTeam);
  const Vector3 target = decisions::PassTarget(mate, record.m_pointX, record.m_pointY);
  EXPECT_EQ(record.m_value, RatePass(passer, mate, target));

  std::unique_ptr<CAction> action = passer.CreateNewAction(record);
  auto* pass = dynamic_cast<CActionPass*>(action.get());
  ASSERT_NE(pass, nullptr);
  EXPECT_EQ(pass->m_receiver, &mate);
  EXPECT_EQ(pass->m_target, target);
  auto* meet = dynamic_cast<CActionInterceptBall*>(mate.m_forcedAction.get());
  ASSERT_NE(meet, nullptr);
  EXPECT_EQ(meet->m_passer, &passer);
  EXPECT_EQ(meet->m_passTarget, target);

  // The header pass to the same lead.
  mate.SetForcedAction(nullptr);
  action = passer.CreateNewAction(Record(K::kHeader, 0.5, 100 + mate.m_indexInTeam, record.m_pointX, record.m_pointY));
  auto* header = dynamic_cast<CActionHeadShot*>(action.get());
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->m_target, target);
  ASSERT_NE(dynamic_cast<CActionInterceptBall*>(mate.m_forcedAction.get()), nullptr);

  // A team-mate in the middle of a slide is left to finish it.
  mate.SetForcedAction(nullptr);
  mate.SetAction(std::make_unique<CActionPlayAnimation>(&mate, kAnimSideSplitEasy, 0.0, 1.0, 0.8));
  action = passer.CreateNewAction(record);
  EXPECT_NE(dynamic_cast<CActionPass*>(action.get()), nullptr);
  EXPECT_EQ(mate.m_forcedAction, nullptr);
}

// The lead is whole metres, up to 0.3·d to either side and from 0.4·d back
// to 0.7·d forward, forward being towards the goal the passer attacks.
TEST(DecisionsTest, APassIsLedForwardTowardsTheGoalTheTeamAttacks) {
  for (int attacksFar = 0; attacksFar < 2; ++attacksFar) {
    SCOPED_TRACE(attacksFar ? "attacking y = L" : "attacking y = 0");
    ActionGround g;
    const int team = attacksFar ? g.TeamAttackingFar() : 1 - g.TeamAttackingFar();
    CPlayer& passer = g.Place(team, 4, {0.0, 50.0, 0.0}, {0.0, 1.0, 0.0});
    CPlayer& mate = g.Place(team, 9, {12.0, 66.0, 0.0}, {0.0, 1.0, 0.0});
    const double d = 20.0;
    const double forward = attacksFar ? 1.0 : -1.0;
    double least = 1e9, most = -1e9, widest = 0.0;
    for (int i = 0; i < 400; ++i) {
      const decisions::PassLead lead = decisions::DrawPassLead(passer, mate);
      const Vector3 t = decisions::PassTarget(mate, lead.x, lead.y);
      const double across = t.x - mate.m_position.x, ahead = (t.y - mate.m_position.y) * forward;
      ASSERT_EQ(across, std::trunc(across));
      ASSERT_LE(std::fabs(across), 0.3 * d);
      ASSERT_GE(ahead, -0.4 * d);
      ASSERT_LE(ahead, 0.7 * d);
      least = std::min(least, ahead);
      most = std::max(most, ahead);
      widest = std::max(widest, std::fabs(across));
    }
    EXPECT_LE(least, -0.3 * d);
    EXPECT_GE(most, 0.6 * d);
    EXPECT_GE(widest, 0.25 * d);
  }
}

// Candidates that name what is not there build nothing, and the player goes
// on with what he does.
TEST(DecisionsTest, ACandidateThatCannotBeBuiltBuildsNothing) {
  ActionGround g;
  CPlayer& p = g.Place(0, 5, {0.0, 40.0, 0.0}, {0.0, 1.0, 0.0});
  const int players = g.Ground().Team(0).PlayerCount();
  struct Case {
    const char* what;
    DecisionRecord record;
  };
  const Case cases[] = {
      {"going on", Record(K::kKeep, 0.5)},
      {"a shot at aim point 4", Record(K::kShoot, 0.5, 4)},
      {"a shot at aim point 0", Record(K::kShoot, 0.5, 0)},
      {"marking sub 3", Record(K::kMark, 0.5, 3)},
      {"marking the holder of a loose ball", Record(K::kMark, 0.5, 2)},
      {"a header at aim point 0", Record(K::kHeader, 0.5, 0)},
      {"a header to a team-mate beyond the list", Record(K::kHeader, 0.5, 100 + players)},
      {"a pass to a team-mate beyond the list", Record(K::kPass, 0.5, players)},
      {"a pass to index -1", Record(K::kPass, 0.5, -1)},
      {"a pass to himself", Record(K::kPass, 0.5, p.m_indexInTeam)},
      {"a run with the ball to point 3", Record(K::kAdvance, 0.5, 3)},
      {"a strike on the run at aim point 9", Record(K::kRunningShot, 0.5, 9)},
      {"a keeper's dive", Record(K::kDiveLeft, 0.9)},
      {"an unknown kind", Record(57, 0.5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(p.CreateNewAction(c.record), nullptr);
  }
}

// A holder whose team has nobody else on the pitch has nobody to pass to,
// and decides without failing.
TEST(DecisionsTest, AHolderWithoutTeamMatesPassesToNobody) {
  PassingGround p;
  CPlayer& holder = p.passer;
  const DecisionRecord withMate = Decide(holder);
  ASSERT_EQ(withMate.m_kind, K::kPass);
  ASSERT_EQ(withMate.m_sub, p.mate.m_indexInTeam);

  CTeam& own = p.g.Ground().Team(p.team);
  while (own.PlayerCount() > 1) own.DeletePlayer(own.m_players[0] == &holder ? 1 : 0);
  ASSERT_EQ(own.m_players.front(), &holder);
  const DecisionRecord record = Decide(holder);
  EXPECT_NE(record.m_kind, K::kPass);
  EXPECT_NE(record.m_kind, K::kHeader);
  p.g.Run(50);
}

// Left to themselves, two computer teams pass, shoot and score: a short
// match has shots and the ball with both sides.
TEST(DecisionsTest, AComputerMatchPlaysItself) {
  ASSERT_TRUE(TrainingGround::LoadData());
  const RunResult result = RunMatch(TrainingGround::Settings(1, 6), RunOptions{});
  ASSERT_TRUE(result.started);
  const MatchRecord& r = result.record;
  EXPECT_FALSE(r.stuck) << r.stuckReason;
  EXPECT_GT(r.teams[0].possession, 20.0);
  EXPECT_GT(r.teams[1].possession, 20.0);
  EXPECT_GE(r.teams[0].shots + r.teams[1].shots, 2);
}
