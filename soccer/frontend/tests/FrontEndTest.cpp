// The menus in the game, on the generated data set: the window system without
// a window, the real application object, input posted as the window's
// messages and frames run as the message loop runs them, at 20 ms each. The
// page graph from the title to a match and back, skipping, the refusals with
// their sound, the network page's rules and the team editor's start.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/DataPaths.h"
#include "platform/base/FileIo.h"
#include "platform/base/ChildProcess.h"
#include "platform/base/SerialPorts.h"
#include "platform/pe/ResourceModule.h"
#include "platform/pe/tests/TestFiles.h"
#include "platform/window/Clock.h"
#include "platform/window/Cursor.h"
#include "platform/window/Window.h"
#include "soccer/app/Cursors.h"
#include "soccer/app/FrontEndSettings.h"
#include "soccer/app/ProgramDialogs.h"
#include "soccer/frontend/FEPages.h"
#include "soccer/frontend/FETransition.h"
#include "soccer/frontend/FrontEnd.h"
#include "soccer/graphics/Display.h"
#include "soccer/ai/Player.h"
#include "soccer/graphics/Library.h"
#include "soccer/match/RefereeTeam.h"
#include "soccer/match/Soccer.h"
#include "soccer/match/Team.h"
#include "soccer/match/TeamDatabase.h"
#include "soccer/sound/SoundManager.h"
#include "tools/respack/PeWriter.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

// The one application object of the process, a real match.
CSoccer g_game;

std::vector<std::uint8_t> ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}

// The team chunks of a database, in file order.
std::vector<std::vector<std::uint8_t>> Chunks(const std::vector<std::uint8_t>& sdb) {
  std::vector<std::vector<std::uint8_t>> chunks;
  std::size_t at = 12;
  for (std::uint32_t i = 0; i < U32(sdb, 8); ++i) {
    const std::size_t size = 8 + U32(sdb, at + 4);
    chunks.emplace_back(sdb.begin() + std::ptrdiff_t(at), sdb.begin() + std::ptrdiff_t(at + size));
    at += size;
  }
  return chunks;
}

std::vector<std::uint8_t> Database(const std::vector<std::uint8_t>& original,
                                   const std::vector<std::vector<std::uint8_t>>& chunks) {
  std::vector<std::uint8_t> out(original.begin(), original.begin() + 12);
  out[8] = std::uint8_t(chunks.size());
  out[9] = out[10] = out[11] = 0;
  for (const auto& c : chunks) out.insert(out.end(), c.begin(), c.end());
  return out;
}

// The name of a team of the match being played; empty without one.
std::string TeamName(int index) {
  const CTeam* team = g_game.m_match ? g_game.m_match->GetTeam(index) : nullptr;
  return team != nullptr ? std::string(team->m_name) : std::string();
}

class FrontEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The data set the build generated, linked into a folder of the test's
    // own so that a test may change a file of it.
    for (const char* name : {"VIDEO.DLL", "AUDIO.DLL", "GAMEUI.DLL", "FRONTEND.DLL", "SOCCER.SDB", "MUSIC"}) {
      const fs::path from = fs::path(GENERATED_DATA_SET) / name;
      ASSERT_TRUE(fs::exists(from)) << from;
      if (std::string(name) == "SOCCER.SDB") {
        fs::copy_file(from, m_data.File(name));
      } else {
        fs::create_symlink(from, m_data.File(name));
      }
    }
    SetDataFolder(m_data.Path());
    LoadResourceLibraries();
    RegisterRefereeTeamResource();
    RegisterProgramDialogs();
    RegisterProgramCursorsAndIcon();
    g_MatchSeed = [] { return 7u; };
    SetTimeSource([this] { return m_now; });
    SetFrontEndSoundObserver([this](const char* name) { m_sounds.push_back(name); });
    ASSERT_TRUE(InitWindowSystem(WindowOptions{.headless = true}));
    SetPresenter(&GetWindowPresenter());
    g_FrontEndSettings = FrontEndSettings{};
    g_game.m_directMatch = false;
    g_game.m_frontEnd = &FrontEndForApplication();
    g_game.m_flipFrames = false;
  }
  void TearDown() override {
    if (g_game.m_created) g_game.Terminate();
    LeaveFrontEnd();
    g_game.m_created = false;
    g_game.m_window = 0;
    SetPresenter(nullptr);
    ShutdownWindowSystem();
    SetFrontEndSoundObserver(nullptr);
    SetFrontEndNetwork(nullptr);
    SetProcessStartHook(nullptr);
    SetSerialPortProbeHook(nullptr);
    SetTimeSource(nullptr);
    FreeResourceLibraries();
    SetDataFolder("");
  }

  // The program's start: window, start-up, the title transition.
  void Start() {
    ASSERT_TRUE(g_game.Create(ProgramModule(), nullptr, "", 1));
    ASSERT_EQ(g_game.m_displayMode, kDisplayFrontEnd);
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
    const std::uint32_t elapsed = m_now - g_game.m_lastFrameTime;
    g_game.m_lastFrameTime = m_now;
    // The match's own frames are not played here.
    if (g_game.m_idleHandler != nullptr) g_game.m_idleHandler->OnIdle(m_now, elapsed);
  }
  // Frames until `page` is the current page and shown (at most five seconds).
  bool Reach(CFEScreen* page) {
    for (int i = 0; i < 250 && !m_quit; ++i) {
      if (CurrentPage() == page && g_game.m_idleHandler == page) return true;
      Frame();
    }
    return CurrentPage() == page && g_game.m_idleHandler == page;
  }
  bool InTransition() const { return dynamic_cast<CFETransition*>(g_game.m_idleHandler) != nullptr; }

  // A left click at a point: the move, the press and the release.
  void Click(int x, int y) {
    input::MouseMove(x, y);
    input::MouseButton(0, true, x, y);
    input::MouseButton(0, false, x, y);
    Frame();
  }
  // A click in the middle of a control's hit rectangle.
  void Click(const CUIControl& c) {
    Click(c.m_position.x + (c.m_bounds.left + c.m_bounds.right) / 2,
          c.m_position.y + (c.m_bounds.top + c.m_bounds.bottom) / 2);
  }
  void Press(std::uint32_t key) {
    input::Key(key, true, false, false);
    input::Key(key, false, false, false);
    Frame();
  }

  TempFolder m_data;
  std::uint32_t m_now = 10000;
  bool m_quit = false;
  std::vector<std::string> m_sounds;
};

