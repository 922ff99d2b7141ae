#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

#include "soccer/ai/GoalKeeper.h"
#include "soccer/ai/Player.h"
#include "soccer/animation/Sprite.h"
#include "soccer/match/Team.h"
#include "soccer/match/tests/MatchFixture.h"

namespace {

constexpr double W = 64.0, L = 100.0;

sdbwriter::Team SdbTeam(int players, std::array<std::uint8_t, 4> lines = {1, 4, 4, 2}) {
  sdbwriter::Team t = sdbwriter::SampleTeam("AAA", "Alpha", players);
  t.formation = lines;
  t.homeKit = {sdbwriter::kRed, sdbwriter::kWhite, sdbwriter::kRed, 0};
  t.homeKeeperKit = {sdbwriter::kGreen, sdbwriter::kBlack, sdbwriter::kGreen, 0};
  t.awayKit = {sdbwriter::kBlue, sdbwriter::kBlue, sdbwriter::kBlue, 0};
  t.awayKeeperKit = {sdbwriter::kYellow, sdbwriter::kYellow, sdbwriter::kYellow, 0};
  return t;
}

class TeamTest : public ::testing::Test {
 protected:
  std::unique_ptr<CTeam> MakeTeam(int index, int players = 11,
                                  std::array<std::uint8_t, 4> lines = {1, 4, 4, 2}) {
    const int goalLine = index == 0 ? CTeam::kDefendsNearGoal : CTeam::kDefendsFarGoal;
    auto team = std::make_unique<CTeam>(&m_match, ParsedTeam(SdbTeam(players, lines)), index, goalLine,
                                        TestPalette());
    m_match.m_teams[index] = team.get();
    return team;
  }

  // Puts every player of the team at his home position.
  static void SendHome(CTeam& team) {
    for (CPlayer* p : team.m_players) p->PlaceAt(p->m_formationPosition);
  }

  FakeMatch m_match;
};

TEST_F(TeamTest, BuildsKeeperFieldPlayersAndBenchFromTheChunk) {
  auto team = MakeTeam(0, 14, {1, 5, 3, 2});
  ASSERT_TRUE(team->IsValid());
  EXPECT_STREQ(team->m_identifier, "AAA");
  EXPECT_STREQ(team->m_name, "Alpha");
  EXPECT_STREQ(team->m_displayName, "Alpha");
  EXPECT_EQ(team->m_lines, (std::array<std::uint8_t, 4>{1, 5, 3, 2}));
  EXPECT_EQ(team->m_kits.homeField.shirt, sdbwriter::kRed);
  EXPECT_EQ(team->m_kits.awayKeeper.socks, sdbwriter::kYellow);
  ASSERT_EQ(team->PlayerCount(), 11);
  ASSERT_EQ(team->ReserveCount(), 3);

  // The keeper is record 0; everybody else on the pitch is a field player.
  const auto typeOf = [](const CPlayer& player) -> const std::type_info& { return typeid(player); };
  EXPECT_EQ(typeOf(*team->m_players[0]), typeid(CGoalKeeper));
  for (int i = 1; i < 11; ++i) EXPECT_EQ(typeOf(*team->m_players[i]), typeid(CPlayer));
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(team->m_players[i]->m_indexInTeam, i);
    EXPECT_EQ(team->m_players[i]->m_team, 0);
    EXPECT_EQ(team->m_players[i]->Name(), "Alpha " + std::to_string(i + 1));
  }
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(team->m_reserves[i]->m_indexInTeam, i);
    EXPECT_EQ(team->m_reserves[i]->Name(), "Alpha " + std::to_string(12 + i));
  }
  // The keeper wears the keeper's kit, the others the field kit.
  const int shirt = g_FigureParts[kPartShirt].first;
  EXPECT_NE(team->m_players[0]->m_colourTable[shirt], team->m_players[1]->m_colourTable[shirt]);
  EXPECT_EQ(team->m_players[1]->m_colourTable[shirt], team->m_reserves[0]->m_colourTable[shirt]);
}

