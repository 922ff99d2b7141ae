// Dialog templates, dialogs made from them and drawn over the picture, and
// message box requests.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/window/Dialog.h"
#include "platform/window/DialogTemplate.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Screenshot.h"
#include "platform/window/Window.h"
#include "platform/window/tests/DialogFixtures.h"

namespace platform {
namespace {

using testing::LoadingNoticeSpec;

// The tests turn a DialogSpec into template bytes, then either read the bytes back or make a
// dialog from them and check it through window calls, recorded messages and pixels of the last
// presented frame. Tests that need the window system run it headless, with a 640 by 480 screen,
// between InitWindowSystem and ShutdownWindowSystem. A modal dialog blocks its caller until it
// ends, so those tests act from a hook that runs whenever the dialog waits for input. The dialog
// procedures share globals with the tests, and the fixtures reset these before each test.
TEST(DialogTemplate, BothLayoutsReadTheSame) {
  for (bool extended : {false, true}) {
    SCOPED_TRACE(extended ? "extended" : "classic");
    DialogSpec spec = LoadingNoticeSpec();
    spec.extended = extended;
    spec.items.push_back(DialogItemSpec{WS_CHILD | WS_VISIBLE, 1, 2, 3, 4, 1, 0x80, {}, u"&Fortsetzen"});
    spec.items.push_back(DialogItemSpec{WS_CHILD, 0, 0, 335, 91, 1002, 0, u"SysListView32", u"Benötigt für"});
    DialogTemplate t;
    std::string error;
    ASSERT_TRUE(ParseDialogTemplate(WriteDialogTemplate(spec), t, &error)) << error;
    EXPECT_EQ(t.extended, extended);
    EXPECT_EQ(t.title, "Korvalen");
    EXPECT_EQ(t.typeface, "MS Sans Serif");
    EXPECT_EQ(t.pointSize, 8);
    EXPECT_EQ(t.cx, 314);
    EXPECT_EQ(t.cy, 20);
    // Two controls come from the fixture and two were added above.
    ASSERT_EQ(t.items.size(), 4u);
    // The template stores this class as the number 0x82, and the reader gives it back as a name;
    // 0x80 likewise becomes "button".
    EXPECT_EQ(t.items[0].className, "static");
    EXPECT_EQ(t.items[0].text, "Spiel wird geladen...");
    EXPECT_EQ(t.items[1].className, "msctls_progress32");
    EXPECT_EQ(t.items[1].id, 1000u);
    EXPECT_EQ(t.items[1].cx, 232);
    EXPECT_EQ(t.items[2].className, "button");
    // Written as "SysListView32": class names come back in lower case.
    EXPECT_EQ(t.items[3].className, "syslistview32");
    // The UTF-16 text of the template is read as UTF-8, so each umlaut takes two bytes.
    EXPECT_EQ(t.items[3].text, "Ben\xC3\xB6tigt f\xC3\xBCr");
  }
}

TEST(DialogUnits, MapToPixelsRoundedToTheNearest) {
  // 6 x 13 pixels per 4 x 8 units; halves go away from zero.
  EXPECT_EQ(MapDialogRect(Rect{0, 0, 314, 20}), (Rect{0, 0, 471, 33}));  // the loading notice: 32.5 -> 33
  // Each edge is rounded by itself: 1 x 6 / 4 = 1.5 gives 2 and 3 x 6 / 4 = 4.5 gives 5.
  EXPECT_EQ(MapDialogRect(Rect{1, 1, 3, 4}), (Rect{2, 2, 5, 7}));        // 1.5, 1.625, 4.5, 6.5
  // Adding a half and cutting off would turn -1.5 into -1 and -4.875 into -4, so negative edges
  // need their own check.
  EXPECT_EQ(MapDialogRect(Rect{-1, -3, 2, 8}), (Rect{-2, -5, 3, 13}));   // -1.5, -4.875
}

TEST(DialogTemplate, EveryCutShortTemplateIsRefused) {
  for (bool extended : {false, true}) {
    DialogSpec spec = LoadingNoticeSpec();
    spec.extended = extended;
    const std::vector<std::uint8_t> bytes = WriteDialogTemplate(spec);
    // Sizes run from 0 up to two bytes less than the whole template.
    for (std::size_t size = 0; size + 1 < bytes.size(); ++size) {
      DialogTemplate t;
      std::string error;
      // The span covers only the first size bytes of the full vector, so the cut needs no copy.
      EXPECT_FALSE(ParseDialogTemplate(std::span(bytes.data(), size), t, &error)) << size;
      EXPECT_FALSE(error.empty());
    }
  }
}

TEST(DialogTemplate, ACountTheBytesCannotHoldIsRefused) {
  std::vector<std::uint8_t> bytes = WriteDialogTemplate(LoadingNoticeSpec());
  bytes[8] = 0xFF;  // the control count of the classic layout
  bytes[9] = 0xFF;
  DialogTemplate t;
  EXPECT_FALSE(ParseDialogTemplate(bytes, t));
  // 200 is a believable count, unlike 65535, but only two controls follow, so reading has to run
  // out of bytes.
  bytes[8] = 200;
  bytes[9] = 0;
  EXPECT_FALSE(ParseDialogTemplate(bytes, t));
}

// Messages in the order RecordingDialogProc got them. DialogTest::SetUp empties it, so that no
// test finds the messages of an earlier one.
std::vector<Message> g_dialogMessages;

// Records each message before answering, and returns 1 for WM_INITDIALOG only.
std::intptr_t RecordingDialogProc(WindowHandle dialog, std::uint32_t message, WParam wParam, LParam lParam) {
  g_dialogMessages.push_back(Message{dialog, message, wParam, lParam});
  return message == WM_INITDIALOG ? 1 : 0;
}

// Gives each test a fresh headless window system and an empty message record.
class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(InitWindowSystem(WindowOptions{.headless = true}));
    g_dialogMessages.clear();
  }
  void TearDown() override { ShutdownWindowSystem(); }
};