// A network layer that answers as told and keeps what it was sent.
class FakeNetwork final : public IFrontEndNetwork {
 public:
  bool Connect(const NetworkConnection& c) override {
    connections.push_back(c);
    return connects;
  }
  void Close() override { ++closes; }
  void SendInterfaceState(const FriendlyInterfaceState& s) override { sent.push_back(s); }
  void Update(std::uint32_t) override {}
  bool connects = true;
  std::vector<NetworkConnection> connections;
  std::vector<FriendlyInterfaceState> sent;
  int closes = 0;
};

}  // namespace

TEST_F(FrontEndTest, FromTheTitleToAFriendlyAndBackToTheTitle) {
  Start();
  FrontEndObjects& fe = FrontEnd();
  // The title transition, then the main menu.
  EXPECT_EQ(g_game.m_idleHandler, static_cast<CIdleHandler*>(&fe.mainIn0));
  ASSERT_TRUE(Reach(&fe.main));
  EXPECT_GT(PresentedFrames(), 10u);
  // The music plays in the menus (0: playing).
  EXPECT_EQ(g_game.m_music, 0);

  // Friendly: the main menu's out-transition, the friendly page's in-transition.
  Click(fe.main.m_friendly);
  EXPECT_EQ(g_game.m_idleHandler, static_cast<CIdleHandler*>(&fe.mainOut));
  ASSERT_TRUE(Reach(&fe.friendly));
  EXPECT_FALSE(g_FrontEndSettings.m_autoPlay);
  EXPECT_FALSE(g_FrontEndSettings.m_networkGame);
  // Team 1 on the first team, team 2 on the second, both listing them all.
  const std::vector<TeamCatalogueEntry>& teams = TeamCatalogue();
  ASSERT_GE(teams.size(), 3u);
  EXPECT_EQ(fe.friendly.m_team1.Count(), int(teams.size()));
  EXPECT_EQ(fe.friendly.m_team1.Current()->m_value, teams[0].m_offset);
  EXPECT_EQ(fe.friendly.m_team2.Current()->m_value, teams[1].m_offset);

  // Team 2 one on with its right arrow, the half length on by a click on it.
  Click(fe.friendly.m_team2Right);
  Click(fe.friendly.m_half);
  EXPECT_EQ(fe.friendly.m_team2.Current()->m_value, teams[2].m_offset);
  EXPECT_EQ(fe.friendly.m_half.Current()->m_text, "5 minuten");

  // Play writes the settings and starts the match with those teams.
  Click(fe.friendly.m_play);
  EXPECT_EQ(g_game.m_displayMode, kDisplayMatch);
  EXPECT_TRUE(g_game.m_matchRunning);
  EXPECT_NE(g_game.m_music, 0);
  EXPECT_EQ(g_game.m_idleHandler, nullptr);
  EXPECT_EQ(g_game.m_messageHandler, nullptr);
  EXPECT_EQ(CurrentPage(), nullptr);
  EXPECT_EQ(g_FrontEndSettings.m_matchMinutes, 10);
  EXPECT_EQ(g_FrontEndSettings.m_homeTeam, teams[0].m_offset);
  EXPECT_EQ(g_FrontEndSettings.m_awayTeam, teams[2].m_offset);
  EXPECT_EQ(TeamName(0), teams[0].m_name);
  EXPECT_EQ(TeamName(1), teams[2].m_name);

  // The final statistics end the match: back to the title transition, the
  // logos again, and the main menu.
  g_game.OnDialogResult(3);
  EXPECT_FALSE(g_game.m_matchRunning);
  EXPECT_EQ(g_game.m_displayMode, kDisplayFrontEnd);
  EXPECT_EQ(g_game.m_idleHandler, static_cast<CIdleHandler*>(&fe.mainIn0));
  ASSERT_TRUE(Reach(&fe.main));
  EXPECT_EQ(g_game.m_music, 0);

  // The friendly page remembers the teams chosen.
  Click(fe.main.m_friendly);
  ASSERT_TRUE(Reach(&fe.friendly));
  EXPECT_EQ(fe.friendly.m_team2.Current()->m_value, teams[2].m_offset);
  EXPECT_TRUE(m_sounds.empty());
}

