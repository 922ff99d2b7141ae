// The in-game dialogs in the game, on the generated data set: the window
// system without a window, the real application object started straight into
// a match, input posted as the window's messages and frames of 20 ms. Where
// each dialog stands and how far it can be dragged, what it pauses, what it
// sounds, the substitutions and the strategy it hands to the match, and the
// statistics at half time and full time.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/DataPaths.h"
#include "platform/pe/ResourceModule.h"
#include "platform/pe/tests/TestFiles.h"
#include "platform/window/Clock.h"
#include "platform/window/Window.h"
#include "soccer/ai/Player.h"
#include "soccer/animation/TeamColours.h"
#include "soccer/app/Cursors.h"
#include "soccer/app/FrontEndSettings.h"
#include "soccer/app/ProgramDialogs.h"
#include "soccer/graphics/Display.h"
#include "soccer/graphics/Library.h"
#include "soccer/graphics/tests/PictureFixtures.h"
#include "soccer/match/MatchPictures.h"
#include "soccer/match/RefereeTeam.h"
#include "soccer/match/Soccer.h"
#include "soccer/match/Team.h"
#include "soccer/match/TeamDatabase.h"
#include "soccer/rules/StateStart.h"

namespace fs = std::filesystem;
namespace dl = dialoglayout;
using namespace platform;

namespace {

// The one application object of the process, a real match.
CSoccer g_game;

using Sounds = std::vector<std::string>;

class InGameDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"VIDEO.DLL", "AUDIO.DLL", "GAMEUI.DLL", "FRONTEND.DLL", "SOCCER.SDB"}) {
      const fs::path from = fs::path(GENERATED_DATA_SET) / name;
      ASSERT_TRUE(fs::exists(from)) << from;
      fs::create_symlink(from, m_data.File(name));
    }
    SetDataFolder(m_data.Path());
    LoadResourceLibraries();
    RegisterRefereeTeamResource();
    RegisterProgramDialogs();
    RegisterProgramCursorsAndIcon();
    g_MatchSeed = [] { return 7u; };
    SetTimeSource([this] { return m_now; });
    CInGameDialogs::SetSoundObserver([this](const char* name) { m_sounds.push_back(name); });
    ASSERT_TRUE(InitWindowSystem(WindowOptions{.headless = true}));
    SetPresenter(&GetWindowPresenter());
    g_FrontEndSettings = FrontEndSettings{};
    std::vector<TeamCatalogueEntry> catalogue;
    ASSERT_TRUE(ScanTeamCatalogue(m_data.File("SOCCER.SDB"), catalogue));
    g_FrontEndSettings.m_homeTeam = catalogue[0].m_offset;
    g_FrontEndSettings.m_awayTeam = catalogue[1].m_offset;
    g_game.m_directMatch = true;
    g_game.m_frontEnd = nullptr;
    g_game.m_noSound = true;
    g_game.m_flipFrames = false;
  }
  void TearDown() override {
    if (g_game.m_created) g_game.Terminate();
    g_game.m_created = false;
    g_game.m_window = 0;
    SetPresenter(nullptr);
    ShutdownWindowSystem();
    CInGameDialogs::SetSoundObserver(nullptr);
    SetTimeSource(nullptr);
    FreeResourceLibraries();
    SetDataFolder("");
  }

  // The program's start straight into a match, and its first frames.
  void Start(bool autoPlay = false) {
    g_FrontEndSettings.m_autoPlay = autoPlay;
    ASSERT_TRUE(g_game.Create(ProgramModule(), nullptr, "", 1));
    ASSERT_EQ(g_game.m_displayMode, kDisplayMatch);
    ASSERT_NE(g_game.m_match, nullptr);
    for (int i = 0; i < 20; ++i) Frame();
    m_sounds.clear();
  }

  // One turn of the message loop: every waiting message, then a frame.
  void Frame() {
    Message m;
    while (!m_quit && PeekMessage(m, PM_REMOVE)) {
      if (m.message == WM_QUIT) {
        m_quit = true;
        break;
      }
      TranslateMessage(m);
      DispatchMessage(m);
    }
    if (m_quit) return;
    m_now += 20;
    g_game.m_lastFrameTime = m_now;
    g_game.OnIdle(m_now, 20);
  }
  void Press(std::uint32_t key) {
    input::Key(key, true, false, false);
    input::Key(key, false, false, false);
    Frame();
  }
  // A left click in the middle of a control of the open dialog.
  void Click(const CUIControl& c) {
    const CSoccerDialog* d = Open();
    ASSERT_NE(d, nullptr);
    const int x = d->m_origin.x + c.m_position.x + (c.m_bounds.left + c.m_bounds.right) / 2;
    const int y = d->m_origin.y + c.m_position.y + (c.m_bounds.top + c.m_bounds.bottom) / 2;
    input::MouseMove(x, y);
    input::MouseButton(0, true, x, y);
    input::MouseButton(0, false, x, y);
    Frame();
  }
  // Drags the open dialog by a point of its title to the screen point (x, y).
  void DragTitle(int x, int y) {
    const CSoccerDialog* d = Open();
    ASSERT_NE(d, nullptr);
    const int fromX = d->m_origin.x + 8, fromY = d->m_origin.y + 8;
    input::MouseMove(fromX, fromY);
    input::MouseButton(0, true, fromX, fromY);
    input::MouseMove(x, y);
    input::MouseButton(0, false, x, y);
    Frame();
  }

  static CSoccerDialog* Open() { return g_game.m_openDialog; }
  static CMatch& Match() { return *g_game.m_match; }
  static CTeam& Human() { return *g_game.m_match->m_teams[0]; }
  static CInGameDialogs& Dialogs() { return g_game.m_dialogs; }
  Sounds TakeSounds() { return std::exchange(m_sounds, {}); }

  TempFolder m_data;
  std::uint32_t m_now = 10000;
  bool m_quit = false;
  Sounds m_sounds;
};

