// The match object in-process: set-up from a database built in the test, the
// claim rule, goals, lines, statistics and pausing. No display is set up; the
// frame's drawing then does nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "soccer/ai/Ball.h"
#include "soccer/ai/Player.h"
#include "soccer/ai/Referee.h"
#include "soccer/animation/Sprite.h"
#include "soccer/app/FrontEndSettings.h"
#include "soccer/match/RefereeTeam.h"
#include "soccer/match/Soccer.h"
#include "soccer/match/Team.h"
#include "soccer/match/TeamDatabase.h"
#include "soccer/rules/State.h"
#include "platform/base/Rand.h"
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

class SoccerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterRefereeTeamResource();
    m_dir = std::filesystem::temp_directory_path() /
            ("korvalen-soccer-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
             std::to_string(std::random_device()()));
    std::filesystem::create_directories(m_dir);
    g_FrontEndSettings = FrontEndSettings{};
    g_FrontEndSettings.m_matchMinutes = 6;
    WriteDatabase({sdbwriter::SampleTeam("NHF", "Nordhafen", 14), sdbwriter::SampleTeam("OST", "Ostwald", 11)});
  }

  void TearDown() override {
    if (m_match) m_match->ReleaseObjects();
    m_match.reset();
    std::filesystem::remove_all(m_dir);
  }

  void WriteDatabase(const std::vector<sdbwriter::Team>& teams) {
    g_DatabasePath = (m_dir / "SOCCER.SDB").string();
    sdbwriter::Writer writer;
    for (const sdbwriter::Team& t : teams) writer.AddTeam(t);
    ASSERT_TRUE(writer.Write(g_DatabasePath));
    std::vector<TeamCatalogueEntry> catalogue;
    if (ScanTeamCatalogue(g_DatabasePath, catalogue)) {
      g_FrontEndSettings.m_homeTeam = catalogue[0].m_offset;
      g_FrontEndSettings.m_awayTeam = catalogue[1].m_offset;
    }
  }

  CSoccer& SetUpMatch() {
    m_match = std::make_unique<CSoccer>();
    m_match->ResetMatch();
    EXPECT_TRUE(m_match->InitSprites(nullptr));
    return *m_match;
  }

  CPlayer& Player(int team, int index) { return *m_match->m_match->m_teams[team]->m_players[index]; }

  std::filesystem::path m_dir;
  std::unique_ptr<CSoccer> m_match;
};

TEST_F(SoccerTest, SetUpPlacesEverythingInTheSpriteListOrder) {
  CSoccer& m = SetUpMatch();
  // Four corner flags, three goal pictures, the ball, the referee, then the
  // players of team 0 (11 on the pitch, 3 reserves) and team 1 (11).
  ASSERT_EQ(m.m_match->Sprites().Count(), 4 + 3 + 1 + 1 + 14 + 11);
  EXPECT_EQ(dynamic_cast<CGate*>(m.m_match->Sprites()[4]) != nullptr, true);
  EXPECT_EQ(m.m_match->Sprites()[7], m.m_match->m_ball);
  EXPECT_EQ(m.m_match->Sprites()[8], m.m_match->m_referee);
  EXPECT_EQ(m.m_match->Sprites()[9], m.m_match->m_teams[0]->m_players[0]);

  EXPECT_EQ(m.m_match->m_ball->m_position, Vector3(0.0, 50.0, 0.0));
  EXPECT_EQ(m.m_match->m_referee->m_position, Vector3(-20.0, 50.0, 0.0));
  EXPECT_EQ(m.m_match->m_referee->m_formationPosition, Vector3(0.0, 50.0, 0.0));
  EXPECT_FALSE(m.m_match->m_referee->IsHidden());
  EXPECT_EQ(m.m_match->m_teams[0]->m_goalLine, CTeam::kDefendsNearGoal);
  EXPECT_EQ(m.m_match->m_teams[1]->m_goalLine, CTeam::kDefendsFarGoal);
  EXPECT_EQ(m.TeamText(0, 0), "NHF");
  EXPECT_EQ(m.TeamText(1, 1), "Ostwald");
  EXPECT_EQ(m.TeamText(3, 1), "");
  // The teams wait beside the pitch, beyond the right-hand touchline.
  for (int t = 0; t < 2; ++t) {
    for (CPlayer* p : m.m_match->m_teams[t]->m_players) EXPECT_GT(p->m_position.x, 32.0);
  }
  EXPECT_EQ(m.m_match->m_realMatchSeconds, 360.0);
  EXPECT_EQ(m.m_match->m_humanTeam, 0);
  // Message 8 stays until another replaces it.
  EXPECT_EQ(m.m_messageNumber, 8);
  EXPECT_EQ(m.m_messageTime, 0);
  EXPECT_EQ(m.m_match->m_teamChunks[0].size(), 72u + 52u * 14u);

  m.ReleaseObjects();
  EXPECT_EQ(m.m_match->Sprites().Count(), 0);
  m.FreeMatch();
  EXPECT_EQ(m.m_match, nullptr);
}