TEST_F(DialogTest, NoticeIsCreatedInitialisedAndItsProgressBarWorks) {
  const std::vector<std::uint8_t> bytes = WriteDialogTemplate(LoadingNoticeSpec());
  // The 42 is the creation parameter, which has to arrive as the lParam of WM_INITDIALOG.
  const WindowHandle dialog = CreateDialogIndirect(bytes, 0, RecordingDialogProc, 42);
  ASSERT_NE(dialog, 0u);
  // Searched for rather than taken from the front, since other messages may come before it.
  auto found = std::find_if(g_dialogMessages.begin(), g_dialogMessages.end(),
                            [](const Message& m) { return m.message == WM_INITDIALOG; });
  ASSERT_NE(found, g_dialogMessages.end());
  // Refers into g_dialogMessages, which may move its elements when another message is recorded.
  // Read it before sending the dialog anything.
  const Message& init = *found;
  EXPECT_EQ(init.lParam, 42);
  EXPECT_EQ(GetDlgCtrlID(static_cast<WindowHandle>(init.wParam)), 0xFFFF);  // the first control
  EXPECT_TRUE(IsWindowVisible(dialog));
  EXPECT_EQ(GetWindowText(dialog), "Korvalen");

  Rect r;
  ASSERT_TRUE(GetWindowRect(dialog, r));
  // 314 x 20 units become 471 x 33 pixels.
  const Rect client = MapDialogRect(Rect{0, 0, 314, 20});
  // The frame adds 6 pixels in each direction and the title bar 18 in height, so the window is 477
  // x 57.
  EXPECT_EQ(r.Width(), client.Width() + 6);
  EXPECT_EQ(r.Height(), client.Height() + 6 + 18);
  // (640 - 477) / 2 = 81, with the odd half pixel dropped.
  EXPECT_EQ(r.left, (640 - r.Width()) / 2);  // DS_CENTER

  const WindowHandle bar = GetDlgItem(dialog, 1000);
  ASSERT_NE(bar, 0u);
  EXPECT_EQ(SendDlgItemMessage(dialog, 1000, PBM_GETPOS, 0, 0), 0);
  // The low word is the lower end of the range and the high word the upper end, here 0 to 60.
  SendDlgItemMessage(dialog, 1000, PBM_SETRANGE, 0, MakeLParam(0, 60));
  // PBM_SETPOS answers with the position before the change, hence 0 and not 15.
  EXPECT_EQ(SendMessage(bar, PBM_SETPOS, 15, 0), 0);
  EXPECT_EQ(SendMessage(bar, PBM_GETPOS, 0, 0), 15);
  SendMessage(bar, PBM_SETPOS, 500, 0);  // past the end stays at the end
  EXPECT_EQ(SendMessage(bar, PBM_GETPOS, 0, 0), 60);
  // A wParam of 0 asks for the upper end of the range; a nonzero one would ask for the lower.
  EXPECT_EQ(SendMessage(bar, PBM_GETRANGE, 0, 0), 60);
  EXPECT_EQ(GetDlgItem(dialog, 4711), 0u);

  // Moved like the notice of a match start: its vertical position times 1.9.
  ASSERT_TRUE(MoveWindow(dialog, r.left, static_cast<int>(r.top * 1.9), r.Width(), r.Height(), true));
  Rect moved;
  GetWindowRect(dialog, moved);
  // Cut off the same way as in the call: a top of 211 gives 400.9 and so 400.
  EXPECT_EQ(moved.top, static_cast<int>(r.top * 1.9));
  EXPECT_EQ(moved.Width(), r.Width());

  DestroyWindow(dialog);
  // Destroying the dialog takes its controls with it, and a message to a handle that is gone
  // answers 0.
  EXPECT_FALSE(IsWindow(bar));
  EXPECT_EQ(SendMessage(bar, PBM_GETPOS, 0, 0), 0);
}

