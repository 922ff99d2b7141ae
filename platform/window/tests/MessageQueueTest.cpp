// The window system on the null back end: queue order, the default window
// procedure, painting, registered messages and what input becomes.
#include <gtest/gtest.h>

#include <vector>

#include "platform/window/Window.h"

namespace platform {
namespace {

// Sets just the name and the procedure and leaves the rest at its defaults. Neither is checked
// here, so a test can pass an empty name or a null procedure and let registration refuse it.
WindowClass Cls(const char* name, WindowProc proc) {
  WindowClass c;
  c.name = name;
  c.procedure = proc;
  return c;
}

// What RecordingProc received, in order of arrival. SetUp empties it, and tests empty it again
// before the step they examine so that creation messages do not count.
std::vector<Message> g_seen;

// Records before forwarding. Messages that the default handling sends in turn, such as WM_DESTROY
// during WM_CLOSE, therefore stand after the one that caused them.
LResult RecordingProc(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) {
  g_seen.push_back(Message{window, message, wParam, lParam});
  return DefWindowProc(window, message, wParam, lParam);
}

class MessageQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(InitWindowSystem(WindowOptions{.headless = true}));
    g_seen.clear();
    WindowClass cls;
    cls.name = "TestClass";
    cls.procedure = RecordingProc;
    ASSERT_TRUE(RegisterWindowClass(cls));
  }
  // The observer is set back to null so that one set during a test does not carry over into the
  // next.
  void TearDown() override {
    ShutdownWindowSystem();
    SetDefWindowProcObserver(nullptr);
  }
  // Asks for "testclass" although SetUp registers "TestClass", so each test using it also relies
  // on class names ignoring case. A failure is only an EXPECT, because ASSERT cannot be used in a
  // function that returns a value.
  WindowHandle MakeMain() {
    const WindowHandle w = CreateWindowEx(0, "testclass", "T", WS_POPUP | WS_VISIBLE, 0, 0, 0, 0, 0, nullptr);
    EXPECT_NE(w, 0u);
    return w;
  }
  // Drains the queue (not paints) into a list.
  static std::vector<Message> Drain() {
    std::vector<Message> out;
    Message m;
    // A paint is dispatched so that the default procedure paints the window and the queue can run
    // empty. Other messages are collected without being dispatched: a drained WM_CLOSE closes
    // nothing.
    while (PeekMessage(m, PM_REMOVE)) {
      if (m.message == WM_PAINT) DispatchMessage(m);
      else out.push_back(m);
    }
    return out;
  }
  // Tells whether the procedure got the message since g_seen was last cleared. A message still
  // waiting in the queue does not count.
  static bool Seen(std::uint32_t message) {
    for (const Message& m : g_seen) {
      if (m.message == message) return true;
    }
    return false;
  }
};

TEST_F(MessageQueueTest, PostedMessagesComeInOrderAndQuitComesLast) {
  const WindowHandle w = MakeMain();
  // Posted first on purpose: the quit has to wait until the two messages posted after it are
  // taken.
  PostQuitMessage(7);
  PostMessage(w, WM_USER + 1, 1, 2);
  PostMessage(w, WM_USER + 2, 3, 4);
  Message m;
  ASSERT_TRUE(PeekMessage(m, PM_NOREMOVE));
  EXPECT_EQ(m.message, WM_USER + 1);
  ASSERT_TRUE(GetMessage(m));  // the message Peek saw is still there
  EXPECT_EQ(m.message, WM_USER + 1);
  EXPECT_EQ(m.wParam, 1u);
  EXPECT_EQ(m.lParam, 2);
  ASSERT_TRUE(GetMessage(m));
  EXPECT_EQ(m.message, WM_USER + 2);
  // GetMessage answers false for the quit but still fills in the message, with the exit code in
  // wParam. The visible window has not been painted yet, so the quit also goes ahead of a pending
  // paint.
  EXPECT_FALSE(GetMessage(m));
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 7u);
}