TEST_F(InGameDialogsTest, EachDialogOpensCentredPausesAsItShouldAndStaysOnTheScreen) {
  Start();
  struct Case {
    std::uint32_t key;
    CSoccerDialog* dialog;
    bool pauses;
  } cases[] = {
      {VK_ESCAPE, &Dialogs().m_menu, true},         {VK_F1, &Dialogs().m_help, true},
      {VK_F2, &Dialogs().m_substitution, true},     {VK_F3, &Dialogs().m_strategy, true},
      {VK_F4, &Dialogs().m_statistics, false},      {VK_F5, &Dialogs().m_credits, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog->m_background.m_name);
    Press(c.key);
    ASSERT_EQ(Open(), c.dialog);
    EXPECT_EQ(g_game.m_messageHandler, static_cast<CMessageHandler*>(c.dialog));
    EXPECT_EQ(g_game.m_paused, c.pauses);
    EXPECT_EQ(TakeSounds(), Sounds{"DIALOG2.WAV"});
    const int w = int(c.dialog->m_background.m_width), h = int(c.dialog->m_background.m_height);
    const Point centred{(640 - w) / 2, (480 - h) / 2};
    EXPECT_EQ(c.dialog->m_origin, centred);

    // Dragged by its title it goes only as far as the screen's edges.
    DragTitle(639, 479);
    EXPECT_EQ(c.dialog->m_origin, (Point{640 - w, 480 - h}));
    DragTitle(0, 0);
    EXPECT_EQ(c.dialog->m_origin, (Point{0, 0}));
    // Dragged out of the window to the left and the top: still at the corner.
    DragTitle(639, 479);
    DragTitle(-2000, -300);
    EXPECT_EQ(c.dialog->m_origin, (Point{0, 0}));
    DragTitle(100, 60);
    EXPECT_EQ(c.dialog->m_origin, (Point{std::min(92, 640 - w), std::min(52, 480 - h)}));
    EXPECT_EQ(c.dialog->m_moveMode, CUIDialog::kNotMoving);

    // Escape closes it as a command, and the pause it began ends.
    Press(VK_ESCAPE);
    EXPECT_EQ(Open(), nullptr);
    EXPECT_EQ(g_game.m_messageHandler, nullptr);
    EXPECT_FALSE(g_game.m_paused);
    EXPECT_EQ(TakeSounds(), Sounds{"DIALOG1.WAV"});
    // The next opening centres it again.
    Press(c.key);
    EXPECT_EQ(c.dialog->m_origin, centred);
    Press(VK_ESCAPE);
    TakeSounds();
  }
}