TEST_F(TeamTest, StartingPlacesAndLineUp) {
  auto home = MakeTeam(0, 13);
  auto away = MakeTeam(1, 12);
  EXPECT_EQ(home->m_phase, -1);
  EXPECT_EQ(home->m_formation.m_positions[0].size(), 0u);  // still the default formation
  for (int k = 0; k < 11; ++k) {
    SCOPED_TRACE(k);
    const CPlayer& h = *home->m_players[k];
    const CPlayer& a = *away->m_players[k];
    EXPECT_EQ(h.m_position, Vector3(W / 2 + 20 + 3 * k, L / 2 - 4, 0));
    EXPECT_EQ(a.m_position, Vector3(W / 2 + 20 + 3 * k, L / 2 + 4, 0));
    EXPECT_FALSE(h.IsHidden());
    EXPECT_TRUE(h.m_frozen);
    // The line-up row, seen from each team's own goal line.
    const double x = (-0.25 + 0.05 * k) * W;
    EXPECT_NEAR(h.m_formationPosition.x, x, 1e-9);
    EXPECT_NEAR(h.m_formationPosition.y, 40.0, 1e-9);
    EXPECT_NEAR(a.m_formationPosition.x, -x, 1e-9);
    EXPECT_NEAR(a.m_formationPosition.y, 60.0, 1e-9);
  }
  for (const CPlayer* r : home->m_reserves) {
    EXPECT_EQ(r->m_position, Vector3(W / 2 + 30, L / 2, 0));
    EXPECT_TRUE(r->IsHidden());
  }
}