TEST_F(SoccerTest, RefereeFromTheDatabaseElseBuiltIn) {
  {
    CSoccer& m = SetUpMatch();
    EXPECT_EQ(m.m_match->m_referee->Name(), "Referee");  // the program's own referees
    m.ReleaseObjects();
    m.FreeMatch();
    m_match.reset();
  }
  sdbwriter::Team referees = sdbwriter::SampleTeam("REF", "Schiedsrichter", 1);
  referees.players[0].name = "Pfeifer";
  WriteDatabase({sdbwriter::SampleTeam("NHF", "Nordhafen", 11), referees, sdbwriter::SampleTeam("OST", "Ostwald", 11)});
  CSoccer& m = SetUpMatch();
  EXPECT_EQ(m.m_match->m_referee->Name(), "Pfeifer");
}

TEST_F(SoccerTest, ComputerOnlyMatchHasNoHumanTeam) {
  g_FrontEndSettings.m_autoPlay = true;
  g_FrontEndSettings.m_matchMinutes = 90;
  CSoccer& m = SetUpMatch();
  EXPECT_EQ(m.m_match->m_humanTeam, -1);
  EXPECT_EQ(m.m_match->m_realMatchSeconds, 5400.0);
  EXPECT_EQ(m.HumanSelectedPlayer(), nullptr);
}

TEST_F(SoccerTest, ATeamThatDoesNotParseFailsTheSetUpAndIsCleanedAway) {
  g_FrontEndSettings.m_awayTeam = 5;  // inside the file header: no team chunk there
  m_match = std::make_unique<CSoccer>();
  m_match->ResetMatch();
  EXPECT_FALSE(m_match->InitSprites(nullptr));
  m_match->ReleaseObjects();
  EXPECT_EQ(m_match->m_match->Sprites().Count(), 0);
  m_match->FreeMatch();
}

TEST_F(SoccerTest, ClaimRuleWithinOneFrame) {
  CSoccer& m = SetUpMatch();
  const Vector3 ball = m.m_match->m_ball->m_position;
  CPlayer& a = Player(0, 3);
  CPlayer& b = Player(1, 3);
  CPlayer& c = Player(0, 4);
  CPlayer& d = Player(1, 4);
  a.m_position = ball + Vector3(1.0, 0.0, 0.0);
  b.m_position = ball + Vector3(0.0, 3.0, 0.0);
  c.m_position = ball + Vector3(0.0, -0.5, 0.0);
  d.m_position = ball + Vector3(8.0, 0.0, 0.0);

  m.SetBallOwner(&a, false);
  EXPECT_EQ(m.m_match->m_ballOwner, &a);
  EXPECT_TRUE(m.m_match->m_ball->IsHeld());
  EXPECT_EQ(m.m_match->m_selectedPlayer[0], &a);  // a player of the human team gains the ball
  m.SetBallOwner(&b, false);
  EXPECT_EQ(m.m_match->m_ballOwner, &a);  // 3 m after 1 m: refused
  m.SetBallOwner(&c, false);
  EXPECT_EQ(m.m_match->m_ballOwner, &c);  // nearer
  m.SetBallOwner(&d, false);
  EXPECT_EQ(m.m_match->m_ballOwner, &d);  // a hand-over from far away
  EXPECT_EQ(m.m_match->m_lastToucher, &d);
  EXPECT_EQ(m.m_match->m_selectedPlayer[1], nullptr);  // team 1 is the computer's

  m.SetBallOwner(nullptr, false);
  EXPECT_EQ(m.m_match->m_ballOwner, nullptr);
  EXPECT_FALSE(m.m_match->m_ball->IsHeld());
  EXPECT_EQ(m.m_match->m_lastToucher, &d);

  // A new frame forgets the claims of the last.
  m.SetBallOwner(&a, false);
  m.SetBallOwner(&b, false);
  EXPECT_EQ(m.m_match->m_ballOwner, &a);
  m.UpdateMatch(16);
  m.SetBallOwner(&b, false);
  EXPECT_EQ(m.m_match->m_ballOwner, &b);
}