TEST_F(InGameDialogsTest, TheMatchBehindADialogIsDarkenedWhereItsPictureIsClear) {
  Start();
  Press(VK_PAUSE);  // the match stands still, so the two frames show the same
  Frame();
  const Surface* back = g_Screen.m_backBuffer.Get();
  ASSERT_NE(back, nullptr);
  const auto at = [back](int x, int y) { return back->Pixels()[std::size_t(y) * std::size_t(back->Pitch()) + std::size_t(x)]; };
  const std::vector<std::uint8_t> before(back->Pixels(), back->Pixels() + std::size_t(back->Pitch()) * 480);
  Press(VK_F1);
  ASSERT_EQ(Open(), &Dialogs().m_help);
  Frame();
  const CSoccerDialog& help = Dialogs().m_help;
  int clear = 0;
  for (int y = 0; y < int(help.m_background.m_height); y += 3) {
    for (int x = 0; x < int(help.m_background.m_width); x += 3) {
      const int sx = help.m_origin.x + x, sy = help.m_origin.y + y;
      const std::uint8_t was = before[std::size_t(sy) * std::size_t(back->Pitch()) + std::size_t(sx)];
      // Where the picture has no colour of its own the pitch shows, darkened.
      if (at(sx, sy) != g_DarkTable[was]) continue;
      ++clear;
    }
  }
  EXPECT_GT(clear, int(help.m_background.m_width * help.m_background.m_height / 9 / 2));
  // Outside the dialog nothing changes.
  for (const Point p : {Point{2, 240}, Point{637, 240}}) {
    EXPECT_EQ(at(p.x, p.y), before[std::size_t(p.y) * std::size_t(back->Pitch()) + std::size_t(p.x)]);
  }
}

TEST_F(InGameDialogsTest, ABackgroundLargerThanTheViewStandsAtTheCornerAndIsCut) {
  // An original-format library may hold larger pictures than ours.
  fixtures::Bx2 big;
  big.width = 800;
  big.height = 600;
  big.transparent = 254;
  big.pixels = fixtures::PatternPixels(800, 600);
  std::unique_ptr<CLibrary> library = fixtures::MakeLibrary({{"BIG.BX2", fixtures::MakeBx2(big)}});
  Start();
  CSoccerDialog dialog(&g_game, *library, dl::kHelp, "BIG.BX2");
  ASSERT_TRUE(dialog.Activate());
  EXPECT_EQ(dialog.m_origin, (Point{0, 0}));
  dialog.SetPosition(Point{-40, 120});
  EXPECT_EQ(dialog.m_origin, (Point{0, 0}));
  dialog.SetPosition(Point{300, -5});
  EXPECT_EQ(dialog.m_origin, (Point{0, 0}));
  // Drawn, it fills the view and no more.
  dialog.Draw(g_Screen.m_backBuffer);
  const Surface* back = g_Screen.m_backBuffer.Get();
  EXPECT_EQ(back->Pixels()[std::size_t(479) * std::size_t(back->Pitch()) + 639], big.pixels[479 * 800 + 639]);
  dialog.Deactivate();
}

TEST_F(InGameDialogsTest, EscapeWaitsForTheMatchToStartAndTheUsersOwnPauseStays) {
  ASSERT_TRUE(g_game.Create(ProgramModule(), nullptr, "", 1));
  Frame();
  // Within 250 ms of the first frame Escape is not for the match.
  Press(VK_ESCAPE);
  EXPECT_EQ(Open(), nullptr);
  for (int i = 0; i < 12; ++i) Frame();
  Press(VK_ESCAPE);
  EXPECT_EQ(Open(), &Dialogs().m_menu);
  Press(VK_ESCAPE);

  // A pause the user set himself is not ended by a dialog.
  Press(VK_PAUSE);
  ASSERT_TRUE(g_game.m_paused);
  Press(VK_F5);
  ASSERT_EQ(Open(), &Dialogs().m_credits);
  Press(VK_RETURN);
  EXPECT_EQ(Open(), nullptr);
  EXPECT_TRUE(g_game.m_paused);
}