TEST_F(MessageQueueTest, CreatingTheMainWindowActivatesTheApplication) {
  const WindowHandle w = MakeMain();
  // No message loop has run, so these reached the procedure during creation itself. The first and
  // the last are fixed; what lies between is left open.
  ASSERT_GE(g_seen.size(), 2u);
  EXPECT_EQ(g_seen[0].message, WM_CREATE);
  EXPECT_EQ(g_seen.back().message, WM_ACTIVATEAPP);
  EXPECT_EQ(g_seen.back().wParam, 1u);
  EXPECT_EQ(GetMainWindow(), w);
  Rect r;
  ASSERT_TRUE(GetClientRect(w, r));
  // MakeMain asks for 0 x 0, yet the main window's client area is the full picture.
  EXPECT_EQ(r, (Rect{0, 0, 640, 480}));
}

TEST_F(MessageQueueTest, CloseDestroysTheWindowAndItsChildren) {
  const WindowHandle w = MakeMain();
  const WindowHandle child = CreateWindowEx(0, "TestClass", "c", WS_CHILD, 0, 0, 5, 5, w, nullptr);
  ASSERT_NE(child, 0u);
  g_seen.clear();
  PostMessage(w, WM_CLOSE, 0, 0);
  Message m;
  ASSERT_TRUE(GetMessage(m));
  // This one dispatch does it all: the default procedure answers WM_CLOSE by destroying the
  // window, so both handles are dead when it returns.
  DispatchMessage(m);
  EXPECT_FALSE(IsWindow(w));
  EXPECT_FALSE(IsWindow(child));
  EXPECT_EQ(GetMainWindow(), 0u);
  std::vector<std::pair<WindowHandle, std::uint32_t>> order;
  for (const Message& s : g_seen) order.emplace_back(s.window, s.message);
  // The parent hears WM_DESTROY before its child does, but its WM_NCDESTROY comes after the child
  // is gone, so it is the last to finish.
  const std::vector<std::pair<WindowHandle, std::uint32_t>> expected = {
      {w, WM_CLOSE}, {w, WM_DESTROY}, {child, WM_DESTROY}, {child, WM_NCDESTROY}, {w, WM_NCDESTROY}};
  EXPECT_EQ(order, expected);
  // A message left for the dead window goes nowhere.
  EXPECT_EQ(DispatchMessage(Message{w, WM_CLOSE, 0, 0}), 0);
  EXPECT_FALSE(PostMessage(w, WM_CLOSE, 0, 0));
}

TEST_F(MessageQueueTest, PaintComesWhenTheQueueIsEmptyAndOnlyOnce) {
  const WindowHandle w = MakeMain();
  // The new window already needs painting, but a posted message goes ahead of the paint.
  PostMessage(w, WM_USER, 0, 0);
  Message m;
  ASSERT_TRUE(GetMessage(m));
  EXPECT_EQ(m.message, WM_USER);
  ASSERT_TRUE(PeekMessage(m, PM_REMOVE));
  EXPECT_EQ(m.message, WM_PAINT);
  DispatchMessage(m);
  EXPECT_TRUE(Seen(WM_ERASEBKGND));  // the default procedure painted and erased
  EXPECT_FALSE(PeekMessage(m, PM_REMOVE));
  InvalidateWindow(w);
  g_seen.clear();
  // Calls the procedure directly rather than through the queue, so the paint is seen without a
  // dispatch and none is left for PeekMessage.
  UpdateWindow(w);
  EXPECT_TRUE(Seen(WM_PAINT));
  EXPECT_FALSE(PeekMessage(m, PM_REMOVE));
}

TEST_F(MessageQueueTest, RegisteredMessagesAreStableAndCaseBlind) {
  const std::uint32_t wheel = RegisterWindowMessage("MSWHEEL_ROLLMSG");
  EXPECT_GE(wheel, kFirstRegisteredMessage);
  EXPECT_EQ(RegisterWindowMessage("mswheel_rollmsg"), wheel);
  EXPECT_NE(RegisterWindowMessage("SomethingElse"), wheel);
  // An empty name gets 0, the sign of failure, instead of a message number.
  EXPECT_EQ(RegisterWindowMessage(""), 0u);
}