TEST_F(DialogTest, VisibleDialogsAreDrawnOverThePresentedPicture) {
  const std::vector<std::uint8_t> bytes = WriteDialogTemplate(LoadingNoticeSpec());
  const WindowHandle dialog = CreateDialogIndirect(bytes, 0, RecordingDialogProc);
  ASSERT_NE(dialog, 0u);
  // Position 2 of 4 fills half the bar, so a pixel near each end can tell filled from empty.
  SendDlgItemMessage(dialog, 1000, PBM_SETRANGE, 0, MakeLParam(0, 4));
  SendDlgItemMessage(dialog, 1000, PBM_SETPOS, 2, 0);
  Rect bar;
  GetWindowRect(GetDlgItem(dialog, 1000), bar);
  Rect frame;
  GetWindowRect(dialog, frame);

  // One palette index per pixel. All are 0, and the empty palette makes that opaque black.
  std::vector<std::uint8_t> black(640 * 480, 0);
  GetWindowPresenter().Present(black.data(), 640, 640, 480, Palette256{});
  // Kept as a reference because the check after the second Present reads the new frame through it;
  // a copy would still hold the first.
  const ArgbImage& shown = LastPresentedFrame();
  auto at = [&](int x, int y) { return shown.pixels[static_cast<std::size_t>(y) * 640 + x]; };
  EXPECT_EQ(at(0, 0), 0xFF000000u);                        // the picture outside
  EXPECT_EQ(at(frame.left + 5, frame.top + 10), 0xFF000080u);  // the title bar
  EXPECT_EQ(at(frame.right - 4, frame.bottom - 4), 0xFFC0C0C0u);  // the face
  const int midY = (bar.top + bar.bottom) / 2;
  EXPECT_EQ(at(bar.left + 3, midY), 0xFF000080u);           // half filled: blocks on the left
  EXPECT_EQ(at(bar.right - 4, midY), 0xFFC0C0C0u);          // empty on the right

  // Hiding the dialog keeps the window. The next presented picture must show through where the
  // title bar was.
  ShowWindow(dialog, SW_HIDE);
  GetWindowPresenter().Present(black.data(), 640, 640, 480, Palette256{});
  EXPECT_EQ(at(frame.left + 5, frame.top + 10), 0xFF000000u);
}

