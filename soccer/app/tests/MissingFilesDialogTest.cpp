// The missing-files dialog as a modal dialog on the null back end: each time
// it waits for input the wait hook plays the next step of a script.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/window/Dialog.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Window.h"
#include "soccer/app/MissingFilesDialog.h"
#include "soccer/app/ProgramDialogs.h"

using namespace platform;

namespace {

LResult MainProc(WindowHandle w, std::uint32_t m, WParam wp, LParam lp) { return DefWindowProc(w, m, wp, lp); }

class MissingFilesDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(InitWindowSystem(WindowOptions{.headless = true}));
    WindowClass cls;
    cls.name = "Main";
    cls.procedure = MainProc;
    ASSERT_TRUE(RegisterWindowClass(cls));
    m_main = CreateWindowEx(0, "Main", "Korvalen", WS_POPUP | WS_VISIBLE, 0, 0, 0, 0, 0, nullptr);
    ASSERT_NE(m_main, 0u);
    RegisterProgramDialogs();
    // A box would mean the real dialog was not shown.
    SetMessageBoxHook([](const MessageBoxRequest& r) -> int {
      ADD_FAILURE() << "message box instead of the dialog: " << r.text;
      return kQuitId;
    });
  }
  void TearDown() override {
    SetMessageBoxHook(nullptr);
    SetNullWaitHook(nullptr);
    ShutdownWindowSystem();
  }

  // Shows the dialog; each wait for input plays the next step.
  int Run(const MissingFiles& missing, std::vector<std::function<void()>> steps) {
    std::size_t next = 0;
    // The hook holds steps and next by reference, so it must be removed before Run returns.
    // ShowMissingFilesDialog is modal and comes back only when the dialog has ended, so the steps
    // run inside that call.
    SetNullWaitHook([&] {
      // A script that runs out would leave the modal loop waiting for good. The quit message ends
      // it, so a wrong case fails instead of hanging the test run.
      if (next >= steps.size()) {
        ADD_FAILURE() << "the dialog is still waiting";
        PostQuitMessage(0);
        return;
      }
      steps[next++]();
    });
    const int result = ShowMissingFilesDialog(m_main, BuildMissingFilesDialog(missing));
    SetNullWaitHook(nullptr);
    // Together with the check in the hook this makes the number of waits exact: a dialog that
    // closes after two of four steps leaves next at 2 and fails here.
    EXPECT_EQ(next, steps.size()) << "the dialog ended before its script did";
    EXPECT_EQ(ShownMissingFilesDialog(), 0u);
    return result;
  }

  static Point Centre(int id) {
    Rect r;
    // The dialog is looked up anew on each call, so this works only while it is shown. For edges
    // at 100 and 150 the centre is 125.
    GetWindowRect(GetDlgItem(ShownMissingFilesDialog(), id), r);
    return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  static void Click(int id) {
    const Point p = Centre(id);
    // Press and release go in as mouse input at the same point, so hit testing and the disabled
    // state of the button decide what happens; a WM_COMMAND sent directly would skip both.
    input::MouseButton(0, true, p.x, p.y);
    input::MouseButton(0, false, p.x, p.y);
  }
  static void Key(std::uint32_t key) { input::Key(key, true, false, false); }

  WindowHandle m_main = 0;
};

// The flags stand for VIDEO.DLL, AUDIO.DLL, GAMEUI.DLL, FRONTEND.DLL and SOCCER.SDB, in that
// order. Missing sound alone lets the player continue; a missing VIDEO.DLL does not.
constexpr MissingFiles kAudio{false, true, false, false, false};
constexpr MissingFiles kVideoAndDatabase{true, false, false, false, true};