// A team is only built from a description that parsed and holds at least its
// goalkeeper.
TEST_F(TeamTest, NoPlayersOrAFailedParseBuildNothing) {
  auto empty = MakeTeam(0, 0);
  EXPECT_FALSE(empty->IsValid());
  EXPECT_EQ(empty->PlayerCount(), 0);
  EXPECT_EQ(empty->ReserveCount(), 0);
  EXPECT_EQ(empty->SelectFormation(), -1);
  empty->SetPhase(2, true, true);
  empty->Command(0);
  EXPECT_EQ(empty->NearestPlayerTo(Vector3()), nullptr);
  CTeamParser failed;
  const std::uint8_t junk[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_FALSE(failed.Parse(junk, sizeof junk));
  CTeam team(&m_match, failed, 0, CTeam::kDefendsNearGoal, TestPalette());
  EXPECT_FALSE(team.IsValid());
}

TEST_F(TeamTest, ShortTeamsTakeThePitchWithAllTheyHave) {
  struct Case {
    int players;
    int formation;  // -1: no built-in formation has that many players
  };
  for (const Case c : {Case{1, -1}, Case{6, -1}, Case{7, 0}, Case{10, 0}}) {
    SCOPED_TRACE(c.players);
    auto team = MakeTeam(0, c.players);
    ASSERT_TRUE(team->IsValid());
    EXPECT_EQ(team->PlayerCount(), c.players);
    EXPECT_EQ(team->ReserveCount(), 0);
    if (c.formation < 0) {
      EXPECT_EQ(team->SelectFormation(), -1);
    } else {
      EXPECT_GE(team->SelectFormation(), 0);
    }
    team->SetPhase(2, true, true);
    team->Command(0);
    // The keeper is never the nearest field player: a team of one has none.
    EXPECT_EQ(team->NearestPlayerTo(Vector3()) != nullptr, c.players > 1);
  }
}

TEST_F(TeamTest, BenchIsCappedSoThatTwoTeamsFitTheSpriteList) {
  auto team = MakeTeam(0, 100);
  ASSERT_TRUE(team->IsValid());
  EXPECT_EQ(team->PlayerCount(), 11);
  EXPECT_EQ(team->ReserveCount(), int(CTeam::kMaxReserves));
  EXPECT_EQ(team->m_reserves.back()->Name(), "Alpha 27");
  // Nine sprites of the match's own (flags, goals, ball, referee) and two full teams fit.
  EXPECT_LE(9 + 2 * (11 + int(CTeam::kMaxReserves)), CSprites::kCapacity);
}

TEST_F(TeamTest, SelectFormationFitsThePlayersOnThePitch) {
  struct Case {
    std::array<std::uint8_t, 4> lines;
    int sentOff;
    const char* expected;
  };
  const Case cases[] = {
      {{1, 4, 4, 2}, 0, "4-4-2"},
      {{1, 4, 4, 2}, 1, "4-3-2"},  // wish 4-4-1: 4-3-2 costs 3, 5-2-2 9, 6-2-1 12
      {{1, 5, 3, 2}, 0, "5-3-2"},
      {{1, 4, 4, 2}, 4, "4-2-0"},  // wish 4-2-0 exactly
      {{1, 3, 3, 3}, 0, "4-3-3"},  // no three-man defence: the nearest is one more defender
      {{1, 9, 9, 9}, 0, "6-1-3"},  // wish 9-0-0 after dropping: 6-1-3 costs 17, 6-2-2 18
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    auto team = MakeTeam(0, 11, c.lines);
    for (int i = 0; i < c.sentOff; ++i) team->DeletePlayer(1);
    const int index = team->SelectFormation();
    ASSERT_GE(index, 0);
    EXPECT_STREQ(team->m_formation.m_name, c.expected);
    EXPECT_STREQ(BuiltInFormations()[index].m_name, c.expected);
    EXPECT_EQ(team->m_lines, BuiltInFormations()[index].m_lines);
  }
}

TEST_F(TeamTest, SelectFormationWithTooFewPlayersChangesNothing) {
  auto team = MakeTeam(0);
  for (int i = 0; i < 5; ++i) team->DeletePlayer(1);
  ASSERT_EQ(team->PlayerCount(), 6);
  EXPECT_EQ(team->SelectFormation(), -1);
  EXPECT_STREQ(team->m_formation.m_name, "Default");
  EXPECT_EQ(team->m_lines, (std::array<std::uint8_t, 4>{1, 4, 4, 2}));
}

TEST_F(TeamTest, SelectFormationShowsTheChoiceForTheHumanTeamOnly) {
  m_match.m_humanTeam = 1;
  auto home = MakeTeam(0);
  auto away = MakeTeam(1);
  home->SelectFormation();
  EXPECT_TRUE(m_match.m_formationsShown.empty());
  away->SelectFormation();
  EXPECT_EQ(m_match.m_formationsShown, std::vector<int>{1});
}

TEST_F(TeamTest, SetFormationReappliesASetPhase) {
  m_match.m_humanTeam = 0;
  auto team = MakeTeam(0);
  team->SetFormation(BuiltInFormations()[0]);  // no phase set: positions untouched
  EXPECT_NEAR(team->m_players[0]->m_formationPosition.y, 40.0, 1e-9);
  EXPECT_TRUE(m_match.m_shown.empty());

  team->SetPhase(0, true, false);
  m_match.m_playerFree = [](const CPlayer&) { return true; };
  team->SetFormation(BuiltInFormations()[1]);
  EXPECT_EQ(team->m_phase, 0);
  EXPECT_STREQ(team->m_formation.m_name, "4-4-2");
  EXPECT_NEAR(team->m_players[10]->m_formationPosition.x, 0.1 * W, 1e-9);  // 4-4-2's second forward
  EXPECT_EQ(m_match.m_shown, (std::vector<std::pair<int, int>>{{4, 2000}}));
}

TEST_F(TeamTest, ApplyPositionsMirrorsForTheFarGoalAndSparesBoundPlayers) {
  auto home = MakeTeam(0);
  auto away = MakeTeam(1);
  home->SelectFormation();
  away->SelectFormation();
  home->SetPhase(0, true, false);
  away->SetPhase(0, true, false);
  EXPECT_NEAR(home->m_players[0]->m_formationPosition.y, 3.0, 1e-9);
  EXPECT_NEAR(away->m_players[0]->m_formationPosition.y, 97.0, 1e-9);
  EXPECT_EQ(away->m_players[0]->m_formationPosition.x, 0.0);
  // 4-4-2 phase 0, player 1 at (-0.2, 0.03): mirrored to the other side.
  EXPECT_NEAR(home->m_players[1]->m_formationPosition.x, -0.2 * W, 1e-9);
  EXPECT_NEAR(away->m_players[1]->m_formationPosition.x, 0.2 * W, 1e-9);

  // Without force only the players the state leaves free move.
  const CPlayer* bound = away->m_players[3];
  m_match.m_playerFree = [bound](const CPlayer& p) { return &p != bound; };
  const Vector3 before = bound->m_formationPosition;
  away->SetPhase(3, false, false);
  EXPECT_EQ(bound->m_formationPosition, before);
  EXPECT_NEAR(away->m_players[4]->m_formationPosition.y, (1 - 0.25) * L, 1e-9);
  EXPECT_EQ(away->m_phase, 3);

  // A list shorter than the team moves only as many players as it has.
  const Vector3 last = home->m_players[10]->m_formationPosition;
  const Vector3 shortList[2] = {{0, 0.5, 0}, {0.1, 0.5, 0}};
  home->ApplyPositions(shortList, true);
  EXPECT_EQ(home->m_phase, -1);
  EXPECT_NEAR(home->m_players[1]->m_formationPosition.x, 0.1 * W, 1e-9);
  EXPECT_EQ(home->m_players[10]->m_formationPosition, last);
}

TEST_F(TeamTest, LateralShiftBendsTowardsTheTouchlineAndClearsAcrossTheMiddle) {
  m_match.m_playerFree = [](const CPlayer&) { return true; };
  auto team = MakeTeam(0);
  team->SelectFormation();  // 4-4-2
  team->SetPhase(1, true, false);
  team->Command(3);  // shift +1
  ASSERT_EQ(team->m_lateralShift, 1);
  // Player 1 of phase 1 at (-0.26, 0.1): d = 10 < L/2, f = 0.9 - 0.2 * 10 / 50.
  {
    const double x = -0.26 * W, f = 0.9 - 0.2 * 10.0 / 50.0;
    EXPECT_NEAR(team->m_players[1]->m_formationPosition.x, W / 2 + (x - W / 2) * f, 1e-9);
  }
  team->SetPhase(2, true, false);  // from 1 to 2: straightened
  EXPECT_EQ(team->m_lateralShift, 0);
  EXPECT_NEAR(team->m_players[1]->m_formationPosition.x, -0.3 * W, 1e-9);

  team->Command(2);  // shift -1 in phase 2
  team->SetPhase(3, true, false);  // 2 to 3 keeps it
  EXPECT_EQ(team->m_lateralShift, -1);
  // Player 9 of phase 3 at (-0.15, 0.9): d = 90, f = 1 - 0.3 * 90 / 100.
  {
    const double x = -0.15 * W, f = 1.0 - 0.3 * 0.9;
    EXPECT_NEAR(team->m_players[9]->m_formationPosition.x, -W / 2 + (x + W / 2) * f, 1e-9);
  }
  // Phase 0, far half: f = 0.7 + 0.2 * (d - L/2) / (L/2); nobody of 4-4-2 stands there in
  // phase 0, so check a team defending the far goal line in phase 1 (d measured from y = L).
  auto away = MakeTeam(1);
  away->SelectFormation();
  away->SetPhase(1, true, false);
  away->Command(2);  // towards the left touchline
  {
    // Forward 9 of phase 1 at (-0.15, 0.4), mirrored to (0.15 W, 60): d = 40.
    const double x = 0.15 * W, f = 0.9 - 0.2 * 40.0 / 50.0;
    EXPECT_NEAR(away->m_players[9]->m_formationPosition.x, -W / 2 + (x + W / 2) * f, 1e-9);
  }
}

// A player the state binds (a restart's taker) keeps his home through a
// command: neither the re-applied list nor the bend moves him.
TEST_F(TeamTest, LateralShiftSparesBoundPlayers) {
  auto team = MakeTeam(0);
  team->SelectFormation();
  team->SetPhase(2, true, false);
  const CPlayer* bound = team->m_players[7];
  m_match.m_playerFree = [bound](const CPlayer& p) { return &p != bound; };
  const Vector3 before = bound->m_formationPosition;
  const Vector3 free = team->m_players[8]->m_formationPosition;
  team->Command(2);
  EXPECT_EQ(bound->m_formationPosition, before);
  EXPECT_LT(team->m_players[8]->m_formationPosition.x, free.x);
}

// No built-in list puts anybody beyond the halfway line in phases 0 and 1, so
// the far branch of the bend is seen with a formation of our own.
TEST_F(TeamTest, LateralShiftInTheDefendingPhasesBeyondTheHalfwayLine) {
  m_match.m_playerFree = [](const CPlayer&) { return true; };
  auto team = MakeTeam(0);
  Formation custom = BuiltInFormations()[1];
  custom.m_positions[0][10] = Vector3(0.1, 0.8, 0);  // d = 80
  team->SetFormation(custom);
  team->SetPhase(0, true, false);
  team->Command(3);
  const double x = 0.1 * W, f = 0.7 + 0.2 * (80.0 - 50.0) / 50.0;
  EXPECT_NEAR(team->m_players[10]->m_formationPosition.x, W / 2 + (x - W / 2) * f, 1e-9);
}

TEST_F(TeamTest, DepthAnnouncementsFollowTheScreen) {
  struct Case {
    int index, phase, message;
  };
  // Defending y = 0: {4, 3, 1, 2} by phase; defending y = L: by 3 - phase.
  const Case cases[] = {{0, 0, 4}, {0, 1, 3}, {0, 2, 1}, {0, 3, 2},
                        {1, 0, 2}, {1, 1, 1}, {1, 2, 3}, {1, 3, 4}};
  for (const Case& c : cases) {
    m_match.m_humanTeam = c.index;
    m_match.m_shown.clear();
    auto team = MakeTeam(c.index);
    team->SetPhase(c.phase, true, true);
    EXPECT_EQ(m_match.m_shown, (std::vector<std::pair<int, int>>{{c.message, 2000}}))
        << c.index << " " << c.phase;
  }
}

TEST_F(TeamTest, AnnouncementsGoToTheScreenOrTheClient) {
  struct Case {
    int networkMode, humanTeam, teamIndex;
    bool shown, sent;
  };
  const Case cases[] = {
      {kNetworkLocal, 0, 0, true, false},   // the local human's team
      {kNetworkLocal, 0, 1, false, false},  // the computer's team
      {kNetworkLocal, -1, 0, false, false}, // computer against computer
      {kNetworkServer, 0, 0, true, false},  // the server's own team
      {kNetworkServer, 0, 1, false, true},  // the client's team
      {kNetworkClient, 1, 1, false, false}, // the client shows what the server sends
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.networkMode << " " << c.humanTeam << " " << c.teamIndex);
    m_match.m_networkMode = c.networkMode;
    m_match.m_humanTeam = c.humanTeam;
    m_match.m_shown.clear();
    m_match.m_sent.clear();
    auto team = MakeTeam(c.teamIndex);
    team->SetPhase(1, true, true);
    team->SetPhase(2, true, false);  // not announced
    EXPECT_EQ(m_match.m_shown.size(), c.shown ? 1u : 0u);
    EXPECT_EQ(m_match.m_sent.size(), c.sent ? 1u : 0u);
  }
}