TEST_F(FrontEndTest, TheSameTeamMayPlayOnBothSides) {
  Start();
  FrontEndObjects& fe = FrontEnd();
  ASSERT_TRUE(Reach(&fe.main));
  Click(fe.main.m_friendly);
  ASSERT_TRUE(Reach(&fe.friendly));
  Click(fe.friendly.m_team2Left);
  ASSERT_EQ(fe.friendly.m_team2.Current()->m_value, fe.friendly.m_team1.Current()->m_value);
  Click(fe.friendly.m_play);
  ASSERT_EQ(g_game.m_displayMode, kDisplayMatch);
  EXPECT_EQ(TeamName(0), TeamName(1));
  EXPECT_EQ(TeamName(0), TeamCatalogue()[0].m_name);
  // The away side changes kit, so that the two can be told apart, and both play.
  const CTeam& home = *g_game.m_match->m_teams[0];
  const CTeam& away = *g_game.m_match->m_teams[1];
  EXPECT_NE(home.m_players[5]->m_colourTable, away.m_players[5]->m_colourTable);
  for (int i = 0; i < 50; ++i) g_game.OnIdle(m_now += 20, 20);
  EXPECT_EQ(home.PlayerCount(), 11);
  EXPECT_EQ(away.PlayerCount(), 11);
  EXPECT_TRUE(m_sounds.empty());
}

