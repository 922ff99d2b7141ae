// Substitutions on the training ground: a request waits for the next
// restart, the substitution interrupts it and hands it back where everybody
// stood, and a waiting record is checked before it is used.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "soccer/ai/Ball.h"
#include "soccer/ai/Player.h"
#include "soccer/match/Team.h"
#include "soccer/rules/StateNormal.h"
#include "soccer/rules/StateSubstitution.h"
#include "soccer/rules/StateThrowIn.h"
#include "soccer/rules/tests/RulesGround.h"

namespace {

constexpr double kW = 64.0, kL = 100.0;

// Open play with everybody in place; the ball then goes out over the touch
// line, last touched by team 1: team 0's throw-in near the far goal.
struct SubstitutionGround {
  explicit SubstitutionGround(std::uint32_t seed) : ground(seed, &host) {
    PlaceEverybodyInPhase(ground, 2);
    Match().SetState(MakeState<CStateNormal>(&Match()), true);
  }
  CMatch& Match() { return ground.Match(); }
  CStateThrowIn* ThrowIn() {
    Match().m_lastToucher = &ground.Player(1, 3);
    Match().OnBallOverTouchLine(Vector3(32.3, 70, 0));
    return Current<CStateThrowIn>(Match());
  }
  RulesHost host;
  TrainingGround ground;
};

int SubstitutionLines(const CMatch& m) {
  const auto& lines = m.Events().Lines();
  return int(std::count_if(lines.begin(), lines.end(),
                           [](const std::string& l) { return l.find(" substitution ") != std::string::npos; }));
}

// Asked for in open play, the substitution waits for the next restart; there,
// while the ball is placed, the two players walk to the touch line at the
// halfway line and change places, the one going off leaves the pitch and his
// team, and the restart goes on where everybody stood in it.
TEST(Substitution, ARequestIsCarriedOutAtTheNextRestartWhichThenGoesOn) {
  SubstitutionGround g(31);
  CMatch& m = g.Match();
  m.m_humanTeam = 0;
  CTeam& team = g.ground.Team(0);
  CPlayer* out = team.m_players[2];
  CPlayer* in = team.m_reserves[1];
  ASSERT_TRUE(m.RequestSubstitution(0, 1, 2));
  EXPECT_TRUE(m.m_substitutionRequested);
  g.ground.RunSeconds(3.0);
  ASSERT_NE(Current<CStateNormal>(m), nullptr);

  CStateThrowIn* throwInPtr = g.ThrowIn();
  ASSERT_NE(throwInPtr, nullptr);
  CStateThrowIn& throwIn = *throwInPtr;
  CPlayer* taker = throwIn.m_executor;
  ASSERT_NE(taker, out);
  ASSERT_TRUE(RunUntil(g.ground, 2.0, [&] { return Current<CStateSubstitution>(m) != nullptr; }));
  CStateSubstitution* substitutionPtr = Current<CStateSubstitution>(m);
  ASSERT_NE(substitutionPtr, nullptr);
  CStateSubstitution& substitution = *substitutionPtr;
  EXPECT_EQ(substitution.m_interruptedState.get(), &throwIn);
  EXPECT_FALSE(throwIn.m_ready);
  const std::int32_t takerPhase = taker->m_savedPhaseCounter;
  // The exchange in the lists is made at once; the one going off waits at
  // the end of the list until he is off.
  EXPECT_EQ(team.m_players[2], in);
  EXPECT_EQ(team.m_players.back(), out);
  EXPECT_EQ(in->m_formationPosition, out->m_formationPosition);
  EXPECT_FALSE(in->m_frozen);
  EXPECT_EQ(m.m_substitutions[0], 1);
  EXPECT_EQ(SubstitutionLines(m), 1);
  EXPECT_EQ(g.host.m_messages.back(), kSubstitutionMessage);
  EXPECT_EQ(g.host.Count("WHISTLE.WAV"), 1);

  ASSERT_TRUE(RunUntil(g.ground, 30.0, [&] { return substitution.m_exchanged; }));
  EXPECT_LT(Distance(in->m_position, Vector3(kW / 2, kL / 2, 0)), 2.0);
  // The frame the throw-in comes back in, stopped before anybody has asked
  // it for an action.
  bool back = false;
  for (int frame = 0; frame < 30 * 50 && !back; ++frame) {
    m.UpdateMatch(20);
    back = m.GetState() == &throwIn;
    if (!back) m.UpdateSprites(20);
  }
  ASSERT_TRUE(back);
  // Everybody stands in the throw-in's script where he stood when it was
  // interrupted; the one who came on starts it from the beginning.
  for (int t = 0; t < 2; ++t) {
    for (CPlayer* p : g.ground.Team(t).m_players)
      EXPECT_EQ(p->m_phaseCounter, p == in ? 0 : p->m_savedPhaseCounter) << p->Name();
  }
  EXPECT_EQ(taker->m_phaseCounter, takerPhase);
  EXPECT_GT(takerPhase, 0);
  m.UpdateSprites(20);
  EXPECT_GT(out->m_position.x, kW / 2 + 20.0);
  EXPECT_EQ(team.PlayerCount(), 11);
  EXPECT_EQ(std::find(team.m_players.begin(), team.m_players.end(), out), team.m_players.end());
  EXPECT_FALSE(m.m_pendingSubstitutions[0].IsPending());
  EXPECT_FALSE(m.m_substitutionRequested);
  EXPECT_EQ(m.m_substitutionsLeft, 2);
  EXPECT_EQ(g.host.m_messages.back(), 0);
  ASSERT_TRUE(RunUntil(g.ground, 30.0, [&] { return Current<CStateNormal>(m) != nullptr; }));
  EXPECT_NE(m.GetBallOwner(), taker);
}

// With requests of both teams team 0's goes first, team 1's at a later check;
// nobody bound by the restart — its taker — goes off during it.
TEST(Substitution, OneAtATimeTeamZeroFirstAndNeverTheTaker) {
  SubstitutionGround g(32);
  CMatch& m = g.Match();
  CStateThrowIn* first = g.ThrowIn();
  ASSERT_NE(first, nullptr);
  CPlayer* taker = first->m_executor;
  ASSERT_TRUE(m.RequestSubstitution(1, 0, 6));
  ASSERT_TRUE(m.RequestSubstitution(0, 0, taker->m_indexInTeam));
  ASSERT_TRUE(RunUntil(g.ground, 2.0, [&] { return Current<CStateSubstitution>(m) != nullptr; }));
  // The taker stays on: team 1's substitution is the one that may begin.
  const CStateSubstitution* substitution = Current<CStateSubstitution>(m);
  ASSERT_NE(substitution, nullptr);
  EXPECT_EQ(substitution->m_team, 1);
  ASSERT_TRUE(RunUntil(g.ground, 60.0, [&] { return Current<CStateNormal>(m) != nullptr; }));
  EXPECT_TRUE(m.m_pendingSubstitutions[0].IsPending());
  EXPECT_EQ(m.m_substitutions[1], 1);

  // At the next restart it is team 0's turn, the taker being somebody else.
  g.ground.PlaceBall(Vector3(-20, 20, 0));
  m.m_lastToucher = &g.ground.Player(0, 3);
  m.OnBallOverTouchLine(Vector3(-32.3, 20, 0));
  const CStateThrowIn* second = Current<CStateThrowIn>(m);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second->m_executor, taker);
  ASSERT_TRUE(RunUntil(g.ground, 2.0, [&] { return Current<CStateSubstitution>(m) != nullptr; }));
  substitution = Current<CStateSubstitution>(m);
  ASSERT_NE(substitution, nullptr);
  EXPECT_EQ(substitution->m_outPlayer, taker);
  // The match may end with a substitution under way: it and the restart it
  // holds are deleted once each.
}