TEST_F(TeamTest, CommandsMoveUpAndDownTheScreenAndShift) {
  m_match.m_humanTeam = 0;
  m_match.m_playerFree = [](const CPlayer&) { return true; };
  struct Case {
    int index, from, code, to;
  };
  const Case cases[] = {
      // Defending y = 0: up the screen attacks.
      {0, 1, 0, 2}, {0, 3, 0, 3}, {0, 3, 1, 2}, {0, 0, 1, 0},
      // Defending y = L: up the screen is back towards the own goal.
      {1, 3, 0, 2}, {1, 0, 0, 0}, {1, 1, 1, 2}, {1, 3, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.index << ": " << c.from << " code " << c.code);
    auto team = MakeTeam(c.index);
    team->SelectFormation();
    team->SetPhase(c.from, true, false);
    team->Command(c.code);
    EXPECT_EQ(team->m_phase, c.to);
  }

  auto team = MakeTeam(0);
  team->SelectFormation();
  m_match.m_shown.clear();
  team->Command(2);  // ignored: no phase set yet
  EXPECT_EQ(team->m_lateralShift, 0);
  EXPECT_TRUE(m_match.m_shown.empty());

  team->SetPhase(1, true, false);
  team->Command(2);
  team->Command(2);
  EXPECT_EQ(team->m_lateralShift, -1);
  team->Command(3);
  team->Command(3);
  team->Command(3);
  EXPECT_EQ(team->m_lateralShift, 1);
  team->Command(7);  // no such command
  EXPECT_EQ(m_match.m_shown, (std::vector<std::pair<int, int>>{
                                 {5, 2000}, {5, 2000}, {6, 2000}, {7, 2000}, {7, 2000}}));
  EXPECT_EQ(team->m_phase, 1);
}