TEST_F(MessageQueueTest, ClassesNeedANameAndAProcedureAndAreUnique) {
  // Differs from the fixture's "TestClass" only in case, so it counts as a duplicate. The next two
  // calls each lack one part and have a new or empty name, so they cannot fail as duplicates of
  // it.
  EXPECT_FALSE(RegisterWindowClass(Cls("TESTCLASS", RecordingProc)));
  EXPECT_FALSE(RegisterWindowClass(Cls("Other", nullptr)));
  EXPECT_FALSE(RegisterWindowClass(Cls("", RecordingProc)));
  EXPECT_EQ(CreateWindowEx(0, "Unknown", "", WS_POPUP, 0, 0, 0, 0, 0, nullptr), 0u);
}

TEST_F(MessageQueueTest, KeysBecomeKeyMessagesWithTheirCharacters) {
  const WindowHandle w = MakeMain();
  Drain();
  input::Key(VK_RETURN, true, false, false);
  input::Key(VK_RETURN, true, true, false);
  input::Key(VK_RETURN, false, false, false);
  input::Key('A', true, false, false);
  input::Char('a');
  const std::vector<Message> got = Drain();
  // Return brings its own WM_CHAR with each press, repeats included, while a letter key brings
  // none and its character comes separately through input::Char. That makes 2 + 2 + 1 for Return
  // and 1 + 1 for the letter.
  ASSERT_EQ(got.size(), 7u);
  EXPECT_EQ(got[0].window, w);
  EXPECT_EQ(got[0].message, WM_KEYDOWN);
  EXPECT_EQ(got[0].wParam, VK_RETURN);
  EXPECT_EQ(static_cast<std::uint32_t>(got[0].lParam), 1u);
  EXPECT_EQ(got[1].message, WM_CHAR);
  EXPECT_EQ(got[1].wParam, 13u);
  EXPECT_EQ(static_cast<std::uint32_t>(got[2].lParam), 1u | kKeyPreviouslyDown);  // auto-repeat
  EXPECT_EQ(got[3].message, WM_CHAR);
  EXPECT_EQ(got[4].message, WM_KEYUP);
  // A release reports the key as down before and now going up. The up flag is the top bit of 32,
  // so the value is compared unsigned to keep the sign out of it.
  EXPECT_EQ(static_cast<std::uint32_t>(got[4].lParam), 1u | kKeyPreviouslyDown | kKeyTransitionUp);
  EXPECT_EQ(got[5].message, WM_KEYDOWN);
  EXPECT_EQ(got[5].wParam, static_cast<WParam>('A'));
  EXPECT_EQ(got[6].message, WM_CHAR);
  EXPECT_EQ(got[6].wParam, static_cast<WParam>('a'));
}

TEST_F(MessageQueueTest, KeyStateTracksDownKeysAndToggles) {
  MakeMain();
  EXPECT_EQ(GetKeyState(VK_SCROLL), 0);
  input::Key(VK_SCROLL, true, false, false);
  // 0x8000 says the key is down and 0x0001 is the toggle, which changes on the press. The cast is
  // needed because the top bit makes the signed result negative.
  EXPECT_EQ(static_cast<std::uint16_t>(GetKeyState(VK_SCROLL)), 0x8001u);
  input::Key(VK_SCROLL, true, true, false);  // repeats do not toggle
  input::Key(VK_SCROLL, false, false, false);
  // The release clears the down bit and leaves the toggle on; had the repeat counted as a press,
  // this would be 0.
  EXPECT_EQ(GetKeyState(VK_SCROLL), 1);
  input::Key(VK_ESCAPE, true, false, false);
  EXPECT_NE(GetAsyncKeyState(VK_ESCAPE) & 0x8000, 0);
  // Losing the focus forgets held keys (their key-up goes to another window)
  // but not the toggles.
  input::Activate(false);
  EXPECT_EQ(GetAsyncKeyState(VK_ESCAPE), 0);
  EXPECT_EQ(GetKeyState(VK_SCROLL), 1);
  EXPECT_EQ(GetKeyState(0x1234), 0);
}