TEST_F(InGameDialogsTest, AComputerOnlyMatchIsNotPausedAndHasNoTeamDialogs) {
  Start(true);
  Press(VK_F1);
  EXPECT_EQ(Open(), &Dialogs().m_help);
  EXPECT_FALSE(g_game.m_paused);
  Press(VK_ESCAPE);
  TakeSounds();
  for (std::uint32_t key : {VK_F2, VK_F3}) {
    Press(key);
    EXPECT_EQ(Open(), nullptr);
    EXPECT_EQ(TakeSounds(), Sounds{"DIALOG3.WAV"});
  }
  Press(VK_ESCAPE);
  ASSERT_EQ(Open(), &Dialogs().m_menu);
  EXPECT_FALSE(Dialogs().m_menu.m_substitution.Has(kUIEnabled));
  EXPECT_FALSE(Dialogs().m_menu.m_strategy.Has(kUIEnabled));
  EXPECT_TRUE(Dialogs().m_menu.m_help.Has(kUIEnabled));
}

TEST_F(InGameDialogsTest, ThreeSubstitutionsAndTheDisabledButton) {
  Start();
  CSubstitutionDialog& dialog = Dialogs().m_substitution;
  // A booked player, who stays on through the three substitutions.
  Human().m_players[5]->SetBookings(1);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    Press(VK_F2);
    ASSERT_EQ(Open(), &dialog);
    // Everybody on the pitch but the goalkeeper, a booked player with his
    // card; every reserve; each list on its first entry.
    ASSERT_EQ(dialog.m_players.Count(), Human().PlayerCount() - 1);
    for (int i = 0; i < dialog.m_players.Count(); ++i) {
      const UIItem& item = dialog.m_players.m_items[std::size_t(i)];
      EXPECT_EQ(item.m_value, std::uint32_t(i + 1));
      EXPECT_EQ(item.m_text, Human().m_players[std::size_t(i + 1)]->Name());
      EXPECT_EQ(item.m_picture, i + 1 == 5 ? &g_YellowCard : nullptr);
    }
    ASSERT_EQ(dialog.m_reserves.Count(), Human().ReserveCount());
    EXPECT_EQ(dialog.m_players.m_index, 0);
    EXPECT_EQ(dialog.m_reserves.m_index, 0);

    // The third player for the second reserve.
    Click(dialog.m_playersRight);
    Click(dialog.m_playersRight);
    Click(dialog.m_reserves);  // a click on a chooser steps on as well
    TakeSounds();
    Click(dialog.m_ok);
    EXPECT_EQ(Open(), nullptr);
    EXPECT_EQ(TakeSounds(), Sounds{"DIALOG1.WAV"});
    EXPECT_EQ(Match().m_pendingSubstitutions[0].fieldIndex, 3);
    EXPECT_EQ(Match().m_pendingSubstitutions[0].benchIndex, 1);
    EXPECT_EQ(Match().m_substitutionsLeft, 2 - round);

    // Until it is carried out the dialog stays shut, from the key and from
    // the menu, whose button is disabled.
    Press(VK_F2);
    EXPECT_EQ(Open(), nullptr);
    EXPECT_EQ(TakeSounds(), Sounds{"DIALOG3.WAV"});
    Press(VK_ESCAPE);
    ASSERT_EQ(Open(), &Dialogs().m_menu);
    EXPECT_FALSE(Dialogs().m_menu.m_substitution.Has(kUIEnabled));
    Click(Dialogs().m_menu.m_substitution);
    EXPECT_EQ(Open(), &Dialogs().m_menu);
    Press(VK_ESCAPE);
    // The match carries it out: the reserve takes the place.
    Human().ReserveToPlayer(1, 3);
    Human().DeletePlayer(Human().PlayerCount() - 1);
    Match().SubstitutionCarriedOut(0);
    TakeSounds();
  }
  // All three used: refused for the rest of the match.
  Press(VK_F2);
  EXPECT_EQ(Open(), nullptr);
  EXPECT_EQ(TakeSounds(), Sounds{"DIALOG3.WAV"});
  Press(VK_ESCAPE);
  EXPECT_FALSE(Dialogs().m_menu.m_substitution.Has(kUIEnabled));
  EXPECT_TRUE(Dialogs().m_menu.m_strategy.Has(kUIEnabled));
}

