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
#include "soccer/rules/StateNormal.h"
#include "soccer/ai/MovementActions.h"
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

TEST_F(SoccerTest, AComputerOnlyMatchIgnoresClicksAndTeamCommands) {
  g_FrontEndSettings.m_autoPlay = true;
  CSoccer& m = SetUpMatch();
  m.m_match->SetState(MakeState<CStateNormal>(m.m_match.get()), true);
  CTeam& team = *m.m_match->m_teams[0];
  team.SetPhase(1, true, false);
  const int phase = team.m_phase;
  const platform::Point pitch{300, 200};
  m.m_mouseOverTarget = &Player(1, 4);
  for (int i = 0; i < 2; ++i) {
    m.OnLButtonDown(0, &pitch);
    m.OnLButtonUp(0, &pitch);
    m.OnRButtonDown(0, &pitch);
    m.OnRButtonUp(0, &pitch);
    m.m_mouseOverTarget = nullptr;
  }
  for (std::uint32_t key : {platform::VK_HOME, platform::VK_END, platform::VK_DELETE, platform::VK_NEXT}) {
    m.OnKeyDown(key);
  }
  EXPECT_EQ(team.m_phase, phase);
  EXPECT_EQ(team.m_lateralShift, 0);
  for (int t = 0; t < 2; ++t) {
    for (CPlayer* p : m.m_match->m_teams[t]->m_players) EXPECT_EQ(p->m_queuedAction, nullptr);
  }
  EXPECT_EQ(m.HumanSelectedPlayer(), nullptr);
  // Space still brings the ball into view.
  m.m_cameraX = m.m_cameraY = 0.0;
  m.OnKeyDown(platform::VK_SPACE);
  EXPECT_EQ(m.ViewCentre(), PitchToPicture(m.m_match->m_ball->m_position));
}

TEST_F(SoccerTest, ARecordedMatchIsPlayedAgainWithItsInputsAtTheirFrames) {
  const std::string path = (m_dir / "match.txt").string();
  const platform::Point pitch{300, 200};
  auto start = [this](std::unique_ptr<CSoccer> m) {
    m_match = std::move(m);
    m_match->m_fixedStep = 20;
    m_match->ResetMatch();
    EXPECT_TRUE(m_match->InitSprites(nullptr));
    m_match->m_displayMode = kDisplayMatch;
    m_match->m_match->SetState(MakeState<CStateNormal>(m_match->m_match.get()), true);
    m_match->m_match->SetControlledPlayer(&Player(0, 9));
  };
  auto turns = [](CSoccer& m, int n) {
    for (int i = 0; i < n && m.m_match != nullptr; ++i) m.OnIdle(1000, 20);
  };
  // The run ordered, waiting or taken from the order slot: a run he chose
  // himself does not count.
  auto hasRun = [this] {
    CPlayer& p = Player(0, 9);
    if (p.m_queuedAction) return dynamic_cast<CActionRunTo*>(p.m_queuedAction.get()) != nullptr;
    return p.m_inQueuedAction && dynamic_cast<CActionRunTo*>(p.m_action.get()) != nullptr;
  };

  // Five frames, a run ordered after the third.
  auto recorder = std::make_unique<CSoccer>();
  recorder->m_recordPath = path;
  start(std::move(recorder));
  turns(*m_match, 3);
  m_match->OnLButtonDown(0, &pitch);
  m_match->OnLButtonUp(0, &pitch);
  turns(*m_match, 2);
  EXPECT_TRUE(m_match->m_recordPath.empty());  // the first match only
  m_match->ReleaseObjects();

  InputRecording recording;
  std::string error;
  ASSERT_TRUE(ReadInputRecording(path, recording, error)) << error;
  EXPECT_EQ(recording.home, "NHF");
  EXPECT_EQ(recording.stepMs, 20u);
  EXPECT_EQ(recording.humanTeam, 0);
  ASSERT_EQ(recording.inputs.size(), 1u);
  EXPECT_EQ(recording.inputs[0].frame, 3);
  EXPECT_EQ(recording.inputs[0].input.kind, InputKind::kOrder);
  EXPECT_EQ(recording.inputs[0].input.order, kOrderRun);
  EXPECT_EQ(recording.inputs[0].input.actor, (PlayerRef{0, 9}));
  EXPECT_EQ(recording.endFrame, 5);

  // The replay gives the run before the fourth frame, and the person's own
  // clicks do not reach it.
  auto replayer = std::make_unique<CSoccer>();
  replayer->m_replay = recording;
  start(std::move(replayer));
  m_match->OnLButtonDown(0, &pitch);
  m_match->OnLButtonUp(0, &pitch);
  turns(*m_match, 3);
  EXPECT_FALSE(hasRun());
  turns(*m_match, 1);
  EXPECT_TRUE(hasRun());
  turns(*m_match, 5);
  // At the recorded end the replay leaves the match and says how it went.
  EXPECT_EQ(m_match->m_match, nullptr);
  EXPECT_EQ(m_match->m_replayVerdict, "the replay gives the recorded match");
  EXPECT_FALSE(m_match->m_replayDiffers);

  // A result that is not what the inputs give is told apart.
  recording.result.back() += " ";
  auto differing = std::make_unique<CSoccer>();
  differing->m_replay = recording;
  start(std::move(differing));
  turns(*m_match, 10);
  EXPECT_TRUE(m_match->m_replayDiffers);
  EXPECT_EQ(m_match->m_replayVerdict.rfind("the replay differs from the recording: line ", 0), 0u);
}

}  // namespace
