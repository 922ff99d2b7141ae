// The match start and the shutdown of CSoccerApp with a match that records
// what it is asked to do: the order of the steps, and what a failing step
// reports and undoes. The display is the in-memory one; VIDEO.DLL is built in
// the test with just the match palette.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/base/DataPaths.h"
#include "platform/window/MessageBox.h"
#include "soccer/app/FrontEndSettings.h"
#include "soccer/app/SoccerApp.h"
#include "soccer/app/StartupTexts.h"
#include "soccer/graphics/Library.h"
#include "soccer/graphics/tests/PictureFixtures.h"

namespace {

// Each overridden step writes its name to m_calls, and the three that return a result fail when
// m_failAt holds their name; with m_failAt empty they all succeed. StartMatch, ReturnToFrontEnd
// and Initialize stay those of CSoccerApp, so the recorded order is theirs.
class RecordingMatch : public CSoccerApp {
 public:
  void ResetMatch() override { m_calls.push_back("ResetMatch"); }
  bool InitSurfaces() override {
    m_calls.push_back("InitSurfaces");
    return m_failAt != "InitSurfaces";
  }
  bool InitAnimations() override {
    m_calls.push_back("InitAnimations");
    return m_failAt != "InitAnimations";
  }
  bool InitSprites(const std::uint8_t* palette) override {
    // A null palette is recorded under another name, so comparing the call lists also shows that
    // the palette was loaded before the sprites were made.
    m_calls.push_back(palette != nullptr ? "InitSprites" : "InitSprites without palette");
    return m_failAt != "InitSprites";
  }
  void OnMatchReady() override { m_calls.push_back("OnMatchReady"); }
  void ReleaseObjects() override { m_calls.push_back("ReleaseObjects"); }
  void FreeAnimations() override { m_calls.push_back("FreeAnimations"); }
  void ReleaseSurfaces() override { m_calls.push_back("ReleaseSurfaces"); }
  void CloseNetwork() override { m_calls.push_back("CloseNetwork"); }
  void FreeMatch() override { m_calls.push_back("FreeMatch"); }

  std::vector<std::string> m_calls;
  std::string m_failAt;
};

// The same list serves a match that ends normally and a start that fails half way: the shutdown
// runs in full whichever step failed.
const std::vector<std::string> kShutdown = {"ReleaseObjects", "FreeAnimations", "ReleaseSurfaces", "CloseNetwork",
                                            "FreeMatch"};

class StartMatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = std::filesystem::temp_directory_path() / ("korvalen-start-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(m_dir);
    const fixtures::Bytes dll = fixtures::MakeDll({{"PALETTE.ACT", fixtures::MakeAct(768)}});
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // Load reads it.
    std::ofstream(m_dir / "VIDEO.DLL", std::ios::binary)
        .write(reinterpret_cast<const char*>(dll.data()), std::streamsize(dll.size()));
    platform::SetDataFolder(m_dir.string());
    ASSERT_TRUE(g_videoLibrary.Load());
    // The hook keeps a pointer to the fixture, so TearDown must remove it before the fixture is
    // gone. m_answer is read at each box, which lets a test change the answer after SetUp.
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& r) {
      m_reports.push_back(r.text);
      return m_answer;
    });
    // The display of this layer wants some window for its exclusive mode.
    m_app.m_window = 1;
    ASSERT_TRUE(m_app.SetUpDisplay());
  }
  void TearDown() override {
    // Terminate comes first, while the hook still catches boxes and the window number from SetUp
    // is in place. That number belongs to no real window, so it is cleared before m_app is
    // destroyed.
    m_app.Terminate();
    m_app.m_window = 0;
    platform::SetMessageBoxHook(nullptr);
    g_videoLibrary.Free();
    platform::SetDataFolder("");
    std::filesystem::remove_all(m_dir);
  }

  std::filesystem::path m_dir;
  RecordingMatch m_app;
  std::vector<std::string> m_reports;
  int m_answer = platform::IDOK;
};

TEST_F(StartMatchTest, StepsInOrder) {
  ASSERT_TRUE(m_app.StartMatch());
  EXPECT_EQ(m_app.m_calls,
            (std::vector<std::string>{"ResetMatch", "InitSurfaces", "InitAnimations", "InitSprites", "OnMatchReady"}));
  EXPECT_EQ(m_app.m_displayMode, kDisplayMatch);
  EXPECT_TRUE(m_app.m_matchRunning);
  EXPECT_TRUE(m_reports.empty());
  // The camera looks at the centre spot.
  EXPECT_EQ(m_app.ViewCentre(), m_app.MatchStartPoint());

  m_app.m_calls.clear();
  m_app.ReturnToFrontEnd(1);
  EXPECT_EQ(m_app.m_calls, kShutdown);
  EXPECT_EQ(m_app.m_returnCode, 1);
  EXPECT_FALSE(m_app.m_matchRunning);
  EXPECT_EQ(m_app.m_displayMode, kDisplayReady);
}