TEST_F(TeamTest, DeletePlayerTakesHimOffForGood) {
  auto team = MakeTeam(0);
  CPlayer* gone = team->m_players[4];
  CPlayer* next = team->m_players[5];
  gone->m_frozen = false;
  team->DeletePlayer(4);
  EXPECT_EQ(team->PlayerCount(), 10);
  EXPECT_TRUE(gone->IsHidden());
  EXPECT_TRUE(gone->m_frozen);
  EXPECT_EQ(team->m_players[4], next);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(team->m_players[i]->m_indexInTeam, i);
  team->DeletePlayer(-1);
  team->DeletePlayer(10);
  EXPECT_EQ(team->PlayerCount(), 10);

  // He stays a sprite: handed over with the rest.
  CSprites sprites;
  ASSERT_TRUE(team->AddToSpriteList(sprites));
  EXPECT_EQ(sprites.Count(), 11);
  EXPECT_EQ(sprites[10], gone);
  team.reset();
  sprites.DeleteAll();
}

TEST_F(TeamTest, ReserveToPlayerSwapsPlacesAndLists) {
  auto team = MakeTeam(0, 14);
  CPlayer* in = team->m_reserves[1];
  CPlayer* out = team->m_players[6];
  in->SetQueuedAction(nullptr);
  in->m_phaseCounter = 3;
  team->ReserveToPlayer(1, 6);
  EXPECT_EQ(team->m_players[6], in);
  EXPECT_EQ(team->m_players.back(), out);
  EXPECT_EQ(team->PlayerCount(), 12);
  EXPECT_EQ(team->ReserveCount(), 2);
  EXPECT_EQ(in->m_formationPosition, out->m_formationPosition);
  EXPECT_FALSE(in->IsHidden());
  EXPECT_FALSE(in->m_frozen);
  EXPECT_EQ(in->m_phaseCounter, 0);
  EXPECT_EQ(in->m_action, nullptr);
  for (int i = 0; i < team->PlayerCount(); ++i) EXPECT_EQ(team->m_players[i]->m_indexInTeam, i);
  for (int i = 0; i < team->ReserveCount(); ++i) EXPECT_EQ(team->m_reserves[i]->m_indexInTeam, i);

  team->ReserveToPlayer(2, 0);   // no such reserve
  team->ReserveToPlayer(0, 12);  // no such player
  EXPECT_EQ(team->PlayerCount(), 12);
  EXPECT_EQ(team->ReserveCount(), 2);
}