TEST_F(MessageQueueTest, AltAndF10AloneAskForTheWindowMenuAndAltF4Closes) {
  struct Case {
    const char* name;
    std::vector<std::uint32_t> downs;  // pressed in order, released in reverse
    bool menu;
    bool closes;
  };
  const Case cases[] = {
      {"Alt alone", {VK_MENU}, true, false},
      {"F10 alone", {VK_F10}, true, false},
      {"Alt with a letter", {VK_MENU, 'X'}, false, false},
      {"Alt+F4", {VK_MENU, VK_F4}, false, true},
      {"F4 alone", {VK_F4}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WindowHandle w = MakeMain();
    bool alt = false;
    // The Alt flag passed with a key is the state around it: Alt's own press and release carry
    // false, the keys between them true. For Alt+F4 that is Alt down (false), F4 down (true), F4
    // up (true), Alt up (false).
    for (std::uint32_t k : c.downs) {
      input::Key(k, true, false, alt);
      alt = alt || k == VK_MENU;
    }
    for (auto it = c.downs.rbegin(); it != c.downs.rend(); ++it) {
      if (*it == VK_MENU) alt = false;
      input::Key(*it, false, false, alt);
    }
    // The input above is only queued so far. Clearing here drops the creation messages and keeps
    // what the loop below delivers.
    g_seen.clear();
    Message m;
    while (PeekMessage(m, PM_REMOVE)) DispatchMessage(m);
    bool menu = false;
    for (const Message& s : g_seen) {
      // The low four bits of a WM_SYSCOMMAND's wParam are reserved for the system, so they are
      // masked off before comparing.
      if (s.message == WM_SYSCOMMAND && (s.wParam & 0xFFF0u) == SC_KEYMENU) menu = true;
      // F4 alone is an ordinary key and does arrive as WM_KEYDOWN; the other cases start with Alt
      // or F10, which make system keys.
      if (c.downs.front() != VK_F4) {
        EXPECT_NE(s.message, WM_KEYDOWN) << "system keys are WM_SYSKEYDOWN";
      }
    }
    EXPECT_EQ(menu, c.menu);
    EXPECT_EQ(!IsWindow(w), c.closes);
    // Each case makes its own main window, so the old one and whatever it left in the queue must
    // go first.
    if (IsWindow(w)) DestroyWindow(w);
    while (PeekMessage(m, PM_REMOVE)) {}
  }
}

TEST_F(MessageQueueTest, MouseMessagesCarryButtonsModifiersAndPoint) {
  MakeMain();
  Drain();
  input::Modifiers(true, false);
  input::MouseButton(0, true, 10, 20);
  input::MouseMove(639, 479);
  input::MouseButton(0, false, 639, 479);
  input::MouseWheel(-1, 5, 6);
  input::MouseButton(7, true, 0, 0);  // a button the game never had
  const std::vector<Message> got = Drain();
  // Five inputs were to be reported besides the modifiers, but button 7 has no message and is
  // dropped.
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].message, WM_LBUTTONDOWN);
  EXPECT_EQ(got[0].wParam, MK_LBUTTON | MK_SHIFT);
  EXPECT_EQ(got[0].lParam, MakeLParam(10, 20));
  EXPECT_EQ(got[1].message, WM_MOUSEMOVE);
  EXPECT_EQ(got[1].wParam, MK_LBUTTON | MK_SHIFT);
  EXPECT_EQ(got[2].message, WM_LBUTTONUP);
  // A press already counts its own button in wParam; a release no longer does, so only Shift
  // remains.
  EXPECT_EQ(got[2].wParam, MK_SHIFT);
  EXPECT_EQ(got[3].message, WM_MOUSEWHEEL);
  // One notch towards the user is -1 times WHEEL_DELTA, carried signed in the high word, with the
  // modifiers in the low word.
  EXPECT_EQ(SignedHighWord(got[3].wParam), -WHEEL_DELTA);
  EXPECT_EQ(LowWord(got[3].wParam), MK_SHIFT);
  Point p;
  ASSERT_TRUE(GetCursorPos(p));
  // Neither the wheel at 5,6 nor the unknown button at 0,0 moves the pointer: it stays where the
  // last move and release put it.
  EXPECT_EQ(p, (Point{639, 479}));

  // Dragged far out, the point stops at the farthest a message can carry
  // instead of wrapping round to the other side.
  input::MouseMove(-2000, 40000);
  input::MouseButton(1, true, -70000, -5);
  input::MouseButton(1, false, -70000, -5);
  const std::vector<Message> far = Drain();
  ASSERT_EQ(far.size(), 3u);
  // Each coordinate travels as a signed 16-bit number. Cut to 16 bits, 40000 would turn into
  // -25536 and -70000 into -4464; held at the limits they become 32767 and -32768.
  EXPECT_EQ(far[0].lParam, MakeLParam(-2000, 32767));
  EXPECT_EQ(far[1].lParam, MakeLParam(-32768, -5));
  // The stored pointer position is limited in the same way, not just the one in the message.
  ASSERT_TRUE(GetCursorPos(p));
  EXPECT_EQ(p, (Point{-32768, -5}));
}