TEST_F(SoccerTest, GainingTheBallMovesTheTeams) {
  CSoccer& m = SetUpMatch();
  m.m_match->m_teams[0]->SetPhase(1, true, false);
  m.m_match->m_teams[1]->SetPhase(3, true, false);
  m.SetBallOwner(&Player(0, 5), true);
  EXPECT_EQ(m.m_match->m_teams[0]->m_phase, 2);
  EXPECT_EQ(m.m_match->m_teams[1]->m_phase, 1);
}

TEST_F(SoccerTest, GoalsAndScorers) {
  CSoccer& m = SetUpMatch();
  m.m_match->m_lastToucher = &Player(1, 9);
  m.m_match->m_matchClock.m_value = 40.0;
  m.SetBallOwner(m.m_match->m_lastToucher, false);
  // Over team 0's goal line: team 1 scores.
  m.OnGoal(CTeam::kDefendsNearGoal);
  EXPECT_EQ(m.GetGoals(1), 1);
  EXPECT_EQ(m.GetGoals(0), 0);
  ASSERT_EQ(m.m_match->m_scorers[1].size(), 1u);
  EXPECT_EQ(m.m_match->m_scorers[1][0].m_second, 660);
  EXPECT_EQ(m.m_match->ScorerTexts(1)[0], m.m_match->m_lastToucher->Name() + " (11)");
  EXPECT_EQ(m.m_match->m_ballOwner, nullptr);

  // First-half stoppage time is listed as minute 45.
  m.m_match->m_matchClock.m_value = 200.0;
  m.m_match->m_lastToucher = &Player(0, 10);
  m.OnGoal(CTeam::kDefendsFarGoal);
  EXPECT_EQ(m.GetGoals(0), 1);
  EXPECT_EQ(m.m_match->m_scorers[0][0].m_second, 2700);
  EXPECT_EQ(m.m_match->ScorerTexts(0)[0], m.m_match->m_lastToucher->Name() + " (45)");
}

TEST_F(SoccerTest, BallOverAGoalLineCountsCornersForTheAttackers) {
  CSoccer& m = SetUpMatch();
  // Last touched by a team-0 defender over the near goal line: team 1's corner.
  m.m_match->m_lastToucher = &Player(0, 2);
  m.OnBallOverGoalLine(CTeam::kDefendsNearGoal, Vector3(10.0, -0.3, 0.0));
  EXPECT_EQ(m.m_match->m_corners[1], 1);
  EXPECT_EQ(m.m_match->m_corners[0], 0);
  // Last touched by the attackers: a goal kick, no corner.
  m.m_match->m_lastToucher = &Player(1, 9);
  m.OnBallOverGoalLine(CTeam::kDefendsNearGoal, Vector3(-10.0, -0.3, 0.0));
  EXPECT_EQ(m.m_match->m_corners[1], 1);
}

