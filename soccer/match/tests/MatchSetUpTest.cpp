// The match object set up from a database built in the test: the sprite list
// in its order, the referees, the claim rule, goals, lines, statistics, the
// clock and the state. No data set and no display: the figures have no
// pictures, which the match does not need.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "soccer/ai/Ball.h"
#include "soccer/ai/Player.h"
#include "soccer/ai/Referee.h"
#include "soccer/animation/Sprite.h"
#include "soccer/match/Match.h"
#include "soccer/match/RefereeTeam.h"
#include "soccer/match/Team.h"
#include "soccer/match/TeamDatabase.h"
#include "soccer/rules/State.h"
#include "tools/sdbwriter/SdbWriter.h"

namespace {

// Open play as far as the match object asks: the ball is in play.
class BallInPlayState : public CState {
 public:
  explicit BallInPlayState(bool* deleted = nullptr) : m_deleted(deleted) {}
  ~BallInPlayState() override {
    if (m_deleted != nullptr) *m_deleted = true;
  }
  CAction* GetAction(CPlayer*, std::int32_t&) override { return nullptr; }
  bool IsBallInPlay() override { return true; }
  bool IsPlayerFree(CPlayer*) override { return true; }

 private:
  bool* m_deleted;
};

class MessageHost : public CMatchHost {
 public:
  void ShowMessage(int number, int ms) override { m_messages.emplace_back(number, ms); }
  std::vector<std::pair<int, int>> m_messages;
};

class MatchSetUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterRefereeTeamResource();
    m_dir = std::filesystem::temp_directory_path() /
            ("korvalen-match-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
             std::to_string(std::random_device()()));
    std::filesystem::create_directories(m_dir);
    m_settings.matchMinutes = 6;
    WriteDatabase({sdbwriter::SampleTeam("NHF", "Nordhafen", 14), sdbwriter::SampleTeam("OST", "Ostwald", 11)});
  }

  void TearDown() override {
    m_match.reset();
    std::filesystem::remove_all(m_dir);
  }

  void WriteDatabase(const std::vector<sdbwriter::Team>& teams) {
    m_settings.databasePath = (m_dir / "SOCCER.SDB").string();
    sdbwriter::Writer writer;
    for (const sdbwriter::Team& t : teams) writer.AddTeam(t);
    ASSERT_TRUE(writer.Write(m_settings.databasePath));
    std::vector<TeamCatalogueEntry> catalogue;
    if (ScanTeamCatalogue(m_settings.databasePath, catalogue)) {
      m_settings.homeTeam = catalogue[0].m_offset;
      m_settings.awayTeam = catalogue[1].m_offset;
    }
  }

  CMatch& SetUpMatch() {
    m_host.m_messages.clear();
    m_match = std::make_unique<CMatch>(&m_host);
    EXPECT_TRUE(m_match->Start(m_settings));
    return *m_match;
  }

  CPlayer& Player(int team, int index) { return *m_match->m_teams[team]->m_players[index]; }

  std::filesystem::path m_dir;
  MatchSettings m_settings;
  MessageHost m_host;
  std::unique_ptr<CMatch> m_match;
};

TEST_F(MatchSetUpTest, SetUpPlacesEverythingInTheSpriteListOrder) {
  CMatch& m = SetUpMatch();
  // Four corner flags, three goal pictures, the ball, the referee, then the
  // players of team 0 (11 on the pitch, 3 reserves) and team 1 (11).
  ASSERT_EQ(m.Sprites().Count(), 4 + 3 + 1 + 1 + 14 + 11);
  EXPECT_EQ(dynamic_cast<CGate*>(m.Sprites()[4]) != nullptr, true);
  EXPECT_EQ(m.Sprites()[7], m.m_ball);
  EXPECT_EQ(m.Sprites()[8], m.m_referee);
  EXPECT_EQ(m.Sprites()[9], m.m_teams[0]->m_players[0]);

  EXPECT_EQ(m.m_ball->m_position, Vector3(0.0, 50.0, 0.0));
  EXPECT_EQ(m.m_referee->m_position, Vector3(-20.0, 50.0, 0.0));
  EXPECT_EQ(m.m_referee->m_formationPosition, Vector3(0.0, 50.0, 0.0));
  EXPECT_FALSE(m.m_referee->IsHidden());
  EXPECT_EQ(m.m_teams[0]->m_goalLine, CTeam::kDefendsNearGoal);
  EXPECT_EQ(m.m_teams[1]->m_goalLine, CTeam::kDefendsFarGoal);
  EXPECT_EQ(m.TeamText(0, 0), "NHF");
  EXPECT_EQ(m.TeamText(1, 1), "Ostwald");
  EXPECT_EQ(m.TeamText(3, 1), "");
  // The teams wait beside the pitch, beyond the right-hand touchline.
  for (int t = 0; t < 2; ++t) {
    for (CPlayer* p : m.m_teams[t]->m_players) EXPECT_GT(p->m_position.x, 32.0);
  }
  EXPECT_EQ(m.m_realMatchSeconds, 360.0);
  EXPECT_EQ(m.m_humanTeam, 0);
  // Message 8 stays until another replaces it.
  EXPECT_EQ(m_host.m_messages, (std::vector<std::pair<int, int>>{{8, 0}}));
  EXPECT_EQ(m.m_teamChunks[0].size(), 72u + 52u * 14u);

  m.ReleaseObjects();
  EXPECT_EQ(m.Sprites().Count(), 0);
  m.FreeMatch();
  EXPECT_EQ(m.m_teams[0], nullptr);
  EXPECT_EQ(m.m_stadium, nullptr);
}