// A record waiting for the next restart keeps naming the same man when a
// player before him in the list is sent off; one that names nobody who may
// go off — an index out of range, the goalkeeper, a player sent off, a team
// without substitutions left — is cancelled, not carried out.
TEST(Substitution, AWaitingRecordIsKeptValidAndCheckedBeforeUse) {
  {
    SubstitutionGround g(33);
    CMatch& m = g.Match();
    CTeam& team = g.ground.Team(1);
    CPlayer* out = team.m_players[8];
    ASSERT_TRUE(m.RequestSubstitution(1, 2, 8));
    m.RemovePlayer(*team.m_players[5], true);
    EXPECT_EQ(m.m_pendingSubstitutions[1].fieldIndex, 7);
    ASSERT_NE(g.ThrowIn(), nullptr);
    ASSERT_TRUE(RunUntil(g.ground, 2.0, [&] { return Current<CStateSubstitution>(m) != nullptr; }));
    const CStateSubstitution* substitution = Current<CStateSubstitution>(m);
    ASSERT_NE(substitution, nullptr);
    EXPECT_EQ(substitution->m_outPlayer, out);
  }
  struct Case {
    const char* what;
    int bench, field;
    int bookings, made;  // of the player named, and substitutions made already
  } cases[] = {{"a bench place beyond the bench", 99, 4, 0, 0}, {"a negative bench place", -5, 4, 0, 0},
               {"the goalkeeper", 0, 0, 0, 0},         {"a place beyond the pitch", 0, 11, 0, 0},
               {"a player sent off", 0, 4, 2, 0},     {"none left", 0, 4, 0, CMatch::kMaxSubstitutions}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SubstitutionGround g(34);
    CMatch& m = g.Match();
    if (c.field >= 0 && c.field < 11) g.ground.Player(1, c.field).m_bookings = c.bookings;
    m.m_substitutions[1] = c.made;
    const int reserves = g.ground.Team(1).ReserveCount();
    // As a peer might have sent it.
    m.m_pendingSubstitutions[1] = PendingSubstitution{c.bench, c.field};
    CStateThrowIn* throwIn = g.ThrowIn();
    ASSERT_NE(throwIn, nullptr);
    ASSERT_TRUE(RunUntil(g.ground, 30.0, [&] { return throwIn->m_ready; }));
    EXPECT_EQ(m.GetState(), throwIn);
    EXPECT_FALSE(m.m_pendingSubstitutions[1].IsPending());
    EXPECT_EQ(SubstitutionLines(m), 0);
    EXPECT_EQ(g.ground.Team(1).ReserveCount(), reserves);
  }
}