TEST_F(DialogTest, BrokenTemplateMakesNoWindow) {
  std::vector<std::uint8_t> bytes = WriteDialogTemplate(LoadingNoticeSpec());
  // Half of the bytes ends inside the template, so reading must fail.
  bytes.resize(bytes.size() / 2);
  std::string error;
  EXPECT_EQ(CreateDialogIndirect(bytes, 0, RecordingDialogProc, 0, &error), 0u);
  EXPECT_FALSE(error.empty());
  // The procedure was not called, so the template was refused before the dialog got its first
  // message.
  EXPECT_TRUE(g_dialogMessages.empty());
}

TEST(MessageBoxTest, FlagsChooseButtonsIconAndDefaults) {
  struct Case {
    unsigned type;
    std::vector<int> ids;
    std::vector<std::string> texts;
    MessageBoxIcon icon;
    // The ids taken by Return and by Escape.
    int defaultId, escapeId;
  };
  // Without a Cancel button Escape falls back to No, or to OK when that is the only button. A
  // default button number beyond the last button falls back to the first.
  const Case cases[] = {
      {MB_OK | MB_ICONERROR, {IDOK}, {"OK"}, MessageBoxIcon::Error, IDOK, IDOK},
      {MB_OKCANCEL, {IDOK, IDCANCEL}, {"OK", "Abbrechen"}, MessageBoxIcon::None, IDOK, IDCANCEL},
      {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, {IDYES, IDNO}, {"Ja", "Nein"}, MessageBoxIcon::Question, IDNO,
       IDNO},
      {MB_YESNOCANCEL | MB_ICONWARNING, {IDYES, IDNO, IDCANCEL}, {"Ja", "Nein", "Abbrechen"},
       MessageBoxIcon::Warning, IDYES, IDCANCEL},
      {MB_OK | MB_DEFBUTTON3, {IDOK}, {"OK"}, MessageBoxIcon::None, IDOK, IDOK},  // no third button
  };
  for (const Case& c : cases) {
    // The owner 3 need not be a real window; the request only carries it along.
    const MessageBoxRequest r = MessageBoxRequestFor(3, "text", "Korvalen", c.type);
    std::vector<int> ids;
    std::vector<std::string> texts;
    for (const MessageBoxButton& b : r.buttons) {
      ids.push_back(b.id);
      texts.push_back(b.text);
    }
    EXPECT_EQ(ids, c.ids) << c.type;
    EXPECT_EQ(texts, c.texts) << c.type;
    EXPECT_EQ(r.icon, c.icon) << c.type;
    EXPECT_EQ(r.defaultId, c.defaultId) << c.type;
    EXPECT_EQ(r.escapeId, c.escapeId) << c.type;
    EXPECT_EQ(r.owner, 3u);
  }
}