TEST_F(FrontEndTest, AutoBackAndTheMenuTab) {
  Start();
  FrontEndObjects& fe = FrontEnd();
  ASSERT_TRUE(Reach(&fe.main));
  struct Case {
    const char* what;
    std::function<const CUIControl&()> entry;  // on the main menu
    CFEScreen* page;
    std::function<const CUIControl&()> leave;  // on that page
  } cases[] = {
      {"auto, back", [&]() -> const CUIControl& { return fe.main.m_auto; }, &fe.friendly,
       [&]() -> const CUIControl& { return fe.friendly.m_back; }},
      {"auto, menu tab", [&]() -> const CUIControl& { return fe.main.m_auto; }, &fe.friendly,
       [&]() -> const CUIControl& { return fe.friendly.m_menu; }},
      {"multiplayer, back", [&]() -> const CUIControl& { return fe.main.m_multiplayer; }, &fe.multiplayer,
       [&]() -> const CUIControl& { return fe.multiplayer.m_back; }},
      {"multiplayer, menu tab", [&]() -> const CUIControl& { return fe.main.m_multiplayer; }, &fe.multiplayer,
       [&]() -> const CUIControl& { return fe.multiplayer.m_menu; }},
      {"credits, menu tab", [&]() -> const CUIControl& { return fe.main.m_quit; }, &fe.credits,
       [&]() -> const CUIControl& { return fe.credits.m_menu; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Click(c.entry());
    ASSERT_TRUE(Reach(c.page));
    EXPECT_EQ(c.page->m_previous, &fe.main);
    Click(c.leave());
    EXPECT_TRUE(InTransition());
    ASSERT_TRUE(Reach(&fe.main));
  }
  EXPECT_TRUE(g_FrontEndSettings.m_networkGame);  // the last choice was the network game
  // Escape on a page is its Back.
  Click(fe.main.m_auto);
  ASSERT_TRUE(Reach(&fe.friendly));
  EXPECT_TRUE(g_FrontEndSettings.m_autoPlay);
  Press(VK_ESCAPE);
  ASSERT_TRUE(Reach(&fe.main));
}

TEST_F(FrontEndTest, SkippingGoesStraightToTheNextPage) {
  Start();
  FrontEndObjects& fe = FrontEnd();
  // The title transition skipped with Space.
  Frame();
  ASSERT_TRUE(InTransition());
  Press(VK_SPACE);
  EXPECT_EQ(CurrentPage(), &fe.main);
  EXPECT_EQ(g_game.m_idleHandler, static_cast<CIdleHandler*>(&fe.main));

  // A change of page skipped by each way there is, in the out- or the in-transition.
  struct Case {
    const char* what;
    int framesFirst;  // frames played before the skip
    std::function<void()> skip;
  } cases[] = {
      {"space at once", 0, [&] { Press(VK_SPACE); }},
      {"space during the in-transition", 30, [&] { Press(VK_SPACE); }},
      {"left button", 2, [&] { Click(600, 300); }},
      {"right button",
       2,
       [&] {
         input::MouseButton(1, true, 600, 300);
         input::MouseButton(1, false, 600, 300);
         Frame();
       }},
      {"middle button",
       2,
       [&] {
         input::MouseButton(2, true, 600, 300);
         input::MouseButton(2, false, 600, 300);
         Frame();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Click(fe.main.m_quit);
    for (int i = 0; i < c.framesFirst; ++i) Frame();
    ASSERT_TRUE(InTransition());
    c.skip();
    EXPECT_EQ(CurrentPage(), &fe.credits);
    EXPECT_EQ(g_game.m_idleHandler, static_cast<CIdleHandler*>(&fe.credits));
    Press(VK_ESCAPE);  // back to the main menu
    Press(VK_SPACE);
    ASSERT_EQ(CurrentPage(), &fe.main);
  }
  // Other keys do not skip.
  Click(fe.main.m_quit);
  Press('A');
  Press(VK_RETURN);
  EXPECT_TRUE(InTransition());
}

TEST_F(FrontEndTest, QuitGoesThroughTheCredits) {
  Start();
  FrontEndObjects& fe = FrontEnd();
  ASSERT_TRUE(Reach(&fe.main));
  Click(fe.main.m_quit);
  ASSERT_TRUE(Reach(&fe.credits));
  Click(fe.credits.m_quit);
  for (int i = 0; i < 5 && !m_quit; ++i) Frame();
  EXPECT_TRUE(m_quit);
  EXPECT_EQ(g_game.m_window, 0u);
}

TEST_F(FrontEndTest, RefusalsSoundTheErrorSignal) {
  // Only one team left in the database: the friendly and the automatic match
  // are refused where they are asked for.
  const std::vector<std::uint8_t> sdb = ReadBytes(m_data.File("SOCCER.SDB"));
  const auto chunks = Chunks(sdb);
  Start();
  FrontEndObjects& fe = FrontEnd();
  ASSERT_TRUE(Reach(&fe.main));
  m_data.Write("SOCCER.SDB", Database(sdb, {chunks[0]}));
  // The sound is heard: one more sound in the sound manager.
  ASSERT_TRUE(g_soundManager.CanPlay());
  for (const CUIControl* entry : {static_cast<CUIControl*>(&fe.main.m_friendly), static_cast<CUIControl*>(&fe.main.m_auto)}) {
    m_sounds.clear();
    const std::size_t playing = g_soundManager.Sounds().size();
    Click(*entry);
    EXPECT_EQ(g_soundManager.Sounds().size(), playing + 1);
    EXPECT_EQ(m_sounds, std::vector<std::string>{"DIALOG3.WAV"});
    EXPECT_FALSE(InTransition());
    EXPECT_EQ(CurrentPage(), &fe.main);
  }
  // With two teams again it goes.
  m_data.Write("SOCCER.SDB", sdb);
  m_sounds.clear();
  Click(fe.main.m_friendly);
  EXPECT_TRUE(InTransition());
  EXPECT_TRUE(m_sounds.empty());
  ASSERT_TRUE(Reach(&fe.friendly));

  // The network page's Next while no connection can be made.
  Press(VK_ESCAPE);
  ASSERT_TRUE(Reach(&fe.main));
  Click(fe.main.m_multiplayer);
  ASSERT_TRUE(Reach(&fe.multiplayer));
  m_sounds.clear();
  Click(fe.multiplayer.m_next);
  EXPECT_EQ(m_sounds, std::vector<std::string>{"DIALOG3.WAV"});
  EXPECT_EQ(CurrentPage(), &fe.multiplayer);
  EXPECT_FALSE(InTransition());
}

TEST_F(FrontEndTest, TheTeamEditorStartsBesideTheGameOnItsDataFolder) {
  struct Call {
    std::string path;
    std::vector<std::string> args;
    bool waitCursor;
  };
  std::vector<Call> calls;
  bool succeed = true;
  SetProcessStartHook([&](const std::string& path, const std::vector<std::string>& args, std::string* error) {
    calls.push_back({path, args, GetCurrentCursor() == ProgramCursor(kCursorWait)});
    if (!succeed && error != nullptr) *error = path + ": No such file or directory";
    return succeed;
  });
  Start();
  FrontEndObjects& fe = FrontEnd();
  ASSERT_TRUE(Reach(&fe.main));
  SetWindowFullscreen(true);
  Click(fe.main.m_teamEditor);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(fs::path(calls[0].path).filename(), "KADERED");
  EXPECT_EQ(fs::path(calls[0].path).parent_path(), fs::path(ProgramFolder()));
  EXPECT_EQ(calls[0].args, (std::vector<std::string>{"--data", m_data.Path()}));
  EXPECT_TRUE(calls[0].waitCursor);
  // The editor is seen beside the game, the arrow is back, the menu stays.
  EXPECT_FALSE(IsWindowFullscreen());
  EXPECT_EQ(GetCurrentCursor(), ProgramCursor(kCursorNormal));
  EXPECT_EQ(CurrentPage(), &fe.main);
  EXPECT_FALSE(InTransition());
  EXPECT_TRUE(m_sounds.empty());

  // Without --data the editor finds the database as the game does, by the
  // same environment and settings: nothing to name.
  SetDataFolder("");
  Click(fe.main.m_teamEditor);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_TRUE(calls[1].args.empty());
  SetDataFolder(m_data.Path());

  succeed = false;
  SetWindowFullscreen(true);
  Click(fe.main.m_teamEditor);
  EXPECT_EQ(calls.size(), 3u);
  EXPECT_TRUE(IsWindowFullscreen());
  EXPECT_EQ(m_sounds, std::vector<std::string>{"DIALOG3.WAV"});
  EXPECT_EQ(CurrentPage(), &fe.main);

  // A real program stands in for the editor, and ends when the test lets it:
  // once it is collected, the game is back in full screen.
  const std::string letGo = m_data.File("editor-closed");
  SetProcessStartHook([&](const std::string&, const std::vector<std::string>&, std::string* error) {
    SetProcessStartHook(nullptr);
    return StartProcess("/bin/sh", {"-c", "while [ ! -e \"$0\" ]; do sleep 0.01; done", letGo}, error);
  });
  Click(fe.main.m_teamEditor);
  Frame();
  EXPECT_FALSE(IsWindowFullscreen());
  EXPECT_EQ(RunningChildProcesses(), 1);
  m_data.Write("editor-closed", "");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (RunningChildProcesses() > 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Frame();
  }
  EXPECT_EQ(RunningChildProcesses(), 0);
  EXPECT_TRUE(IsWindowFullscreen());
}

TEST_F(FrontEndTest, TheNetworkPageShowsWhatTheConnectionNeeds) {
  SetSerialPortProbeHook([](int n) { return n == 3; });
  Start();
  FrontEndObjects& fe = FrontEnd();
  ASSERT_TRUE(Reach(&fe.main));
  Click(fe.main.m_multiplayer);
  ASSERT_TRUE(Reach(&fe.multiplayer));
  CFEMultiplayer& mp = fe.multiplayer;
  // The server of an IPX game first.
  EXPECT_TRUE(g_FrontEndSettings.m_isServer);
  EXPECT_EQ(g_FrontEndSettings.m_serviceProvider, kFEProviderIpx);
  ASSERT_EQ(mp.m_providers.Boxes().size(), 4u);
  EXPECT_TRUE(mp.m_providers.Boxes()[0]->IsChecked());

  struct Case {
    bool client;
    int provider;
    bool host, phone, port;
  } cases[] = {
      {false, kFEProviderIpx, false, false, false},   {true, kFEProviderIpx, false, false, false},
      {false, kFEProviderTcp, false, false, false},   {true, kFEProviderTcp, true, false, false},
      {false, kFEProviderModem, false, false, false}, {true, kFEProviderModem, false, true, false},
      {false, kFEProviderSerial, false, false, true}, {true, kFEProviderSerial, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.client ? "client " : "server ") + std::to_string(c.provider));
    // The role by its arrows, the connection by its box.
    while (mp.m_role.m_index != (c.client ? 1 : 0)) Click(mp.m_roleRight);
    Click(*mp.m_providers.Boxes()[std::size_t(c.provider - kFEProviderIpx)]);
    EXPECT_EQ(g_FrontEndSettings.m_isServer, !c.client);
    EXPECT_EQ(g_FrontEndSettings.m_serviceProvider, c.provider);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(mp.m_providers.Boxes()[i]->IsChecked(), int(i) == c.provider - kFEProviderIpx);
    EXPECT_EQ(mp.m_hostName.IsVisible(), c.host);
    EXPECT_EQ(mp.m_phoneNumber.IsVisible(), c.phone);
    EXPECT_EQ(mp.m_port.IsVisible(), c.port);
    EXPECT_EQ(mp.m_portLeft.IsVisible(), c.port);
    EXPECT_EQ(mp.m_portRight.IsVisible(), c.port);
  }

  // Only the port that opens is offered; Next hands the connection over.
  ASSERT_EQ(mp.m_port.Count(), 1);
  EXPECT_EQ(mp.m_port.Current()->m_text, "COM 3");
  FakeNetwork network;
  network.connects = false;
  SetFrontEndNetwork(&network);
  Click(mp.m_next);
  ASSERT_EQ(network.connections.size(), 1u);
  EXPECT_EQ(network.connections[0].comPort, 3);
  EXPECT_EQ(network.connections[0].serviceProvider, kFEProviderSerial);
  EXPECT_FALSE(network.connections[0].isServer);
  EXPECT_EQ(g_FrontEndSettings.m_comPort, 3);
  EXPECT_EQ(m_sounds, std::vector<std::string>{"DIALOG3.WAV"});

  // A TCP/IP client's host name, typed while the mouse is over its field.
  Click(*mp.m_providers.Boxes()[1]);
  input::MouseMove(mp.m_hostName.m_position.x + 60, mp.m_hostName.m_position.y + 20);
  for (char c : std::string("spielhost")) input::Char(std::uint8_t(c));
  input::Key(VK_BACK, true, false, false);
  Frame();
  EXPECT_EQ(mp.m_hostName.m_text, "spielhos");
  // Connected: to the friendly page as client.
  network.connects = true;
  m_sounds.clear();
  Click(mp.m_next);
  ASSERT_EQ(network.connections.size(), 2u);
  EXPECT_EQ(network.connections[1].hostName, "spielhos");
  EXPECT_EQ(network.connections[1].comPort, 3);
  ASSERT_TRUE(Reach(&fe.friendly));
  EXPECT_TRUE(m_sounds.empty());
  EXPECT_EQ(network.closes, 0);

  // No port at all: an empty chooser and port 0.
  SetSerialPortProbeHook([](int) { return false; });
  Press(VK_ESCAPE);
  EXPECT_EQ(network.closes, 1);  // leaving the friendly page of a network game closes it
  ASSERT_TRUE(Reach(&fe.multiplayer));
  EXPECT_EQ(mp.m_port.Count(), 0);
  EXPECT_EQ(mp.Connection().comPort, 0);
}

TEST_F(FrontEndTest, TheFriendlyPageInANetworkGame) {
  FakeNetwork network;
  SetFrontEndNetwork(&network);
  Start();
  FrontEndObjects& fe = FrontEnd();
  CFEFriendly& f = fe.friendly;
  ASSERT_TRUE(Reach(&fe.main));
  struct Case {
    bool network, server;
    bool team1, half, team2;  // choosers (with their arrows) shown; else their texts
  } cases[] = {
      {false, true, true, true, true},
      {true, true, true, true, false},
      {true, false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.network ? (c.server ? "server" : "client") : "local"));
    g_FrontEndSettings.m_networkGame = c.network;
    g_FrontEndSettings.m_isServer = c.server;
    ASSERT_TRUE(PlaySetUp(fe.main));
    ASSERT_TRUE(Reach(&f));
    EXPECT_EQ(f.m_team1.IsVisible(), c.team1);
    EXPECT_EQ(f.m_team1Left.IsVisible() && f.m_team1Right.IsVisible(), c.team1);
    EXPECT_EQ(f.m_team1Text.IsVisible(), !c.team1);
    EXPECT_EQ(f.m_half.IsVisible(), c.half);
    EXPECT_EQ(f.m_halfLeft.IsVisible() && f.m_halfRight.IsVisible(), c.half);
    EXPECT_EQ(f.m_halfText.IsVisible(), !c.half);
    EXPECT_EQ(f.m_team2.IsVisible(), c.team2);
    EXPECT_EQ(f.m_team2Left.IsVisible() && f.m_team2Right.IsVisible(), c.team2);
    EXPECT_EQ(f.m_team2Text.IsVisible(), !c.team2);
    // A hidden chooser cannot be changed.
    const std::uint32_t team1 = f.m_team1.Current()->m_value;
    Click(f.m_team1Right);
    EXPECT_EQ(f.m_team1.Current()->m_value != team1, c.team1);
    Click(f.m_back);
    ASSERT_TRUE(Reach(&fe.main));
  }

  // What one side chose goes to the other as soon as the page opens (what
  // connecting sent came before the choosers were filled) and whenever a
  // chooser changes.
  g_FrontEndSettings.m_networkGame = true;
  g_FrontEndSettings.m_isServer = true;
  network.sent.clear();
  ASSERT_TRUE(PlaySetUp(fe.main));
  ASSERT_TRUE(Reach(&f));
  ASSERT_EQ(network.sent.size(), 1u);
  EXPECT_EQ(network.sent[0], f.InterfaceState());
  EXPECT_FALSE(network.sent[0].team1.empty());
  network.sent.clear();
  Click(f.m_halfRight);
  ASSERT_EQ(network.sent.size(), 1u);
  EXPECT_EQ(network.sent[0], f.InterfaceState());
  EXPECT_EQ(network.sent[0].team1, f.m_team1.Current()->m_text);
  EXPECT_EQ(network.sent[0].half, f.m_half.Current()->m_text);
  // And what the other side chose is shown in the texts.
  f.ApplyInterfaceState(FriendlyInterfaceState{"Eins", "Zwei", "45 minuten"});
  EXPECT_EQ(f.m_team1Text.m_text, "Eins");
  EXPECT_EQ(f.m_team2Text.m_text, "Zwei");
  EXPECT_EQ(f.m_halfText.m_text, "45 minuten");
}

TEST_F(FrontEndTest, ADatabaseRewrittenWhileThePageIsOpenIsReadAgainBeforePlay) {
  const std::vector<std::uint8_t> sdb = ReadBytes(m_data.File("SOCCER.SDB"));
  auto chunks = Chunks(sdb);
  ASSERT_GE(chunks.size(), 4u);
  Start();
  FrontEndObjects& fe = FrontEnd();
  ASSERT_TRUE(Reach(&fe.main));
  Click(fe.main.m_friendly);
  ASSERT_TRUE(Reach(&fe.friendly));
  const std::string home = fe.friendly.m_team1.Current()->m_text;
  const std::string away = fe.friendly.m_team2.Current()->m_text;

  // The editor puts the first team last: every offset moves.
  std::vector<std::vector<std::uint8_t>> moved(chunks.begin() + 1, chunks.end());
  moved.push_back(chunks[0]);
  m_data.Write("SOCCER.SDB", Database(sdb, moved));
  Click(fe.friendly.m_play);
  ASSERT_EQ(g_game.m_displayMode, kDisplayMatch);
  EXPECT_EQ(TeamName(0), home);
  EXPECT_EQ(TeamName(1), away);
  g_game.OnDialogResult(3);
  ASSERT_TRUE(Reach(&fe.main));

  // A chosen team that is gone: the page stays, refilled, for a new choice.
  Click(fe.main.m_friendly);
  ASSERT_TRUE(Reach(&fe.friendly));
  const std::string chosen = fe.friendly.m_team1.Current()->m_text;
  std::vector<std::vector<std::uint8_t>> without;
  for (const auto& c : Chunks(ReadBytes(m_data.File("SOCCER.SDB")))) {
    const char* name = reinterpret_cast<const char*>(c.data() + 16);
    if (std::string(name, strnlen(name, 32)) != chosen) without.push_back(c);
  }
  m_data.Write("SOCCER.SDB", Database(sdb, without));
  m_sounds.clear();
  Click(fe.friendly.m_play);
  EXPECT_EQ(m_sounds, std::vector<std::string>{"DIALOG3.WAV"});
  EXPECT_EQ(CurrentPage(), &fe.friendly);
  EXPECT_EQ(g_game.m_displayMode, kDisplayFrontEnd);
  EXPECT_EQ(fe.friendly.m_team1.Count(), int(TeamCatalogue().size()));
  for (const UIItem& item : fe.friendly.m_team1.m_items) EXPECT_NE(item.m_text, chosen);
}

TEST_F(FrontEndTest, APageThatCannotBeLoadedIsNotShown) {
  // FRONTEND.DLL without the friendly page's title element.
  std::string error;
  auto module = ResourceModule::LoadFile(m_data.File("FRONTEND.DLL"), &error);
  ASSERT_NE(module, nullptr) << error;
  respack::PeWriter writer;
  for (const Resource& r : module->Resources()) {
    if (r.name.ToString() == "F_IN_TITLE.AX2") continue;
    ASSERT_TRUE(writer.Add(r.type, r.name, std::vector<std::uint8_t>(r.data.begin(), r.data.end()), r.language));
  }
  module.reset();
  fs::remove(m_data.File("FRONTEND.DLL"));
  ASSERT_TRUE(writer.Write(m_data.File("FRONTEND.DLL")));
  LoadResourceLibraries();

  Start();
  FrontEndObjects& fe = FrontEnd();
  ASSERT_TRUE(Reach(&fe.main));
  // The main menu leaves, the friendly page cannot come: back to the main menu.
  Click(fe.main.m_friendly);
  EXPECT_TRUE(InTransition());
  ASSERT_TRUE(Reach(&fe.main));
  EXPECT_EQ(CurrentPage(), &fe.main);
  // The other pages still come.
  Click(fe.main.m_quit);
  ASSERT_TRUE(Reach(&fe.credits));
}

TEST_F(FrontEndTest, EveryPageAndTransitionLoadsFromTheGeneratedLibrary) {
  Start();
  FrontEndObjects& fe = FrontEnd();
  for (CFETransition* t : std::initializer_list<CFETransition*>{&fe.mainIn0, &fe.mainIn1, &fe.mainOut, &fe.friendlyIn,
                                                                 &fe.friendlyOut, &fe.creditsIn, &fe.creditsOut,
                                                                 &fe.multiplayerIn, &fe.multiplayerOut}) {
    EXPECT_TRUE(t->Start()) << t->Table().front().name;
    // Every element plays once and ends within a second.
    std::uint32_t played = 0;
    while (played < 1000 && std::any_of(t->m_elements.begin(), t->m_elements.end(), [](const auto& e) { return e->Running(); })) {
      for (const auto& e : t->m_elements) e->Advance(20);
      played += 20;
    }
    EXPECT_LT(played, 1000u) << t->Table().front().name;
    t->DestroyElements();
  }
  for (CFEScreen* page : std::initializer_list<CFEScreen*>{&fe.main, &fe.friendly, &fe.multiplayer, &fe.credits}) {
    EXPECT_TRUE(page->Activate());
    for (int i = 0; i < page->m_pictures.Count(); ++i) EXPECT_TRUE(*page->m_pictures[i]) << i;
    page->Deactivate();
  }
}

TEST_F(FrontEndTest, TransitionsJoinThePagesWithoutAJump) {
  // What an in-transition shows last is the page's background, and what an
  // out-transition shows first; at its end only the common backdrop is left.
  Start();
  FrontEndObjects& fe = FrontEnd();
  CDirectDrawSurface& back = g_Screen.m_backBuffer;
  auto picture = [&] {
    const Surface* s = back.Get();
    return std::vector<std::uint8_t>(s->Pixels(), s->Pixels() + std::size_t(s->Pitch()) * s->Height());
  };
  auto playOut = [](CFETransition& t) {
    for (int i = 0; i < 100 && std::any_of(t.m_elements.begin(), t.m_elements.end(), [](const auto& e) { return e->Running(); }); ++i) {
      for (const auto& e : t.m_elements) e->Advance(20);
    }
  };
  struct Case {
    CFETransition* in;
    CFETransition* out;
    CFEScreen* page;
  } cases[] = {
      {&fe.mainIn0, &fe.mainOut, &fe.main},        {&fe.mainIn1, &fe.mainOut, &fe.main},
      {&fe.friendlyIn, &fe.friendlyOut, &fe.friendly}, {&fe.multiplayerIn, &fe.multiplayerOut, &fe.multiplayer},
      {&fe.creditsIn, &fe.creditsOut, &fe.credits},
  };
  ASSERT_TRUE(fe.mainOut.Start());
  playOut(fe.mainOut);
  fe.mainOut.Draw(back);
  const std::vector<std::uint8_t> backdrop = picture();
  fe.mainOut.DestroyElements();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in->Table().front().name);
    ASSERT_TRUE(c.page->Activate());
    c.page->DrawBackground(back);
    const std::vector<std::uint8_t> page = picture();
    ASSERT_TRUE(c.in->Start());
    playOut(*c.in);
    c.in->Draw(back);
    EXPECT_TRUE(picture() == page) << "the in-transition ends on the page";
    c.in->DestroyElements();
    ASSERT_TRUE(c.out->Start());
    c.out->Draw(back);
    EXPECT_TRUE(picture() == page) << "the out-transition starts from the page";
    playOut(*c.out);
    c.out->Draw(back);
    EXPECT_TRUE(picture() == backdrop) << "the out-transition leaves the backdrop";
    c.out->DestroyElements();
    c.page->Deactivate();
  }
}