TEST_F(InGameDialogsTest, CancellingASubstitutionChangesNothing) {
  Start();
  CSubstitutionDialog& dialog = Dialogs().m_substitution;
  for (std::uint32_t key : {VK_ESCAPE, VK_RETURN}) {
    Press(VK_F2);
    ASSERT_EQ(Open(), &dialog);
    if (key == VK_ESCAPE) {
      Press(key);
    } else {
      Click(dialog.m_cancel);
    }
    EXPECT_EQ(Open(), nullptr);
    EXPECT_FALSE(Match().m_pendingSubstitutions[0].IsPending());
    EXPECT_EQ(Match().m_substitutionsLeft, 3);
  }
}

TEST_F(InGameDialogsTest, TheStrategyDialogListsTheFormationsForThePlayersOnThePitch) {
  Start();
  CStrategyDialog& dialog = Dialogs().m_strategy;
  const auto& table = BuiltInFormations();
  auto listed = [&] {
    std::vector<std::uint32_t> values;
    for (const UIItem& item : dialog.m_choosers[CStrategyDialog::kFormation].m_items) values.push_back(item.m_value);
    return values;
  };
  auto expected = [&](int players) {
    std::vector<std::uint32_t> values;
    for (int i = 0; i < kBuiltInFormationCount; ++i)
      if (table[std::size_t(i)].m_playerCount == players) values.push_back(std::uint32_t(i));
    return values;
  };
  Press(VK_F3);
  ASSERT_EQ(Open(), &dialog);
  // Every formation for eleven, in table order, on the one the team plays.
  ASSERT_EQ(listed(), expected(11));
  EXPECT_EQ(dialog.m_choosers[CStrategyDialog::kFormation].Current()->m_text, Human().m_formation.m_name);
  const std::vector<std::string> tactics[3] = {{"Normal", "Aggressiv"}, {"Normal", "Aggressiv"},
                                               {"Normal", "Keine Reaktion"}};
  for (int i = 0; i < 3; ++i) {
    const CUIChooser& chooser = dialog.m_choosers[std::size_t(i + 1)];
    ASSERT_EQ(chooser.Count(), 2);
    for (int k = 0; k < 2; ++k) EXPECT_EQ(chooser.m_items[std::size_t(k)].m_text, tactics[i][std::size_t(k)]);
    EXPECT_EQ(chooser.m_index, 0);
  }

  // The next formation, aggressive in the own half, no reaction; OK.
  Click(dialog.m_right[CStrategyDialog::kFormation]);
  const std::string next = dialog.m_choosers[CStrategyDialog::kFormation].Current()->m_text;
  EXPECT_NE(next, Human().m_formation.m_name);
  Click(dialog.m_right[CStrategyDialog::kTacticsOwnHalf]);
  Click(dialog.m_left[CStrategyDialog::kReaction]);
  Click(dialog.m_ok);
  EXPECT_EQ(Open(), nullptr);
  EXPECT_EQ(std::string(Human().m_formation.m_name), next);
  EXPECT_EQ(Human().m_tacticsOwnHalf, 1);
  EXPECT_EQ(Human().m_tacticsOpponentHalf, 0);
  EXPECT_EQ(Human().m_reaction, 1);

  // Cancelled, nothing changes; the choosers keep what was chosen last.
  Press(VK_F3);
  Click(dialog.m_right[CStrategyDialog::kTacticsOwnHalf]);
  Click(dialog.m_cancel);
  EXPECT_EQ(Human().m_tacticsOwnHalf, 1);
  EXPECT_EQ(dialog.m_choosers[CStrategyDialog::kTacticsOwnHalf].m_index, 0);

  // A man down, the list holds the formations for ten.
  Human().DeletePlayer(10);
  g_game.FillFormationChooser();
  EXPECT_EQ(listed(), expected(10));
}