TEST_F(MatchSetUpTest, RefereeFromTheDatabaseElseBuiltIn) {
  {
    CMatch& m = SetUpMatch();
    EXPECT_EQ(m.m_referee->Name(), "Referee");  // the program's own referees
    m.ReleaseObjects();
    m.FreeMatch();
    m_match.reset();
  }
  sdbwriter::Team referees = sdbwriter::SampleTeam("REF", "Schiedsrichter", 1);
  referees.players[0].name = "Pfeifer";
  WriteDatabase({sdbwriter::SampleTeam("NHF", "Nordhafen", 11), referees, sdbwriter::SampleTeam("OST", "Ostwald", 11)});
  CMatch& m = SetUpMatch();
  EXPECT_EQ(m.m_referee->Name(), "Pfeifer");
}

TEST_F(MatchSetUpTest, ComputerOnlyMatchHasNoHumanTeam) {
  m_settings.autoPlay = true;
  m_settings.matchMinutes = 90;
  CMatch& m = SetUpMatch();
  EXPECT_EQ(m.m_humanTeam, -1);
  EXPECT_EQ(m.m_realMatchSeconds, 5400.0);
  EXPECT_EQ(m.HumanSelectedPlayer(), nullptr);
}

TEST_F(MatchSetUpTest, ATeamThatDoesNotParseFailsTheSetUpAndIsCleanedAway) {
  m_settings.awayTeam = 5;  // inside the file header: no team chunk there
  m_match = std::make_unique<CMatch>(&m_host);
  m_match->ResetMatch(m_settings);
  EXPECT_FALSE(m_match->InitSprites(MatchLook{}));
  m_match->ReleaseObjects();
  EXPECT_EQ(m_match->Sprites().Count(), 0);
  m_match->FreeMatch();
}

TEST_F(MatchSetUpTest, ClaimRuleWithinOneFrame) {
  CMatch& m = SetUpMatch();
  const Vector3 ball = m.m_ball->m_position;
  CPlayer& a = Player(0, 3);
  CPlayer& b = Player(1, 3);
  CPlayer& c = Player(0, 4);
  CPlayer& d = Player(1, 4);
  a.m_position = ball + Vector3(1.0, 0.0, 0.0);
  b.m_position = ball + Vector3(0.0, 3.0, 0.0);
  c.m_position = ball + Vector3(0.0, -0.5, 0.0);
  d.m_position = ball + Vector3(8.0, 0.0, 0.0);

  m.SetBallOwner(&a, false);
  EXPECT_EQ(m.m_ballOwner, &a);
  EXPECT_TRUE(m.m_ball->IsHeld());
  EXPECT_EQ(m.m_selectedPlayer[0], &a);  // a player of the human team gains the ball
  m.SetBallOwner(&b, false);
  EXPECT_EQ(m.m_ballOwner, &a);  // 3 m after 1 m: refused
  m.SetBallOwner(&c, false);
  EXPECT_EQ(m.m_ballOwner, &c);  // nearer
  m.SetBallOwner(&d, false);
  EXPECT_EQ(m.m_ballOwner, &d);  // a hand-over from far away
  EXPECT_EQ(m.m_lastToucher, &d);
  EXPECT_EQ(m.m_selectedPlayer[1], nullptr);  // team 1 is the computer's

  m.SetBallOwner(nullptr, false);
  EXPECT_EQ(m.m_ballOwner, nullptr);
  EXPECT_FALSE(m.m_ball->IsHeld());
  EXPECT_EQ(m.m_lastToucher, &d);

  // A new frame forgets the claims of the last.
  m.SetBallOwner(&a, false);
  m.SetBallOwner(&b, false);
  EXPECT_EQ(m.m_ballOwner, &a);
  m.UpdateMatch(16);
  m.SetBallOwner(&b, false);
  EXPECT_EQ(m.m_ballOwner, &b);
}