// Yes is the default of a plain MB_YESNO box, so the first IDNO can only come from the hook. The
// second box has No as its default and gets IDNO without one.
TEST(MessageBoxTest, TheHookSeesTheBoxAndChoosesWithoutItTheDefaultIsTaken) {
  ASSERT_TRUE(InitWindowSystem(WindowOptions{.headless = true}));
  std::vector<MessageBoxRequest> seen;
  // The hook refers to the local vector, so it is removed before the test returns.
  SetMessageBoxHook([&](const MessageBoxRequest& r) {
    seen.push_back(r);
    return IDNO;
  });
  EXPECT_EQ(MessageBox(0, "Ein Fehler trat auf.", "Korvalen", MB_YESNO), IDNO);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text, "Ein Fehler trat auf.");
  SetMessageBoxHook(nullptr);
  ::testing::internal::CaptureStderr();
  // With neither hook nor owner window the box is not shown: its title and text go to stderr and
  // the default button is the answer.
  EXPECT_EQ(MessageBox(0, "Nichts zu sehen", "Korvalen", MB_YESNO | MB_DEFBUTTON2), IDNO);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("Korvalen: Nichts zu sehen"), std::string::npos);
  ShutdownWindowSystem();
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// A dialog like the game's missing-files dialog: a list of what is missing
// and two buttons, "&Fortsetzen" the default.
DialogSpec MissingFilesSpec() {
  DialogSpec d;
  d.style = WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_SETFONT | DS_CENTER | DS_MODALFRAME;
  d.cx = 349;
  d.cy = 141;
  d.title = u"Korvalen";
  d.items.push_back(DialogItemSpec{WS_CHILD | WS_VISIBLE, 7, 7, 300, 8, 0xFFFF, 0x82, {},
                                   u"Korvalen konnte die folgenden Dateien nicht finden:"});
  d.items.push_back(DialogItemSpec{WS_CHILD | WS_VISIBLE, 7, 20, 335, 91, 1002, 0, u"SysListView32", u""});
  // The default style makes Return press this button. Its id 1 becomes the dialog's result.
  d.items.push_back(DialogItemSpec{WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 230, 120, 50, 14, 1, 0x80, {},
                                   u"&Fortsetzen"});
  // Id 2 is also IDCANCEL, so this button, Escape and the close button give the same result.
  d.items.push_back(DialogItemSpec{WS_CHILD | WS_VISIBLE, 290, 120, 50, 14, 2, 0x80, {}, u"&Beenden"});
  return d;
}

// The dialog the steps act on. It keeps its value after the dialog ends, so that a test can check
// that the window is gone.
WindowHandle g_modal = 0;
// Read by MissingFilesProc during WM_INITDIALOG, so it has to be set before the dialog is run.
bool g_continueEnabled = true;

// Fills the list and sets the state of the first button when the dialog starts. After that any
// command ends the dialog, with the control's id as the result.
std::intptr_t MissingFilesProc(WindowHandle dialog, std::uint32_t message, WParam wParam, LParam) {
  if (message == WM_INITDIALOG) {
    g_modal = dialog;
    const WindowHandle list = GetDlgItem(dialog, 1002);
    ListViewInsertColumn(list, 0, "Dateiname", 96);
    ListViewInsertColumn(list, 1, "Benotigt f\xC3\xBCr", 152);
    ListViewInsertColumn(list, 2, "Dateibeschreibung", 250);
    for (const char* file : {"VIDEO.DLL", "SOCCER.SDB"}) {
      // The returned row is used at once, because the next insertion at 0 pushes this row down.
      // The second file thus ends up in row 0.
      const int row = ListViewInsertItem(list, 0, file);  // each new row goes on top
      ListViewSetItemText(list, row, 1, "Spielablauf");
    }
    EnableWindow(GetDlgItem(dialog, 1), g_continueEnabled);
    return 1;
  }
  if (message == WM_COMMAND) {
    // The low word of wParam holds the control's id; the high word holds the notification code and
    // must not get into the result.
    EndDialog(dialog, static_cast<int>(LowWord(wParam)));
    return 1;
  }
  return 0;
}

LResult MainProc(WindowHandle w, std::uint32_t m, WParam wp, LParam lp) { return DefWindowProc(w, m, wp, lp); }