// A selected player who leaves the pitch, sent off or substituted, is no
// longer selected: this machine's person gets the nearest player he may
// select; the other side's selection (a network client's) is only cleared.
TEST(Substitution, ASelectedPlayerWhoLeavesIsNoLongerSelected) {
  struct Case {
    const char* what;
    int team;
    bool sentOff;
  } cases[] = {{"the person's player sent off", 0, true},
               {"the person's player substituted", 0, false},
               {"the other side's player sent off", 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SubstitutionGround g(35);
    CMatch& m = g.Match();
    m.m_humanTeam = 0;
    CTeam& team = g.ground.Team(c.team);
    CPlayer* leaving = team.m_players[6];
    m.m_selectedPlayer[c.team] = leaving;
    if (c.sentOff) {
      m.RemovePlayer(*leaving, true);
    } else {
      m.OnSubstitution(c.team, *leaving, *team.m_reserves[0]);
    }
    CPlayer* now = m.m_selectedPlayer[c.team];
    EXPECT_NE(now, leaving);
    if (c.team == m.m_humanTeam) {
      ASSERT_NE(now, nullptr);
      EXPECT_EQ(now->m_team, c.team);
      EXPECT_TRUE(now->IsSelectable());
    } else {
      EXPECT_EQ(now, nullptr);
      EXPECT_NE(m.m_selectedPlayer[m.m_humanTeam], leaving);
    }
  }
}

}  // namespace