TEST_F(MatchSetUpTest, GainingTheBallMovesTheTeams) {
  CMatch& m = SetUpMatch();
  m.m_teams[0]->SetPhase(1, true, false);
  m.m_teams[1]->SetPhase(3, true, false);
  m.SetBallOwner(&Player(0, 5), true);
  EXPECT_EQ(m.m_teams[0]->m_phase, 2);
  EXPECT_EQ(m.m_teams[1]->m_phase, 1);
}

TEST_F(MatchSetUpTest, GoalsAndScorers) {
  CMatch& m = SetUpMatch();
  m.m_lastToucher = &Player(1, 9);
  m.m_matchClock.m_value = 40.0;
  m.SetBallOwner(m.m_lastToucher, false);
  // Over team 0's goal line: team 1 scores.
  m.OnGoal(CTeam::kDefendsNearGoal);
  EXPECT_EQ(m.GetGoals(1), 1);
  EXPECT_EQ(m.GetGoals(0), 0);
  ASSERT_EQ(m.m_scorers[1].size(), 1u);
  EXPECT_EQ(m.m_scorers[1][0].m_second, 660);
  EXPECT_EQ(m.ScorerTexts(1)[0], m.m_lastToucher->Name() + " (11)");
  EXPECT_EQ(m.m_ballOwner, nullptr);

  // First-half stoppage time is listed as minute 45.
  m.m_matchClock.m_value = 200.0;
  m.m_lastToucher = &Player(0, 10);
  m.OnGoal(CTeam::kDefendsFarGoal);
  EXPECT_EQ(m.GetGoals(0), 1);
  EXPECT_EQ(m.m_scorers[0][0].m_second, 2700);
  EXPECT_EQ(m.ScorerTexts(0)[0], m.m_lastToucher->Name() + " (45)");
}

TEST_F(MatchSetUpTest, BallOverAGoalLineCountsCornersForTheAttackers) {
  CMatch& m = SetUpMatch();
  // Last touched by a team-0 defender over the near goal line: team 1's corner.
  m.m_lastToucher = &Player(0, 2);
  m.OnBallOverGoalLine(CTeam::kDefendsNearGoal, Vector3(10.0, -0.3, 0.0));
  EXPECT_EQ(m.m_corners[1], 1);
  EXPECT_EQ(m.m_corners[0], 0);
  // Last touched by the attackers: a goal kick, no corner.
  m.m_lastToucher = &Player(1, 9);
  m.OnBallOverGoalLine(CTeam::kDefendsNearGoal, Vector3(-10.0, -0.3, 0.0));
  EXPECT_EQ(m.m_corners[1], 1);
}

TEST_F(MatchSetUpTest, StatisticsLinesAreRebuiltEveryThreeSeconds) {
  CMatch& m = SetUpMatch();
  m.UpdateMatch(10);
  EXPECT_EQ(m.Statistics()[0], "Nordhafen - Ostwald");
  m.m_goals[0] = 2;
  m.m_possessionSeconds[0] = 3.0;
  m.m_possessionSeconds[1] = 1.0;
  m.UpdateMatch(1000);
  EXPECT_EQ(m.Statistics()[1], "0 : 0");  // not yet
  m.UpdateMatch(2000);  // 3.0 s down to exactly 0: not yet expired
  EXPECT_EQ(m.Statistics()[1], "0 : 0");
  m.UpdateMatch(1);
  EXPECT_EQ(m.Statistics()[1], "2 : 0");
  EXPECT_EQ(m.Statistics()[2], "75% : 25%");
}