TEST_F(MissingFilesDialogTest, ListColumnsRowsAndButtons) {
  struct Case {
    const char* what;
    MissingFiles missing;
    std::vector<MissingFileRow> rows;
    bool continueEnabled;
  } cases[] = {
      {"audio", kAudio, {{"AUDIO.DLL", "Sound", "Soundeffekte"}}, true},
      {"video and database",
       kVideoAndDatabase,
       {{"SOCCER.SDB", "Spielablauf", "Team-Datenbank"}, {"VIDEO.DLL", "Spielablauf", "Grafik- und Animationsdaten"}},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MissingFilesView seen;
    WindowHandle parent = 0;
    bool visible = false;
    // The view, parent and visibility are read inside the step, while the dialog exists; it is
    // gone when Run returns. Escape then ends it with kQuitId in both cases.
    EXPECT_EQ(Run(c.missing, {[&] {
                const WindowHandle dialog = ShownMissingFilesDialog();
                seen = ReadMissingFilesDialog(dialog);
                parent = GetParent(dialog);
                visible = IsWindowVisible(dialog);
                Key(VK_ESCAPE);
              }}),
              kQuitId);
    // The umlaut is written as its two UTF-8 bytes. The r after them is no hexadecimal digit, so
    // it ends the escape.
    EXPECT_EQ(seen.columns, (std::vector<MissingFilesColumnView>{
                                {"Dateiname", 96}, {"Benotigt f\xC3\xBCr", 152}, {"Dateibeschreibung", 250}}));
    ASSERT_EQ(seen.rows.size(), c.rows.size());
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      EXPECT_EQ(seen.rows[i].fileName, c.rows[i].fileName) << i;
      EXPECT_EQ(seen.rows[i].neededFor, c.rows[i].neededFor) << i;
      EXPECT_EQ(seen.rows[i].description, c.rows[i].description) << i;
    }
    EXPECT_EQ(seen.continueEnabled, c.continueEnabled);
    EXPECT_TRUE(seen.quitEnabled);
    EXPECT_EQ(parent, m_main);
    EXPECT_TRUE(visible);
  }
}

TEST_F(MissingFilesDialogTest, ScriptedChoices) {
  struct Case {
    const char* what;
    MissingFiles missing;
    std::vector<std::function<void()>> steps;
    int result;
  };
  const auto stillShown = [] { EXPECT_NE(ShownMissingFilesDialog(), 0u); };
  const std::vector<Case> cases = {
      {"click on Fortsetzen", kAudio, {[] { Click(kContinueId); }}, kContinueId},
      {"click on Beenden", kAudio, {[] { Click(kQuitId); }}, kQuitId},
      {"Return takes Fortsetzen", kAudio, {[] { Key(VK_RETURN); }}, kContinueId},
      {"Escape is Beenden", kAudio, {[] { Key(VK_ESCAPE); }}, kQuitId},
      {"the close button is Beenden", kAudio, {[] { input::Close(); }}, kQuitId},
      {"a disabled Fortsetzen takes no click, no Return and no command",
       kVideoAndDatabase,
       {[] { Click(kContinueId); },
        [&] {
          stillShown();
          Key(VK_RETURN);
        },
        [&] {
          stillShown();
          // The command goes straight to the dialog, past the disabled button, and must still be
          // refused. SendMessage leaves nothing in the queue, so the WM_NULL posted after it gives
          // the wait something to wake for.
          SendMessage(ShownMissingFilesDialog(), WM_COMMAND, MakeWParam(kContinueId, BN_CLICKED), 0);
          PostMessage(ShownMissingFilesDialog(), WM_NULL, 0, 0);
        },
        [&] {
          stillShown();
          Click(kQuitId);
        }},
       kQuitId},
      {"Escape when Fortsetzen is disabled", kVideoAndDatabase, {[] { Key(VK_ESCAPE); }}, kQuitId},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Run(c.missing, c.steps), c.result);
    EXPECT_TRUE(IsWindow(m_main)) << "the game's window never saw the input";
  }
}

TEST_F(MissingFilesDialogTest, EndingTheProgramWhileItWaitsIsBeenden) {
  // The quit comes from outside the dialog, not through one of its buttons, so it must be handed
  // on: the modal loop ends with kQuitId, and WM_QUIT is still there for the next loop.
  EXPECT_EQ(Run(kAudio, {[] { PostQuitMessage(5); }}), kQuitId);
  // The program's own loop still sees the quit.
  Message m;
  ASSERT_TRUE(PeekMessage(m, PM_REMOVE));
  EXPECT_EQ(m.message, WM_QUIT);
}

}  // namespace