TEST_F(FrontEndTest, TheUsersOwnCopyMadeByTheEditorIsPlayedFromTheNextOpening) {
  // No --data: the database is the user's own copy when there is one. The
  // game starts on the data folder's; then the editor saves the user's copy,
  // with the teams in another order.
  // (The environment is the test's own process's; later cases name --data.)
  TempFolder user;
  SetDataFolder("");
  setenv("KORVALEN_DATA", m_data.Path().c_str(), 1);
  setenv("XDG_DATA_HOME", user.Path().c_str(), 1);
  Start();
  FrontEndObjects& fe = FrontEnd();
  ASSERT_TRUE(Reach(&fe.main));
  EXPECT_EQ(g_DatabasePath, m_data.File("SOCCER.SDB"));

  const std::vector<std::uint8_t> sdb = ReadBytes(m_data.File("SOCCER.SDB"));
  auto chunks = Chunks(sdb);
  std::reverse(chunks.begin(), chunks.end());
  user.Write("korvalen/SOCCER.SDB", Database(sdb, chunks));
  Click(fe.main.m_friendly);
  ASSERT_TRUE(Reach(&fe.friendly));
  EXPECT_EQ(g_DatabasePath, user.File("korvalen/SOCCER.SDB"));
  // The home team at its place in the user's copy.
  const UIItem* home = fe.friendly.m_team1.Current();
  ASSERT_NE(home, nullptr);
  const auto entry = std::find_if(TeamCatalogue().begin(), TeamCatalogue().end(),
                                  [&](const TeamCatalogueEntry& e) { return e.m_name == home->m_text; });
  ASSERT_NE(entry, TeamCatalogue().end());
  EXPECT_EQ(home->m_value, entry->m_offset);
  Click(fe.friendly.m_play);
  ASSERT_EQ(g_game.m_displayMode, kDisplayMatch);
  EXPECT_EQ(g_FrontEndSettings.m_homeTeam, entry->m_offset);
  EXPECT_EQ(TeamName(0), home->m_text);
  setenv("KORVALEN_DATA", GENERATED_DATA_SET, 1);
  unsetenv("XDG_DATA_HOME");
}
