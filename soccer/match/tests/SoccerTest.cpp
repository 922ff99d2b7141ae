// The game's application object around its match, in-process: the match it
// starts and frees, pausing, the half-time dialog's answers, keys and mouse.
// No display is set up; the frame's drawing then does nothing.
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
#include "tools/sdbwriter/SdbWriter.h"

namespace {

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

TEST_F(SoccerTest, StartsTheMatchItOwnsWithTheChosenSettings) {
  g_FrontEndSettings.m_autoPlay = true;
  CSoccer& m = SetUpMatch();
  ASSERT_NE(m.m_match, nullptr);
  EXPECT_EQ(m.m_match->m_humanTeam, -1);
  EXPECT_EQ(m.m_match->m_realMatchSeconds, 360.0);
  EXPECT_EQ(m.TeamText(1, 1), "Ostwald");
  // The match's message goes to the program's indicator and stays.
  EXPECT_EQ(m.m_messageNumber, 8);
  EXPECT_EQ(m.m_messageTime, 0);
  m.ReleaseObjects();
  m.FreeMatch();
  EXPECT_EQ(m.m_match, nullptr);
  EXPECT_EQ(m.TeamText(1, 1), "");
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

}  // namespace