TEST_F(SoccerTest, StatisticsLinesAreRebuiltEveryThreeSeconds) {
  CSoccer& m = SetUpMatch();
  m.UpdateMatch(10);
  EXPECT_EQ(m.m_match->Statistics()[0], "Nordhafen - Ostwald");
  m.m_match->m_goals[0] = 2;
  m.m_match->m_possessionSeconds[0] = 3.0;
  m.m_match->m_possessionSeconds[1] = 1.0;
  m.UpdateMatch(1000);
  EXPECT_EQ(m.m_match->Statistics()[1], "0 : 0");  // not yet
  m.UpdateMatch(2000);  // 3.0 s down to exactly 0: not yet expired
  EXPECT_EQ(m.m_match->Statistics()[1], "0 : 0");
  m.UpdateMatch(1);
  EXPECT_EQ(m.m_match->Statistics()[1], "2 : 0");
  EXPECT_EQ(m.m_match->Statistics()[2], "75% : 25%");
}

TEST_F(SoccerTest, ShownClockAndClockFlags) {
  CSoccer& m = SetUpMatch();
  std::uint8_t flags = 0xFF;
  m.GetClockFlags(&flags);
  EXPECT_EQ(flags, 0xF8);
  m.m_match->m_matchClock.Start();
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

TEST_F(SoccerTest, PausingStopsClockTimersAndAnimations) {
  CSoccer& m = SetUpMatch();
  m.m_displayMode = kDisplayMatch;
  m.m_match->m_matchClock.Start();
  m.ShowMessage(5, 2000);
  m.OnIdle(1000, 500);
  EXPECT_DOUBLE_EQ(m.m_match->m_matchClock.m_value, 0.5);
  EXPECT_EQ(m.m_messageTime, 1500);

  m.Pause(kPauseKey);
  ASSERT_TRUE(m.m_paused);
  const Vector3 referee = m.m_match->m_referee->m_position;
  const std::int32_t refereeFrame = m.m_match->m_referee->m_cursor.m_frame;
  m.OnIdle(31000, 30000);
  EXPECT_DOUBLE_EQ(m.m_match->m_matchClock.m_value, 0.5);
  EXPECT_EQ(m.m_messageTime, 1500);
  EXPECT_EQ(m.m_runningTime, 500u);
  EXPECT_EQ(m.m_match->m_referee->m_position, referee);
  EXPECT_EQ(m.m_match->m_referee->m_cursor.m_frame, refereeFrame);

  m.Resume(kPauseKey);
  EXPECT_FALSE(m.m_paused);
  // The message with a limit goes once its time is used up.
  m.OnIdle(32600, 1600);
  EXPECT_EQ(m.m_messageNumber, 0);
}

TEST_F(SoccerTest, AComputerOnlyMatchIsNotPausedByADialog) {
  g_FrontEndSettings.m_autoPlay = true;
  CSoccer& m = SetUpMatch();
  m.Pause(kPauseDialog);
  EXPECT_FALSE(m.m_paused);
  m.Pause(kPauseKey);
  EXPECT_TRUE(m.m_paused);
}

TEST_F(SoccerTest, SecondHalfAndLeaving) {
  CSoccer& m = SetUpMatch();
  m.m_match->m_ballInThirdSeconds[1] = 12.0;
  m.EndHalf();
  EXPECT_EQ(m.m_match->m_half, 2);
  EXPECT_EQ(m.m_match->m_teams[0]->m_goalLine, CTeam::kDefendsFarGoal);
  m.OnDialogResult(1);
  EXPECT_EQ(m.m_match->m_matchClock.m_value, 180.0);
  EXPECT_EQ(m.m_match->m_ballInThirdSeconds[1], 0.0);
  m.OnDialogResult(3);
  EXPECT_EQ(m.m_returnCode, 0);
  EXPECT_EQ(m.m_match, nullptr);
}

TEST_F(SoccerTest, KeysAndMouseDriveTheViewUnlessPaused) {
  CSoccer& m = SetUpMatch();
  m.OnKeyDown(platform::VK_RIGHT);
  m.OnKeyDown(platform::VK_UP);
  EXPECT_EQ(m.m_scrollFlags, kScrollKeyRight | kScrollKeyUp);
  m.OnKeyUp(platform::VK_RIGHT);
  EXPECT_EQ(m.m_scrollFlags, kScrollKeyUp);
  m.OnKeyDown(platform::VK_TAB);
  EXPECT_FALSE(m.m_scoreboardShown);
  m.OnKeyDown(platform::VK_F9);
  EXPECT_TRUE(m.m_frameRateShown);

  // The mouse scrolls at the edges only while the game is active and set up.
  const platform::Point edge{0, 200};
  m.OnMouseMove(0, &edge);
  EXPECT_EQ(m.m_scrollFlags & kScrollMouseEdges, 0);
  EXPECT_EQ(m.m_cursorPosition, edge);
  m.m_active = m.m_created = true;
  m.OnMouseMove(0, &edge);
  EXPECT_EQ(m.m_scrollFlags & kScrollMouseEdges, kScrollMouseLeft);

  // Pause clears the scrolling; arrows are ignored until the game resumes.
  m.OnKeyDown(platform::VK_PAUSE);
  EXPECT_TRUE(m.m_paused);
  EXPECT_EQ(m.m_scrollFlags, 0);
  m.OnKeyDown(platform::VK_LEFT);
  EXPECT_EQ(m.m_scrollFlags, 0);
  m.OnKeyDown(platform::VK_PAUSE);
  EXPECT_FALSE(m.m_paused);

  // Space centres the view on the ball at the centre spot.
  m.m_cameraX = m.m_cameraY = 0.0;
  m.OnKeyDown(platform::VK_SPACE);
  EXPECT_EQ(m.ViewCentre(), PitchToPicture(m.m_match->m_ball->m_position));

  // Dragging with the middle button moves the view against the mouse.
  const platform::Point start{300, 300}, moved{280, 310};
  const double x = m.m_cameraX, y = m.m_cameraY;
  m.OnMButtonDown(0, &start);
  m.OnMouseMove(0, &moved);
  EXPECT_EQ(m.m_cameraX, x + 20.0);
  EXPECT_EQ(m.m_cameraY, y - 10.0);
  m.OnMButtonUp(0, &moved);
  EXPECT_FALSE(m.m_dragging);
}

TEST_F(SoccerTest, SetStateReplacesTheStateAndRestartsTheScripts) {
  CSoccer& m = SetUpMatch();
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

TEST_F(SoccerTest, BallInPlayCountsThirdsPossessionAndMovesTheTeams) {
  CSoccer& m = SetUpMatch();
  m.SetState(std::make_unique<BallInPlayState>(), true);
  m.m_match->m_teams[0]->SetPhase(2, true, false);
  m.m_match->m_teams[1]->SetPhase(1, true, false);
  // Team 1 holds the ball in team 0's third (near y = 0).
  CPlayer& holder = Player(1, 9);
  m.m_match->m_ball->m_position = Vector3(0.0, 10.0, 0.0);
  holder.m_position = m.m_match->m_ball->m_position;
  m.SetBallOwner(&holder, false);
  m.m_match->Random().Seed(7);
  for (int i = 0; i < 2000; ++i) m.UpdateMatch(10);
  EXPECT_NEAR(m.m_match->m_ballInThirdSeconds[2], 20.0, 1e-6);  // the third nearest y = 0
  EXPECT_EQ(m.m_match->m_ballInThirdSeconds[0], 0.0);
  EXPECT_NEAR(m.m_match->m_possessionSeconds[1], 20.0, 1e-6);
  EXPECT_EQ(m.m_match->m_possessionSeconds[0], 0.0);
  // One chance in a hundred a frame: over 2000 frames the defenders have
  // dropped deep and the attackers have gone forward.
  EXPECT_EQ(m.m_match->m_teams[0]->m_phase, 0);
  EXPECT_EQ(m.m_match->m_teams[1]->m_phase, 3);

  // In the middle third nobody moves and the middle counts.
  m.m_match->m_teams[0]->SetPhase(2, true, false);
  m.m_match->m_ball->m_position = Vector3(0.0, 50.0, 0.0);
  holder.m_position = m.m_match->m_ball->m_position;
  for (int i = 0; i < 500; ++i) m.UpdateMatch(10);
  EXPECT_EQ(m.m_match->m_teams[0]->m_phase, 2);
  EXPECT_NEAR(m.m_match->m_ballInThirdSeconds[1], 5.0, 1e-6);
}

}  // namespace