// Adds a main window to own the dialogs, and helpers that play the user's input. Run starts the
// dialog and returns its result.
class ModalDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(InitWindowSystem(WindowOptions{.headless = true}));
    WindowClass cls;
    cls.name = "Main";
    cls.procedure = MainProc;
    ASSERT_TRUE(RegisterWindowClass(cls));
    m_main = CreateWindowEx(0, "Main", "", WS_POPUP | WS_VISIBLE, 0, 0, 0, 0, 0, nullptr);
    g_modal = 0;
    g_continueEnabled = true;
  }
  void TearDown() override {
    // Hooks refer to locals of the function that set them, so none may be called after that
    // function has returned.
    SetNullWaitHook(nullptr);
    ShutdownWindowSystem();
  }
  // The middle of a control on the screen, as input::MouseButton expects it. g_modal must already
  // be set, so call it from a step.
  static Point Centre(int id) {
    Rect r;
    GetWindowRect(GetDlgItem(g_modal, id), r);
    return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // Press and release have their own points, so that a test can let go away from the button it
  // pressed.
  static void Click(Point down, Point up) {
    input::MouseButton(0, true, down.x, down.y);
    input::MouseButton(0, false, up.x, up.y);
  }
  // Runs the dialog; each time it waits for input the next step is played.
  int Run(std::vector<std::function<void()>> steps) {
    std::size_t next = 0;
    SetNullWaitHook([&] {
      // A dialog that waits once more than planned fails here, before steps is read past its end.
      ASSERT_LT(next, steps.size()) << "the dialog is still waiting";
      // The index moves on before the step runs, so a wait caused by the step itself would play
      // the following one.
      steps[next++]();
    });
    // Returns only when a step has ended the dialog or posted a quit message.
    return DialogBoxIndirect(WriteDialogTemplate(MissingFilesSpec()), m_main, MissingFilesProc);
  }

  WindowHandle m_main = 0;
};

TEST_F(ModalDialogTest, ButtonsKeysAndClosingEndTheDialog) {
  struct Case {
    const char* name;
    bool continueEnabled;
    std::vector<std::function<void()>> steps;
    int result;
  };
  // Steps that should do nothing are followed by one that ends the dialog. With the disabled
  // button, the click and Return leave it waiting and the third step gives 2.
  const std::vector<Case> cases = {
      {"click on Beenden", true, {[] { Click(Centre(2), Centre(2)); }}, 2},
      {"click on Fortsetzen", true, {[] { Click(Centre(1), Centre(1)); }}, 1},
      {"Return takes the default button", true, {[] { input::Key(VK_RETURN, true, false, false); }}, 1},
      {"Escape cancels", true, {[] { input::Key(VK_ESCAPE, true, false, false); }}, IDCANCEL},
      {"a disabled button neither clicks nor takes Return",
       false,
       {[] { Click(Centre(1), Centre(1)); }, [] { input::Key(VK_RETURN, true, false, false); },
        [] { Click(Centre(2), Centre(2)); }},
       2},
      {"pressed on one button, let go on the other",
       true,
       {[] { Click(Centre(1), Centre(2)); }, [] { input::Key(VK_ESCAPE, true, false, false); }},
       IDCANCEL},
      {"the window's close button", true, {[] { input::Close(); }}, IDCANCEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_continueEnabled = c.continueEnabled;
    EXPECT_EQ(Run(c.steps), c.result);
    EXPECT_FALSE(IsWindow(g_modal));
    // Had the close reached m_main, MainProc would have passed it to DefWindowProc.
    EXPECT_TRUE(IsWindow(m_main)) << "the game's window never saw the input";
  }
}

TEST_F(ModalDialogTest, TheListAndTheDialogShowBeforeAnyFrame) {
  // The checks sit inside the step because the list exists only while the dialog runs. A failed
  // ASSERT leaves just this step, not the test.
  const int result = Run({[] {
    const WindowHandle list = GetDlgItem(g_modal, 1002);
    EXPECT_EQ(ListViewColumnCount(list), 3);
    ASSERT_EQ(ListViewItemCount(list), 2);
    EXPECT_EQ(ListViewItemText(list, 0, 0), "SOCCER.SDB");  // inserted last, shown first
    EXPECT_EQ(ListViewItemText(list, 1, 0), "VIDEO.DLL");
    EXPECT_EQ(ListViewItemText(list, 1, 1), "Spielablauf");
    // The procedure filled columns 0 and 1 only; a cell without text reads as empty.
    EXPECT_EQ(ListViewItemText(list, 1, 2), "");
    // Nothing was flipped, yet the screen shows the dialog over black.
    const ArgbImage& screen = LastPresentedFrame();
    ASSERT_TRUE(screen.IsValid());
    Rect r;
    GetWindowRect(g_modal, r);
    EXPECT_EQ(screen.pixels[static_cast<std::size_t>(r.top + 8) * 640 + r.right - 10], 0xFF000080u);  // title bar
    // The dialog's inside is 524 x 229 pixels (349 x 1.5 = 523.5, 141 x 1.625 = 229.125). Centred,
    // it covers the middle of the screen but not this corner.
    EXPECT_EQ(screen.pixels[0], 0xFF000000u);
    input::Key(VK_ESCAPE, true, false, false);
  }});
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(PresentedFrames(), 0u) << "showing a dialog is not a frame";
  // Gone from the screen with the dialog.
  EXPECT_EQ(LastPresentedFrame().pixels[static_cast<std::size_t>(240) * 640 + 320], 0xFF000000u);
}

TEST_F(ModalDialogTest, QuittingWhileTheDialogWaitsEndsItAndKeepsTheQuit) {
  // Quitting gives -1, which no button has as its id.
  EXPECT_EQ(Run({[] { PostQuitMessage(3); }}), -1);
  Message m;
  // The dialog's own loop met the quit message but must leave it for the caller's loop, with the
  // exit code 3 in wParam.
  ASSERT_TRUE(PeekMessage(m, PM_REMOVE));
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 3u);
}