TEST_F(TeamTest, NearestPlayerToSkipsTheKeeperAndPrefersTheEarlier) {
  auto team = MakeTeam(0);
  for (CPlayer* p : team->m_players) p->PlaceAt(Vector3(0, 90, 0));
  team->m_players[0]->PlaceAt(Vector3(0, 10, 0));
  team->m_players[7]->PlaceAt(Vector3(3, 10, 4));   // 5 m away in three dimensions
  team->m_players[8]->PlaceAt(Vector3(-4, 10, 3));  // as far: the earlier one wins
  EXPECT_EQ(team->NearestPlayerTo(Vector3(0, 10, 0)), team->m_players[7]);
  team->m_players[9]->PlaceAt(Vector3(4.9, 10, 0));
  EXPECT_EQ(team->NearestPlayerTo(Vector3(0, 10, 0)), team->m_players[9]);
  for (int i = 0; i < 10; ++i) team->DeletePlayer(1);
  EXPECT_EQ(team->NearestPlayerTo(Vector3()), nullptr);
}

TEST_F(TeamTest, NearestSelectablePlayerNeverGivesTheKeeperUnlessNobodyIsSelectable) {
  auto team = MakeTeam(0);
  for (CPlayer* p : team->m_players) p->PlaceAt(Vector3(0, 90, 0));
  team->m_players[0]->PlaceAt(Vector3(0, 10, 0));  // the keeper stands on the point
  team->m_players[6]->PlaceAt(Vector3(0, 12, 0));
  team->m_players[2]->PlaceAt(Vector3(0, 8, 0));  // as near: the earlier one wins
  EXPECT_EQ(team->NearestSelectablePlayer(Vector3(0, 10, 0)), team->m_players[0]);  // no control
  m_match.m_allowsControl = true;
  EXPECT_EQ(team->NearestSelectablePlayer(Vector3(0, 10, 0)), team->m_players[2]);
}

