// The states that frame a match, on the training ground: walking on and
// lining up, the kick-off, open play, the end of a half and the second half.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "soccer/ai/Ball.h"
#include "soccer/ai/BallActions.h"
#include "soccer/ai/Ratings.h"
#include "soccer/ai/MovementActions.h"
#include "soccer/ai/Player.h"
#include "soccer/ai/Referee.h"
#include "soccer/match/Team.h"
#include "soccer/match/tests/TrainingGround.h"
#include "soccer/rules/StateCenterKick.h"
#include "soccer/rules/StateEnd.h"
#include "soccer/rules/StateNormal.h"
#include "soccer/rules/StateStart.h"
#include "soccer/rules/tests/RulesGround.h"

namespace {

constexpr double kW = 64.0, kL = 100.0;

// Keeps the half-time dialog open, as the game does until a key is pressed,
// and writes down the sounds.
class PendingHost : public CMatchHost {
 public:
  int OpenStatisticsDialog(bool) override { return kDialogPending; }
  void PlaySound(const Sound& sound) override { m_sounds.push_back(sound.name); }
  std::vector<std::string> m_sounds;
};

std::vector<CPlayer*> Participants(TrainingGround& ground) {
  std::vector<CPlayer*> all;
  for (int t = 0; t < 2; ++t) {
    for (CPlayer* p : ground.Team(t).m_players) all.push_back(p);
  }
  all.push_back(ground.Match().m_referee);
  return all;
}

bool EverybodyHome(TrainingGround& ground, double tolerance) {
  return ground.Team(0).AllAtHomePositions(tolerance) && ground.Team(1).AllAtHomePositions(tolerance);
}

// Every player stands at his home, the referee at his place: the state's
// scripts have nothing left to walk.
void PlaceEverybodyHome(TrainingGround& ground) {
  for (int t = 0; t < 2; ++t) {
    for (CPlayer* p : ground.Team(t).m_players) ground.Place(*p, p->m_formationPosition);
  }
}

TEST(StateStart, TheTeamsWalkOnFromBesideThePitchAndLineUp) {
  TrainingGround ground(1);
  CMatch& m = ground.Match();
  m.BeginMatch();
  ASSERT_NE(Current<CStateStart>(m), nullptr);
  // Built frozen beside the pitch, everybody comes to life with the match.
  for (CPlayer* p : Participants(ground)) EXPECT_FALSE(p->m_frozen) << p->Name();
  // The line-up row: eleven abreast, 10 m short of halfway in each half.
  for (int t = 0; t < 2; ++t) {
    for (int i = 0; i < 11; ++i) {
      const Vector3 home = ground.Player(t, i).m_formationPosition;
      EXPECT_NEAR(home.y, t == 0 ? 40.0 : 60.0, 1e-9);
      EXPECT_NEAR(std::fabs(home.x), std::fabs(-16.0 + 3.2 * i), 1e-9);
    }
  }
  EXPECT_EQ(m.m_ball->m_position, Vector3(0.0, kL / 2, 0.0));

  // They come on over the touch line at halfway and walk to the row; one
  // second after the last has arrived the kick-off follows.
  ASSERT_TRUE(RunUntil(ground, 60.0, [&] { return EverybodyHome(ground, CStateStart::kInPlace); }));
  const std::int64_t lined = m.FrameCount();
  EXPECT_GT(lined, 5 * 50);  // a walk, not a jump
  ASSERT_TRUE(RunUntil(ground, 2.0, [&] { return Current<CStateCenterKick>(m) != nullptr; }));
  EXPECT_NEAR(double(m.FrameCount() - lined), 50.0, 1.0);
  EXPECT_NEAR(m.m_referee->m_position.x, -20.0, 1.0);
  // The clock has not run yet.
  EXPECT_EQ(m.m_matchClock.m_value, 0.0);
}

TEST(StateStart, OnePlayerAwayFromHomeKeepsEverybodyWaiting) {
  struct Case {
    double keeperOffset;
    bool kickOff;
  } cases[] = {{2.5, false}, {1.9, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keeperOffset);
    TrainingGround ground(2);
    CMatch& m = ground.Match();
    m.BeginMatch();
    PlaceEverybodyHome(ground);
    CPlayer& keeper = ground.Player(1, 0);
    ground.Place(keeper, keeper.m_formationPosition + Vector3(c.keeperOffset, 0.0, 0.0));
    keeper.m_frozen = true;  // he stays where he is
    ground.RunSeconds(3.0);
    EXPECT_EQ(Current<CStateCenterKick>(m) != nullptr, c.kickOff);
  }
}

TEST(StateCenterKick, TheTeamsTakeTheirHalvesAndTheTakerTheBall) {
  PendingHost host;
  TrainingGround ground(3, &host);
  CMatch& m = ground.Match();
  m.BeginMatch();
  PlaceEverybodyHome(ground);
  ASSERT_TRUE(RunUntil(ground, 5.0, [&] { return Current<CStateCenterKick>(m) != nullptr; }));
  CStateCenterKick& kick = *Current<CStateCenterKick>(m);
  EXPECT_EQ(kick.m_team, m.m_kickOffTeam);
  CTeam& kicking = ground.Team(kick.m_team);
  ASSERT_EQ(kick.m_executor, kicking.m_players.back());

  // Everybody's home lies in his own half, 10 to 15 m or more from halfway,
  // the goalkeepers in their goals and the taker half a metre behind the
  // centre spot.
  for (int t = 0; t < 2; ++t) {
    const double e = ground.Team(t).DefendsNearGoal() ? -1.0 : 1.0;
    for (CPlayer* p : ground.Team(t).m_players) {
      const double fromHalfway = e * (p->m_formationPosition.y - kL / 2);
      if (p == kick.m_executor) {
        EXPECT_EQ(p->m_formationPosition, Vector3(0.0, kL / 2 + 0.5 * e, 0.0));
      } else {
        EXPECT_GE(fromHalfway, 10.0) << p->Name();
        EXPECT_LT(fromHalfway, kL / 2) << p->Name();
      }
    }
  }

  // Two seconds in the ball lies on the centre spot; the taker has it, the
  // referee at his place whistles a second after everybody is in his half.
  ASSERT_TRUE(RunUntil(ground, 30.0, [&] { return kick.m_whistled; }));
  EXPECT_TRUE(kick.m_takerHasBall);
  EXPECT_EQ(m.GetBallOwner(), kick.m_executor);
  EXPECT_NEAR(Distance(m.m_referee->m_position, Vector3(-10.0, kL / 2, 0.0)), 0.0, 1.0);
  for (int t = 0; t < 2; ++t) {
    const bool near = ground.Team(t).DefendsNearGoal();
    for (CPlayer* p : ground.Team(t).m_players)
      EXPECT_EQ(p->m_position.y < kL / 2, near) << p->Name();
  }
  EXPECT_EQ(std::count(host.m_sounds.begin(), host.m_sounds.end(), "WHISTLE.WAV"), 1);
  // The kick-off needs the whistle and the ball at the taker's feet.
  EXPECT_TRUE(kick.AllowsShots() && kick.AllowsChallenge() && kick.AllowsControl());
  EXPECT_FALSE(kick.IsBallInPlay() || kick.IsOpenPlay() || kick.AllowsTackle());
  EXPECT_FALSE(kick.AllowsSubstitution(kick.m_executor));
  EXPECT_TRUE(kick.AllowsSubstitution(kicking.m_players[1]));
}

// Up to the whistle of a kick-off: everybody at his place, the taker on the
// ball.
CStateCenterKick& WhistleKickOff(TrainingGround& ground) {
  CMatch& m = ground.Match();
  m.BeginMatch();
  PlaceEverybodyHome(ground);
  EXPECT_TRUE(RunUntil(ground, 5.0, [&] { return Current<CStateCenterKick>(m) != nullptr; }));
  CStateCenterKick& kick = *Current<CStateCenterKick>(m);
  EXPECT_TRUE(RunUntil(ground, 30.0, [&] { return kick.m_whistled; }));
  return kick;
}

// The pass the taker plays, as soon as he plays it; null when he does not
// within `seconds`.
CActionPass* KickOffPass(TrainingGround& ground, CStateCenterKick& kick, double seconds) {
  CActionPass* pass = nullptr;
  RunUntil(ground, seconds, [&] {
    pass = dynamic_cast<CActionPass*>(kick.m_executor->m_action.get());
    return pass != nullptr;
  });
  return pass;
}

TEST(StateCenterKick, TheTakerPassesToTheBestRatedTeamMateAndOpenPlayBegins) {
  PendingHost host;
  TrainingGround ground(3, &host);
  CMatch& m = ground.Match();
  CStateCenterKick& kick = WhistleKickOff(ground);
  CPlayer* taker = kick.m_executor;
  CTeam& team = ground.Team(taker->m_team);
  // The rating is the pass rating of the decisions, the goalkeeper is never
  // asked and the earlier of equal team-mates wins.
  CPlayer* best = team.m_players[0];
  double bestRating = -1.0;
  for (std::size_t i = 1; i + 1 < team.m_players.size(); ++i) {
    const double r = RatePass(*taker, *team.m_players[i], Vector3(0.0, 0.0, -1.0));
    if (r > bestRating) {
      bestRating = r;
      best = team.m_players[i];
    }
  }
  ASSERT_GT(bestRating, -1.0);
  CActionPass* pass = KickOffPass(ground, kick, 0.1);
  ASSERT_NE(pass, nullptr);
  EXPECT_EQ(pass->m_receiver, best);

  // Open play begins the moment the ball leaves him: the clock starts and the
  // crowd sings.
  ASSERT_TRUE(RunUntil(ground, 5.0, [&] { return m.GetBallOwner() != taker; }));
  EXPECT_FALSE(m.m_matchClock.IsRunning());
  host.m_sounds.clear();
  ground.Run(1);
  EXPECT_NE(Current<CStateNormal>(m), nullptr);
  EXPECT_TRUE(m.m_matchClock.IsRunning());
  ASSERT_EQ(host.m_sounds.size(), 1u);
  EXPECT_EQ(host.m_sounds[0].rfind("CHANT", 0), 0u);
}

TEST(StateCenterKick, WithNobodyToPassToTheKickOffGoesBackToTheGoalkeeper) {
  TrainingGround ground(3);
  CMatch& m = ground.Match();
  // Only the goalkeeper and the taker are left of his team.
  CTeam& team = ground.Team(m.m_kickOffTeam);
  while (team.PlayerCount() > 2) team.DeletePlayer(1);
  CStateCenterKick& kick = WhistleKickOff(ground);
  ASSERT_EQ(kick.m_executor, team.m_players[1]);
  CActionPass* pass = KickOffPass(ground, kick, 0.1);
  ASSERT_NE(pass, nullptr);
  EXPECT_EQ(pass->m_receiver, team.m_players[0]);
}

// The human's taker has fifteen seconds to play the ball himself; then the
// computer plays it for him. The computer's taker plays it at the whistle.
TEST(StateCenterKick, AHumanTakerHasFifteenSecondsToPlayTheBall) {
  for (bool human : {false, true}) {
    SCOPED_TRACE(human);
    TrainingGround ground(3);
    CMatch& m = ground.Match();
    if (human) m.m_humanTeam = m.m_kickOffTeam;
    CStateCenterKick& kick = WhistleKickOff(ground);
    const std::int64_t whistle = m.FrameCount();
    ASSERT_NE(KickOffPass(ground, kick, 20.0), nullptr);
    const double waited = double(m.FrameCount() - whistle) * 0.02;
    if (human) {
      EXPECT_NEAR(waited, 15.0, 1.5);
    } else {
      EXPECT_LT(waited, 0.1);
    }
  }
}

TEST(StateCenterKick, AfterAGoalTheBallWaitsInTheNetUntilItIsPlacedOnTheSpot) {
  // Team 0 defends y = 0 (the narrower goal, 12.8 m), team 1 y = L (15.2 m).
  struct Case {
    int scoredAgainst;
    Vector3 ball, held;
  } cases[] = {
      {1, {7.5, 101.0, 1.0}, {7.1, 101.0, 1.0}},
      {1, {-9.0, 106.0, 0.5}, {-7.1, kL + 4.8768, 0.5}},
      {0, {6.2, -2.0, 0.0}, {5.9, -2.0, 0.0}},
      {0, {0.0, -6.0, 2.0}, {0.0, -4.8768, 2.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ball.y);
    TrainingGround ground(4);
    CMatch& m = ground.Match();
    m.SetState(MakeState<CStateNormal>(&m), true);
    CPlayer& scorer = ground.Player(1 - c.scoredAgainst, 9);
    m.m_lastToucher = &scorer;
    ground.PlaceBall(c.ball);
    m.OnGoal(ground.Team(c.scoredAgainst).m_goalLine);
    EXPECT_EQ(m.GetGoals(1 - c.scoredAgainst), 1);
    ASSERT_NE(Current<CStateCenterKick>(m), nullptr);
    // The team that conceded kicks off.
    EXPECT_EQ(Current<CStateCenterKick>(m)->m_team, c.scoredAgainst);
    const Vector3 held = m.m_ball->m_position;
    EXPECT_NEAR(held.x, c.held.x, 1e-9);
    EXPECT_NEAR(held.y, c.held.y, 1e-9);
    EXPECT_NEAR(held.z, c.held.z, 1e-9);
    EXPECT_EQ(m.m_ball->m_speed, 0.0);
    // It drops into the net and lies there.
    ground.RunSeconds(1.9);
    EXPECT_EQ(m.m_ball->m_position.x, held.x);
    EXPECT_EQ(m.m_ball->m_position.y, held.y);
    ground.RunSeconds(0.2);
    EXPECT_EQ(m.m_ball->m_position, Vector3(0.0, kL / 2, 0.0));
  }
}

TEST(StateEnd, TheWhistleStopsTheClockAndEverybodyWalksOff) {
  PendingHost host;
  TrainingGround ground(5, &host);
  CMatch& m = ground.Match();
  m.BeginMatch();
  m.SetState(MakeState<CStateNormal>(&m), true);
  PlaceEverybodyHome(ground);
  CPlayer& holder = ground.Player(0, 6);
  ground.PlaceBall(holder.m_position);
  m.SetBallOwner(&holder, false);
  m.m_matchClock.m_value = 200.0;
  m.m_matchClock.Start();

  host.m_sounds.clear();
  m.EndHalf();
  ASSERT_NE(Current<CStateEnd>(m), nullptr);
  EXPECT_EQ(m.m_half, 2);
  EXPECT_EQ(m.GetBallOwner(), nullptr);
  EXPECT_FALSE(m.m_matchClock.IsRunning());
  EXPECT_EQ(host.m_sounds, std::vector<std::string>{"WHISTLE.WAV"});
  // The teams have changed ends.
  EXPECT_FALSE(ground.Team(0).DefendsNearGoal());
  EXPECT_TRUE(ground.Team(1).DefendsNearGoal());

  ground.RunSeconds(30.0);
  EXPECT_EQ(m.m_matchClock.m_value, 200.0);
  for (CPlayer* p : Participants(ground)) EXPECT_GT(p->m_position.x, kW / 2 + 15.0) << p->Name();
  // Nobody takes the ball up while the half is over.
  m.SetBallOwner(&holder, false);
  ground.Run(1);
  EXPECT_EQ(m.GetBallOwner(), nullptr);
}

TEST(StateEnd, TheSecondHalfStartsWithTheOtherTeamsKickOff) {
  PendingHost host;
  TrainingGround ground(6, &host);
  CMatch& m = ground.Match();
  m.BeginMatch();
  const int first = m.m_kickOffTeam;
  m.m_matchClock.m_value = 190.0;
  m.EndHalf();
  ground.RunSeconds(5.0);
  m.OnDialogResult(CMatchHost::kDialogContinue);
  // The clock starts the second half at half the match.
  EXPECT_EQ(m.m_matchClock.m_value, 180.0);
  ASSERT_NE(Current<CStateStart>(m), nullptr);
  EXPECT_EQ(Current<CStateStart>(m)->m_kickOffTeam, 1 - first);
  // Not the line-up row this time: the kick-off formation, ends changed.
  for (int t = 0; t < 2; ++t) {
    for (CPlayer* p : ground.Team(t).m_players) {
      EXPECT_EQ(p->m_formationPosition.y > kL / 2, ground.Team(t).DefendsNearGoal() == false) << p->Name();
    }
  }
  ASSERT_TRUE(RunUntil(ground, 90.0, [&] { return Current<CStateCenterKick>(m) != nullptr; }));
  EXPECT_EQ(Current<CStateCenterKick>(m)->m_team, 1 - first);
}

// What the rest of the game may do in each state, as the flag word a network
// host sends.
TEST(MatchStates, AnswerTheGamesQuestions) {
  TrainingGround ground;
  CMatch& m = ground.Match();
  std::int32_t side = 0;
  CStateStart start(&m, 0);
  CStateEnd end(&m);
  CStateNormal normal(&m);
  CStateCenterKick kick(&m, 0);
  EXPECT_EQ(start.GetFlags(side), 0);
  EXPECT_EQ(end.GetFlags(side), 0);
  EXPECT_EQ(normal.GetFlags(side), 0x1FF);
  EXPECT_TRUE(normal.IsPlayerFree(&ground.Player(0, 3)));
  EXPECT_FALSE(normal.AllowsSubstitution(&ground.Player(0, 3)));
  for (CState* bound : {static_cast<CState*>(&start), static_cast<CState*>(&end), static_cast<CState*>(&kick)}) {
    EXPECT_FALSE(bound->IsPlayerFree(&ground.Player(0, 3))) << bound->Name();
  }
  EXPECT_FALSE(start.AllowsSubstitution(&ground.Player(0, 3)));
  EXPECT_EQ(kick.GetFlags(side), 0);
  kick.m_whistled = true;
  EXPECT_EQ(kick.GetFlags(side), 0);
  kick.m_takerHasBall = true;
  EXPECT_EQ(kick.GetFlags(side), kStateAllowsShots | kStateAllowsChallenge | kStateAllowsControl);
  EXPECT_EQ(side, 0);
}

// A whole match of three-minute halves: walk on, kick-off, open play (and a
// kick-off after every goal, for the side that conceded), the end of the half;
// the second half the same with the other side's kick-off; the final whistle.
TEST(MatchStates, AWholeMatchRunsThroughItsStatesInOrder) {
  PendingHost host;
  TrainingGround ground(7, &host);
  CMatch& m = ground.Match();
  m.BeginMatch();
  std::vector<int> kickOffs;
  std::vector<double> halfEnds;
  std::uint64_t serial = m.StateSerial();
  for (int frame = 0; frame < 3 * 18000 && !m.IsOver(); ++frame) {
    ground.Run(1);
    if (m.StateSerial() == serial) continue;
    serial = m.StateSerial();
    if (CStateCenterKick* kick = Current<CStateCenterKick>(m)) kickOffs.push_back(kick->m_team);
    if (Current<CStateEnd>(m) != nullptr) {
      halfEnds.push_back(m.m_matchClock.m_value);
      // The half-time dialog is left after a while.
      if (m.m_half == 2) {
        ground.RunSeconds(2.0);
        m.OnDialogResult(CMatchHost::kDialogContinue);
      }
    }
  }
  ASSERT_TRUE(m.IsOver());

  // The states and goals of the log, and from them the kick-offs expected.
  std::vector<std::string> script;
  std::vector<int> expectedKickOffs;
  const std::string home = m.TeamText(0, 0);
  int half = 1;
  for (const std::string& line : m.Events().Lines()) {
    const std::string what = line.substr(13);
    if (what.rfind("state ", 0) == 0) script.push_back(what.substr(6));
    if (what.rfind("end-of-half", 0) == 0) script.push_back(what);
    if (what.rfind("goal ", 0) == 0) {
      script.push_back("goal");
      expectedKickOffs.push_back(what.compare(5, home.size(), home) == 0 ? 1 : 0);
    }
    if (what == "state CStateStart") expectedKickOffs.push_back(half++ == 1 ? m.m_kickOffTeam : 1 - m.m_kickOffTeam);
  }
  // Collapse each goal's kick-off, and each restart, into the open play it
  // came from: they all lead back to it. A substitution hands back the state
  // it interrupted.
  const auto restart = [](const std::string& state) {
    return state == "CStateCorner" || state == "CStateOut" || state == "CStateThrowIn" ||
           state == "CStateFreeKick" || state == "CStatePenaltyKick";
  };
  for (std::size_t i = 1; i + 1 < script.size(); ++i) {
    if (script[i] != "CStateSubstitution") continue;
    ASSERT_EQ(script[i + 1], script[i - 1]);
    script.erase(script.begin() + std::ptrdiff_t(i), script.begin() + std::ptrdiff_t(i + 2));
    --i;
  }
  std::vector<std::string> framed;
  for (std::size_t i = 0; i < script.size(); ++i) {
    if (script[i] == "goal") {
      ASSERT_EQ(script.at(i + 1), "CStateCenterKick");
      ASSERT_EQ(script.at(i + 2), "CStateNormal");
      i += 2;
      continue;
    }
    if (restart(script[i])) {
      while (i + 1 < script.size() && restart(script[i + 1])) ++i;
      ASSERT_EQ(script.at(i + 1), "CStateNormal");
      ++i;
      continue;
    }
    framed.push_back(script[i]);
  }
  const std::vector<std::string> expected = {"CStateStart", "CStateCenterKick", "CStateNormal", "CStateEnd",
                                             "end-of-half 1", "CStateStart", "CStateCenterKick", "CStateNormal",
                                             "CStateEnd", "end-of-half 2"};
  EXPECT_EQ(framed, expected);
  EXPECT_EQ(kickOffs, expectedKickOffs);
  // Each half ended once its time was up, within the stoppage bound.
  ASSERT_EQ(halfEnds.size(), 2u);
  EXPECT_GT(halfEnds[0], 180.0);
  EXPECT_LE(halfEnds[0], 192.02);
  EXPECT_GT(halfEnds[1], 360.0);
  EXPECT_LE(halfEnds[1], 372.02);
}

}  // namespace