TEST_F(InGameDialogsTest, TheMenuOpensTheOtherDialogsAndQuitsWithoutAsking) {
  Start();
  Press(VK_ESCAPE);
  ASSERT_EQ(Open(), &Dialogs().m_menu);
  Click(Dialogs().m_menu.m_help);
  EXPECT_EQ(Open(), &Dialogs().m_help);
  EXPECT_TRUE(g_game.m_paused);
  // The menu's opening and the help's: its button itself makes no sound.
  EXPECT_EQ(TakeSounds(), (Sounds{"DIALOG2.WAV", "DIALOG2.WAV"}));
  Click(Dialogs().m_help.m_close);
  EXPECT_FALSE(g_game.m_paused);
  Press(VK_ESCAPE);
  Click(Dialogs().m_menu.m_statistics);
  EXPECT_EQ(Open(), &Dialogs().m_statistics);
  EXPECT_EQ(Dialogs().m_statistics.Mode(), CStatisticsDialog::kDuringPlay);
  EXPECT_FALSE(g_game.m_paused);
  Press(VK_ESCAPE);
  Press(VK_ESCAPE);
  Click(Dialogs().m_menu.m_quit);
  EXPECT_EQ(g_game.m_match, nullptr);
  EXPECT_EQ(g_game.m_returnCode, 0);
}

TEST_F(InGameDialogsTest, HalfTimeStatisticsStartTheSecondHalfAndFullTimeEndsTheMatch) {
  Start();
  CStatisticsDialog& dialog = Dialogs().m_statistics;
  // The match's lines and its scorers are in the dialog.
  EXPECT_EQ(dialog.m_texts[0].m_text, Match().Statistics()[0]);
  Match().m_lastToucher = Match().m_teams[1]->m_players[9];
  Match().OnGoal(CTeam::kDefendsNearGoal);
  ASSERT_EQ(dialog.m_lists[1].Count(), 1);
  EXPECT_EQ(dialog.m_lists[1].m_items[0].m_text, Match().ScorerTexts(1)[0]);
  EXPECT_EQ(dialog.m_lists[0].Count(), 0);

  Match().m_matchClock.m_value = 181.0;
  Match().m_ballInThirdSeconds[0] = 20.0;
  g_game.EndHalf();
  ASSERT_EQ(Open(), &dialog);
  EXPECT_EQ(dialog.Mode(), CStatisticsDialog::kHalfTime);
  EXPECT_STREQ(dialog.m_banner.m_name, "THALFTIME.BX2");
  EXPECT_EQ(dialog.m_title.m_picture, &dialog.m_banner);
  EXPECT_FALSE(g_game.m_paused);
  // It waits for the user, the players walking off behind it.
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(Match().m_half, 2);
  EXPECT_EQ(Open(), &dialog);
  EXPECT_EQ(Match().GetState()->Name(), "CStateEnd");
  // Closed, the second half starts with the kick-off of the team that did
  // not kick off the first.
  Press(VK_RETURN);
  EXPECT_EQ(Open(), nullptr);
  ASSERT_EQ(Match().GetState()->Name(), "CStateStart");
  EXPECT_EQ(static_cast<CStateStart*>(Match().GetState())->m_kickOffTeam, 1 - Match().m_kickOffTeam);
  EXPECT_EQ(Match().m_matchClock.m_value, 180.0);
  EXPECT_EQ(Match().m_ballInThirdSeconds[0], 0.0);

  g_game.EndHalf();
  ASSERT_EQ(Open(), &dialog);
  EXPECT_EQ(dialog.Mode(), CStatisticsDialog::kFullTime);
  EXPECT_STREQ(dialog.m_banner.m_name, "TFULLTIME.BX2");
  Click(dialog.m_close);
  EXPECT_EQ(g_game.m_match, nullptr);
  EXPECT_EQ(g_game.m_returnCode, 1);
}

TEST_F(InGameDialogsTest, WithoutItsPicturesADialogIsNotShownAndTheMatchGoesOn) {
  Start();
  g_gameUiLibrary.Free();
  Press(VK_F1);
  EXPECT_EQ(Open(), nullptr);
  EXPECT_FALSE(g_game.m_paused);
  // The half-time statistics cannot be shown: the second half starts after
  // the frame; the final ones neither: the match ends after the frame.
  Match().m_matchClock.m_value = 185.0;
  g_game.EndHalf();
  Frame();
  EXPECT_EQ(Match().m_matchClock.m_value, 180.0);
  g_game.EndHalf();
  ASSERT_NE(g_game.m_match, nullptr);
  Frame();
  EXPECT_EQ(g_game.m_match, nullptr);
  EXPECT_EQ(g_game.m_returnCode, 1);
}

}  // namespace