TEST_F(ModalDialogTest, ListViewsRefuseWhatIsNotThere) {
  EXPECT_EQ(Run({[] {
              const WindowHandle list = GetDlgItem(g_modal, 1002);
              // The list has rows 0 and 1 and columns 0 to 2, so row 5, column 3 and row -1 are
              // each just refused.
              EXPECT_FALSE(ListViewSetItemText(list, 5, 0, "x"));
              EXPECT_FALSE(ListViewSetItemText(list, 0, 3, "x"));
              EXPECT_FALSE(ListViewSetItemText(list, -1, 0, "x"));
              EXPECT_EQ(ListViewInsertItem(list, 99, "end"), 2);  // past the end: appended
              EXPECT_EQ(ListViewItemText(list, 9, 0), "");
              const WindowHandle button = GetDlgItem(g_modal, 1);
              // The button is a window but no list view, so inserting fails with false or -1. The
              // unknown handle 4711 counts 0 items.
              EXPECT_FALSE(ListViewInsertColumn(button, 0, "x", 10));
              EXPECT_EQ(ListViewInsertItem(button, 0, "x"), -1);
              EXPECT_EQ(ListViewItemCount(4711), 0);
              input::Key(VK_ESCAPE, true, false, false);
            }}),
            IDCANCEL);
  EXPECT_FALSE(EndDialog(m_main, 1)) << "not a modal dialog";
}