TEST_F(TeamTest, AllAtHomePositionsMeasuresInThreeDimensions) {
  auto team = MakeTeam(0);
  EXPECT_FALSE(team->AllAtHomePositions(1.0));
  SendHome(*team);
  EXPECT_TRUE(team->AllAtHomePositions(0.0));
  team->m_players[10]->MoveBy(Vector3(0, 0, 1.0));
  EXPECT_TRUE(team->AllAtHomePositions(1.0));
  EXPECT_FALSE(team->AllAtHomePositions(0.99));
}

TEST_F(TeamTest, ResetActionsAndChangeEnds) {
  auto team = MakeTeam(0);
  for (CPlayer* p : team->m_players) {
    p->m_phaseCounter = 2;
    p->m_mayDecide = true;
  }
  team->ResetActions();
  for (CPlayer* p : team->m_players) {
    EXPECT_EQ(p->m_phaseCounter, 0);
    EXPECT_FALSE(p->m_mayDecide);
  }
  team->ChangeEnds();
  EXPECT_EQ(team->m_goalLine, CTeam::kDefendsFarGoal);
  team->ChangeEnds();
  EXPECT_EQ(team->m_goalLine, CTeam::kDefendsNearGoal);
}

TEST_F(TeamTest, SpriteListTakesTheWholeTeamOrNothing) {
  CSprites sprites(20);
  auto team = MakeTeam(0, 14);
  EXPECT_TRUE(team->AddToSpriteList(sprites));
  EXPECT_EQ(sprites.Count(), 14);
  EXPECT_EQ(sprites[0], team->m_players[0]);
  EXPECT_EQ(sprites[13], team->m_reserves[2]);

  auto second = MakeTeam(1, 11);
  EXPECT_FALSE(second->AddToSpriteList(sprites));  // 6 places left
  EXPECT_EQ(sprites.Count(), 14);
  team.reset();  // the sprite list owns these players now
  sprites.DeleteAll();
}

TEST_F(TeamTest, KitClashPutsTeamOneInItsAwayKit) {
  auto home = MakeTeam(0);
  auto away = MakeTeam(1, 12);  // same red home shirts
  const int shirt = g_FigureParts[kPartShirt].first + 15;
  const int skin = g_FigureParts[kPartSkin].first + 15;
  const std::uint8_t homeShirt = home->m_players[1]->m_colourTable[shirt];
  const std::uint8_t skinBefore = away->m_players[1]->m_colourTable[skin];
  ASSERT_EQ(away->m_players[1]->m_colourTable[shirt], homeShirt);
  EXPECT_TRUE(ResolveKitClash(*home, *away, TestPalette()));
  const PaletteRange range = TestPalette();
  EXPECT_EQ(away->m_players[1]->m_colourTable[shirt],
            FindNearest(g_KitColours[sdbwriter::kBlue].light, range));
  EXPECT_EQ(away->m_reserves[0]->m_colourTable[shirt],
            FindNearest(g_KitColours[sdbwriter::kBlue].light, range));
  EXPECT_EQ(away->m_players[0]->m_colourTable[shirt],
            FindNearest(g_KitColours[sdbwriter::kYellow].light, range));
  EXPECT_EQ(away->m_players[1]->m_colourTable[skin], skinBefore);
  EXPECT_EQ(home->m_players[1]->m_colourTable[shirt], homeShirt);
}

}  // namespace