TEST_F(MatchSetUpTest, ShownClockAndClockFlags) {
  CMatch& m = SetUpMatch();
  std::uint8_t flags = 0xFF;
  m.GetClockFlags(&flags);
  EXPECT_EQ(flags, 0xF8);
  m.m_matchClock.Start();
  for (int i = 0; i < 180; ++i) m.UpdateMatch(1000);
  EXPECT_EQ(m.GameTimeMs(), 2700000);  // 45:00 after half of a six-minute match
  // A running clock only adds its bit: the state's bits below it in the
  // soccer update's flag word stay.
  for (const auto& [before, after] : {std::pair<std::uint8_t, std::uint8_t>{0x01, 0x05}, {0x03, 0x07}, {0xF0, 0xF4}}) {
    flags = before;
    m.GetClockFlags(&flags);
    EXPECT_EQ(flags, after) << int(before);
  }
}

TEST_F(MatchSetUpTest, SetStateReplacesTheStateAndRestartsTheScripts) {
  CMatch& m = SetUpMatch();
  bool firstDeleted = false;
  m.SetState(std::make_unique<BallInPlayState>(&firstDeleted), true);
  Player(0, 4).m_phaseCounter = 3;
  bool secondDeleted = false;
  m.SetState(std::make_unique<BallInPlayState>(&secondDeleted), true);
  EXPECT_EQ(Player(0, 4).m_phaseCounter, 0);
  // The replaced state goes once the frame's state update is over (a state
  // may replace itself from its own Update); the new one stays.
  m.UpdateMatch(10);
  EXPECT_TRUE(firstDeleted);
  EXPECT_FALSE(secondDeleted);
  // Without deleteOld the caller gets the old state back.
  std::unique_ptr<CState> kept = m.SetState(std::make_unique<BallInPlayState>(), false);
  ASSERT_NE(kept, nullptr);
  kept.reset();
  EXPECT_TRUE(secondDeleted);
}

TEST_F(MatchSetUpTest, BallInPlayCountsThirdsPossessionAndMovesTheTeams) {
  CMatch& m = SetUpMatch();
  m.SetState(std::make_unique<BallInPlayState>(), true);
  m.m_teams[0]->SetPhase(2, true, false);
  m.m_teams[1]->SetPhase(1, true, false);
  // Team 1 holds the ball in team 0's third (near y = 0).
  CPlayer& holder = Player(1, 9);
  m.m_ball->m_position = Vector3(0.0, 10.0, 0.0);
  holder.m_position = m.m_ball->m_position;
  m.SetBallOwner(&holder, false);
  m.Random().Seed(7);
  for (int i = 0; i < 2000; ++i) m.UpdateMatch(10);
  EXPECT_NEAR(m.m_ballInThirdSeconds[2], 20.0, 1e-6);  // the third nearest y = 0
  EXPECT_EQ(m.m_ballInThirdSeconds[0], 0.0);
  EXPECT_NEAR(m.m_possessionSeconds[1], 20.0, 1e-6);
  EXPECT_EQ(m.m_possessionSeconds[0], 0.0);
  // One chance in a hundred a frame: over 2000 frames the defenders have
  // dropped deep and the attackers have gone forward.
  EXPECT_EQ(m.m_teams[0]->m_phase, 0);
  EXPECT_EQ(m.m_teams[1]->m_phase, 3);

  // In the middle third nobody moves and the middle counts.
  m.m_teams[0]->SetPhase(2, true, false);
  m.m_ball->m_position = Vector3(0.0, 50.0, 0.0);
  holder.m_position = m.m_ball->m_position;
  for (int i = 0; i < 500; ++i) m.UpdateMatch(10);
  EXPECT_EQ(m.m_teams[0]->m_phase, 2);
  EXPECT_NEAR(m.m_ballInThirdSeconds[1], 5.0, 1e-6);
}

// Continuing after half time sets the clock to half of the match; the
// thirds start again, except on a network client, whose statistics are the
// server's.
TEST_F(MatchSetUpTest, ContinuingAfterHalfTime) {
  for (const int mode : {int(kNetworkLocal), int(kNetworkClient)}) {
    CMatch& m = SetUpMatch();
    m.m_networkMode = mode;
    m.m_matchClock.m_value = 170.0;
    m.m_ballInThirdSeconds[0] = 12.0;
    m.OnDialogResult(1);
    EXPECT_EQ(m.m_matchClock.m_value, 180.0) << mode;
    EXPECT_EQ(m.m_ballInThirdSeconds[0], mode == kNetworkClient ? 12.0 : 0.0) << mode;
    // Nothing else answers to the match: leaving is the program's business.
    m.OnDialogResult(3);
    EXPECT_EQ(m.m_teams[0] != nullptr, true);
  }
}

}  // namespace