// Over the game's window a message box is one of its own dialogs: the text
// wrapped inside it, the buttons under it, answered by click, Return and Escape.
TEST_F(ModalDialogTest, AMessageBoxOverTheGamesWindowIsDrawnAsItsDialog) {
  // Long enough to need wrapping, with an empty line of its own that has to survive.
  const std::string text =
      "Ein Fehler trat auf beim / bei der Einstellen des Display-Modus.\n\nMögliche Ursache: Grafikspeicher reicht "
      "nicht aus oder DirectDraw Grafiktreiber ist veraltet.";
  struct Case {
    const char* name;
    unsigned type;
    std::function<void()> answer;
    int result;
  };
  const std::vector<Case> cases = {
      {"Return on OK", MB_OK, [] { input::Key(VK_RETURN, true, false, false); }, IDOK},
      {"Escape on OK", MB_OK, [] { input::Key(VK_ESCAPE, true, false, false); }, IDOK},
      {"Escape without Cancel is No", MB_YESNO, [] { input::Key(VK_ESCAPE, true, false, false); }, IDNO},
      {"Escape is Cancel", MB_YESNOCANCEL, [] { input::Key(VK_ESCAPE, true, false, false); }, IDCANCEL},
      {"Return on the second default", MB_YESNO | MB_DEFBUTTON2, [] { input::Key(VK_RETURN, true, false, false); },
       IDNO},
      {"a click", MB_YESNOCANCEL, [] { Click(Centre(IDNO), Centre(IDNO)); }, IDNO},
      {"the close button", MB_OK, [] { input::Close(); }, IDOK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::size_t waits = 0;
    // Set anew for each case, since it refers to that case and its wait counter.
    SetNullWaitHook([&] {
      ++waits;
      // The test has no dialog procedure here to note the handle, so it asks for it. Centre needs
      // g_modal for the click.
      g_modal = CurrentModalDialog();
      ASSERT_NE(g_modal, 0u);
      EXPECT_EQ(GetWindowText(g_modal), "Korvalen");
      // The control holds the text as it was passed; wrapping must not put line breaks into it.
      EXPECT_EQ(GetDlgItemText(g_modal, kMessageBoxTextId), text);
      Rect box, label;
      ASSERT_TRUE(GetWindowRect(g_modal, box));
      ASSERT_TRUE(GetWindowRect(GetDlgItem(g_modal, kMessageBoxTextId), label));
      EXPECT_TRUE(box.left >= 0 && box.top >= 0 && box.right <= 640 && box.bottom <= 480);
      // Measures the text wrapped to the label's width; a lower label would cut off the last
      // lines.
      EXPECT_GE(label.Height(), DialogTextExtent(text, label.Width()).Height()) << "the text fits its box";
      EXPECT_EQ(LastPresentedFrame().pixels[static_cast<std::size_t>(box.top + 8) * 640 + box.right - 10],
                0xFF000080u);  // the title bar is on the screen
      // Comes last, because the answer may end the dialog that the checks above look at.
      c.answer();
    });
    EXPECT_EQ(MessageBox(m_main, text, "Korvalen", c.type), c.result);
    // One wait means that the single answer was enough to close the box.
    EXPECT_EQ(waits, 1u);
    EXPECT_EQ(CurrentModalDialog(), 0u);
  }
}

TEST_F(DialogTest, AShownNoticeIsOnTheScreenAtOnceAndFollowsItsProgressBar) {
  const WindowHandle dialog = CreateDialogIndirect(WriteDialogTemplate(LoadingNoticeSpec()), 0, RecordingDialogProc);
  // No picture was presented, so the frame can only come from showing the dialog.
  ASSERT_TRUE(LastPresentedFrame().IsValid());
  Rect bar;
  GetWindowRect(GetDlgItem(dialog, 1000), bar);
  // The pixel 3 to the right of the bar's left edge at half its height, where the first block
  // appears.
  const std::size_t probe = static_cast<std::size_t>((bar.top + bar.bottom) / 2) * 640 + bar.left + 3;
  EXPECT_EQ(LastPresentedFrame().pixels[probe], 0xFFC0C0C0u);
  SendDlgItemMessage(dialog, 1000, PBM_SETRANGE, 0, MakeLParam(0, 10));
  // Half of the range. The check after it expects the new block without a Present in between.
  SendDlgItemMessage(dialog, 1000, PBM_SETPOS, 5, 0);
  EXPECT_EQ(LastPresentedFrame().pixels[probe], 0xFF000080u);
  DestroyWindow(dialog);
  // Destroying the dialog also redraws the screen, back to black.
  EXPECT_EQ(LastPresentedFrame().pixels[probe], 0xFF000000u);
}

}  // namespace
}  // namespace platform