TEST_F(MessageQueueTest, ActivationIsPostedOnlyOnChange) {
  MakeMain();
  Drain();
  input::Activate(true);  // already active since the window was made
  input::Activate(false);
  input::Activate(false);
  input::Activate(true);
  const std::vector<Message> got = Drain();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].wParam, 0u);
  EXPECT_EQ(got[1].wParam, 1u);
}

TEST_F(MessageQueueTest, WaitMessageAsksTheNullWaitHook) {
  const WindowHandle w = MakeMain();
  // A paint still pending would satisfy GetMessage at once, and the hook would not be asked.
  Drain();
  int calls = 0;
  // With nothing queued, GetMessage waits, and on the null back end waiting means calling this
  // hook. The hook has to post something for the wait to end.
  SetNullWaitHook([&] {
    ++calls;
    PostMessage(w, WM_USER + 5, 0, 0);
  });
  Message m;
  ASSERT_TRUE(GetMessage(m));
  EXPECT_EQ(m.message, WM_USER + 5);
  EXPECT_EQ(calls, 1);
  // The hook refers to this test's local variables, so it must be gone before they are.
  SetNullWaitHook(nullptr);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST(Cursors, ImagesAreCheckedAndSetCursorAnswersThePreviousOne) {
  ASSERT_TRUE(InitWindowSystem(WindowOptions{.headless = true}));
  ArgbImage image{2, 2, {0xFFFFFFFF, 0, 0, 0xFF000000}};
  const CursorHandle cursor = CreateImageCursor(image, 1, 1);
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(cursor->kind, Cursor::Kind::Image);
  EXPECT_NE(cursor->id, SystemArrowCursor()->id);
  EXPECT_EQ(CreateImageCursor(image, 2, 0), nullptr);          // hot spot outside
  EXPECT_EQ(CreateImageCursor(image, -1, 0), nullptr);
  EXPECT_EQ(CreateImageCursor(ArgbImage{2, 2, {0}}, 0, 0), nullptr);  // pixels missing
  // One pixel wider than allowed but with all its pixels present, so the size alone is the reason
  // for the refusal.
  EXPECT_EQ(CreateImageCursor(ArgbImage{kMaxCursorSize + 1, 1, std::vector<std::uint32_t>(kMaxCursorSize + 1)}, 0,
                              0),
            nullptr);
  // No cursor is set after start-up, so the first answer is null; from then on each call returns
  // what the call before it set.
  EXPECT_EQ(SetCursor(SystemArrowCursor()), nullptr);
  EXPECT_EQ(SetCursor(cursor), SystemArrowCursor());
  EXPECT_EQ(SetCursor(nullptr), cursor);  // null hides the pointer
  EXPECT_EQ(GetCurrentCursor(), nullptr);
  ShutdownWindowSystem();
}

}  // namespace
}  // namespace platform