TEST_F(StartMatchTest, AFailingStepIsReportedAndUndone) {
  struct Case {
    const char* step;
    const char* report;
  } cases[] = {
      {"InitSurfaces",
       "Ein Fehler trat auf beim / bei der Initialisieren der Oberflachen.\n\nMögliche Ursache: interner Fehler."},
      {"InitAnimations",
       "Ein Fehler trat auf beim / bei der Laden der Animationsbeschreibungen.\n\nMögliche Fehlerbehebung: "
       "Neuinstallation des Spiels."},
      {"InitSprites",
       "Ein Fehler trat auf beim / bei der Laden der Spielerfiguren.\n\nMögliche Ursache: Ungultiges Dateiformat "
       "zur Initialisierung."},
  };
  for (const Case& c : cases) {
    // The three cases share one application, so the later ones also show that a start can be tried
    // again after a failure.
    m_app.m_calls.clear();
    m_reports.clear();
    m_app.m_failAt = c.step;
    EXPECT_FALSE(m_app.StartMatch()) << c.step;
    ASSERT_EQ(m_reports.size(), 1u) << c.step;
    EXPECT_EQ(m_reports[0], c.report);
    // The failing step is followed by the shutdown of what was built.
    const auto failed = std::find(m_app.m_calls.begin(), m_app.m_calls.end(), c.step);
    // This guards failed + 1, which is not valid at the end of the list. With InitAnimations
    // failing, the list is ResetMatch, InitSurfaces, InitAnimations and then the five shutdown
    // calls; neither InitSprites nor OnMatchReady appears.
    ASSERT_NE(failed, m_app.m_calls.end());
    EXPECT_EQ(std::vector<std::string>(failed + 1, m_app.m_calls.end()), kShutdown) << c.step;
    EXPECT_FALSE(m_app.m_matchRunning);
    EXPECT_NE(m_app.m_displayMode, kDisplayMatch);
  }
}

TEST_F(StartMatchTest, AMissingPaletteEndsTheStartBeforeAnythingIsBuilt) {
  // The file is still on disk, but the library is no longer loaded, so the palette cannot be
  // found. Not even ResetMatch is called, so there is nothing to shut down.
  g_videoLibrary.Free();
  EXPECT_FALSE(m_app.StartMatch());
  EXPECT_TRUE(m_app.m_calls.empty());
  ASSERT_EQ(m_reports.size(), 1u);
  EXPECT_EQ(m_reports[0],
            "Ein Fehler trat auf beim / bei der Laden der Farbpalette.\n\nMögliche Fehlerbehebung: Das Spiel neu "
            "installieren.");
}

TEST_F(StartMatchTest, TheStartUpCheckAsksOnlyForWhatTheStartUses) {
  // The folder holds VIDEO.DLL alone: no AUDIO.DLL, GAMEUI.DLL, FRONTEND.DLL
  // or SOCCER.SDB. A direct match start shows no menus, so it misses only the
  // sounds, the in-game dialogs and the teams.
  struct Case {
    bool directMatch;
    std::vector<std::string> rows;  // top to bottom
  } cases[] = {
      {true, {"SOCCER.SDB", "GAMEUI.DLL", "AUDIO.DLL"}},
      {false, {"SOCCER.SDB", "FRONTEND.DLL", "GAMEUI.DLL", "AUDIO.DLL"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.directMatch ? "direct match" : "with menus");
    m_reports.clear();
    m_app.m_calls.clear();
    m_app.m_directMatch = c.directMatch;
    // Set to true so that the check after Initialize shows that the call itself cleared it, in the
    // second case as well as the first.
    g_CatalogueUsable = true;
    m_answer = kQuitId;
    EXPECT_FALSE(m_app.Initialize());
    EXPECT_FALSE(g_CatalogueUsable);
    EXPECT_TRUE(m_app.m_calls.empty()) << "quitting the box starts nothing";
    ASSERT_EQ(m_reports.size(), 1u);
    std::vector<std::string> rows;
    const std::string& text = m_reports[0];
    for (std::size_t at = text.find("Dateiname: "); at != std::string::npos; at = text.find("Dateiname: ", at + 1)) {
      // The label "Dateiname: " is 11 characters long, so from is where the name starts. If the
      // label stands at 0 and AUDIO.DLL follows, from is 11, the line break is at 20 and the 9
      // characters between them are the name.
      const std::size_t from = at + 11;
      rows.push_back(text.substr(from, text.find('\n', from) - from));
    }
    EXPECT_EQ(rows, c.rows) << text;
  }
}

}  // namespace
