// The application object on the null window system: creation, the frame loop
// and its clock, and who gets which message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/Clock.h"
#include "platform/window/Window.h"
#include "soccer/app/Application.h"

using namespace platform;

namespace {

// Everything the application was asked to do, in order.
class TestApp : public CApplication {
 public:
  bool Initialize() override {
    m_calls.push_back("Initialize");
    // Each test chooses whether start-up succeeds; the call is recorded either way.
    return m_initializeResult;
  }
  void Terminate() override { m_calls.push_back("Terminate"); }
  void OnActivateApp(bool active) override { m_calls.push_back(active ? "Activate" : "Deactivate"); }
  void OnClose() override { m_calls.push_back("OnClose"); }
  void OnDestroy() override { m_calls.push_back("OnDestroy"); }
  void OnPaint(PaintStruct*) override { m_calls.push_back("OnPaint"); }
  void OnKeyDown(std::uint32_t key) override { m_calls.push_back("OnKeyDown " + std::to_string(key)); }
  void OnLButtonDown(std::uint32_t flags, const Point* p) override {
    m_calls.push_back("OnLButtonDown " + std::to_string(flags) + " " + std::to_string(p->x) + "," +
                      std::to_string(p->y));
  }
  void OnIdle(std::uint32_t now, std::uint32_t elapsed) override {
    // The frame is stored before the hook runs, so a hook that sees m_frames.size() == 3 is
    // running inside the third frame.
    m_frames.push_back({now, elapsed});
    if (m_onFrame) m_onFrame(*this);
  }

  bool m_initializeResult = true;
  std::vector<std::string> m_calls;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> m_frames;
  std::function<void(TestApp&)> m_onFrame;
};

// A message handler that records what reaches it.
class RecordingHandler : public CMessageHandler {
 public:
  virtual ~RecordingHandler() = default;
  // Records the message, then passes it to the base class, whose dispatcher calls the operations
  // below. Without that call m_keys and m_log would stay empty.
  LResult HandleMessage(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) override {
    m_messages.push_back(message);
    return CMessageHandler::HandleMessage(window, message, wParam, lParam);
  }
  void OnKeyDown(std::uint32_t key) override { m_keys.push_back(key); }
  void OnChar(std::uint32_t code, std::uint32_t repeat) override { m_log.push_back("char " + std::to_string(code) + " " + std::to_string(repeat)); }
  void OnLButtonDown(std::uint32_t f, const Point* p) override { Log("ldown", f, p); }
  void OnLButtonUp(std::uint32_t f, const Point* p) override { Log("lup", f, p); }
  void OnRButtonDown(std::uint32_t f, const Point* p) override { Log("rdown", f, p); }
  void OnRButtonUp(std::uint32_t f, const Point* p) override { Log("rup", f, p); }
  void OnMButtonDown(std::uint32_t f, const Point* p) override { Log("mdown", f, p); }
  void OnMButtonUp(std::uint32_t f, const Point* p) override { Log("mup", f, p); }
  void OnMouseMove(std::uint32_t f, const Point* p) override { Log("move", f, p); }
  void OnMouseWheel(std::uint32_t keys, std::int32_t delta, const Point* p) override {
    m_log.push_back("wheel " + std::to_string(keys) + " " + std::to_string(delta) + " " + std::to_string(p->x) +
                    "," + std::to_string(p->y));
  }
  // One format for all the mouse operations: name, flags, then the position, for example "ldown 1
  // -1,5".
  void Log(const char* what, std::uint32_t f, const Point* p) {
    m_log.push_back(std::string(what) + " " + std::to_string(f) + " " + std::to_string(p->x) + "," +
                    std::to_string(p->y));
  }

  std::vector<std::uint32_t> m_messages;
  std::vector<std::uint32_t> m_keys;
  std::vector<std::string> m_log;
};

// Runs each test on a fresh headless window system and collects in m_defaults the messages that
// reach the default window procedure, which is how the tests tell swallowed messages from passed
// ones.
class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failure here is fatal, so the test body is skipped, but TearDown still runs.
    ASSERT_TRUE(InitWindowSystem(WindowOptions{.headless = true}));
    SetDefWindowProcObserver([this](const Message& m) { m_defaults.push_back(m.message); });
  }
  void TearDown() override {
    // The observer holds a pointer to this fixture, and the wait hook and time source can hold
    // references to locals of a test body that has already ended. All three are taken out before
    // the window system shuts down, so that nothing calls them afterwards.
    SetDefWindowProcObserver(nullptr);
    SetNullWaitHook(nullptr);
    SetTimeSource(nullptr);
    ShutdownWindowSystem();
  }
  bool ReachedDefault(std::uint32_t message) const {
    return std::find(m_defaults.begin(), m_defaults.end(), message) != m_defaults.end();
  }

  std::vector<std::uint32_t> m_defaults;
};

TEST_F(ApplicationTest, TheFirstApplicationIsTheApplicationPointer) {
  EXPECT_EQ(g_application, nullptr);
  {
    TestApp first;
    EXPECT_EQ(g_application, &first);
    {
      // A second application neither takes over the pointer while it lives nor clears it when it
      // is destroyed; only the end of the first one resets it to null.
      TestApp second;
      EXPECT_EQ(g_application, &first);
    }
    EXPECT_EQ(g_application, &first);
  }
  EXPECT_EQ(g_application, nullptr);
}

TEST_F(ApplicationTest, APreviousInstanceEndsTheRunWithoutAWindow) {
  TestApp app;
  int dummy = 0;
  // The address of a local int merely provides a non-null previous instance; there is no real
  // module behind it. Run must return before creating a window or calling any operation.
  EXPECT_EQ(app.Run(nullptr, reinterpret_cast<ResourceModule*>(&dummy), "", 1), 0);
  EXPECT_EQ(GetMainWindow(), 0u);
  EXPECT_EQ(app.m_window, 0u);
  EXPECT_TRUE(app.m_calls.empty());
}

TEST_F(ApplicationTest, AFailedInitializeTerminatesAndPostsClose) {
  TestApp app;
  app.m_initializeResult = false;
  EXPECT_EQ(app.Run(nullptr, nullptr, "--x", 1), 0);
  EXPECT_FALSE(app.m_created);
  // The window is painted once before the start-up runs.
  const std::vector<std::string> expected = {"Activate", "OnPaint", "Initialize", "Terminate"};
  EXPECT_EQ(app.m_calls, expected);
  // The close message is still queued after Run has returned, which is why the expected calls hold
  // no OnClose. Its window is compared with m_window, which a failed start leaves set.
  Message m;
  ASSERT_TRUE(PeekMessage(m, PM_REMOVE));
  EXPECT_EQ(m.message, WM_CLOSE);
  EXPECT_EQ(m.window, app.m_window);
}

TEST_F(ApplicationTest, ARunCreatesTheWindowRunsFramesAndEndsOnClose) {
  TestApp app;
  // The close is posted from within the third frame and must be handled before a fourth one
  // starts, hence exactly three frames below.
  app.m_onFrame = [](TestApp& a) {
    if (a.m_frames.size() == 3) PostMessage(a.m_window, WM_CLOSE, 0, 0);
  };
  EXPECT_EQ(app.Run(nullptr, nullptr, "soccer --frames 3", 1), 0);
  EXPECT_EQ(app.m_commandLine, "soccer --frames 3");
  EXPECT_TRUE(app.m_created);
  EXPECT_EQ(app.m_window, 0u);
  EXPECT_EQ(app.m_frames.size(), 3u);
  // The window is destroyed before Terminate runs, so Terminate cannot count on having it.
  const std::vector<std::string> expected = {"Activate", "OnPaint", "Initialize", "OnClose", "OnDestroy",
                                             "Terminate"};
  EXPECT_EQ(app.m_calls, expected);
  EXPECT_EQ(GetMainWindow(), 0u);
}

TEST_F(ApplicationTest, ElapsedTimeAfterReactivationLeavesOutThePause) {
  // The clock runs a millisecond per reading, and jumps ten seconds while the
  // application is in the background.
  std::uint32_t clock = 0xFFFFF000u;  // close to the wrap-around
  SetTimeSource([&clock] { return clock++; });
  TestApp app;
  bool paused = false;
  app.m_onFrame = [&](TestApp& a) {
    // Frame 2 sends the application into the background, the wait hook brings it back, frame 3 is
    // the first after the pause and frame 4 ends the run.
    if (a.m_frames.size() == 2) PostMessage(a.m_window, WM_ACTIVATEAPP, 0, 0);
    if (a.m_frames.size() == 4) PostMessage(a.m_window, WM_CLOSE, 0, 0);
  };
  SetNullWaitHook([&] {
    // Only reached while inactive: frames stop, the loop waits.
    EXPECT_FALSE(app.m_active);
    paused = true;
    clock += 10000;
    // No frame runs while the application is inactive, so the message that wakes it has to come
    // from this hook.
    PostMessage(app.m_window, WM_ACTIVATEAPP, 1, 0);
  });
  app.Run(nullptr, nullptr, "", 1);
  // If the loop never waited, the checks below would say nothing about a pause.
  ASSERT_TRUE(paused);
  ASSERT_EQ(app.m_frames.size(), 4u);
  // Each reading advances the clock by one, so the bound leaves room for several readings per
  // frame while a counted pause of 10000 would break it clearly.
  EXPECT_LT(app.m_frames[1].second, 10u);
  EXPECT_LT(app.m_frames[2].second, 10u) << "the pause counted as elapsed time";
  // The clock wrapped during the pause; elapsed is taken modulo 2^32.
  EXPECT_LT(app.m_frames[2].first, app.m_frames[1].first);
  // An ordinary frame's elapsed time is exactly the distance between two frame times, with no
  // reading lost in between.
  EXPECT_EQ(app.m_frames[3].second, app.m_frames[3].first - app.m_frames[2].first);
}

TEST_F(ApplicationTest, SystemMenuAndScreenSaverAreSwallowedOnlyWhileActiveAndCreated) {
  struct Case {
    std::uint32_t command;
    bool active, created;
    bool swallowed;
  };
  // Swallowing needs both flags: the rows with one of them false expect the default procedure to
  // be reached. SC_MINIMIZE is the counter-check, a command that passes even with both set.
  const Case cases[] = {
      {SC_KEYMENU, true, true, true},      {SC_KEYMENU | 0x7, true, true, true},  // low bits are the system's
      {SC_SCREENSAVE, true, true, true},   {SC_MOUSEMENU, true, true, true},
      {SC_MONITORPOWER, true, true, true}, {SC_KEYMENU, false, true, false},
      {SC_SCREENSAVE, false, true, false}, {SC_KEYMENU, true, false, false},
      {SC_MINIMIZE, true, true, false},
  };
  for (const Case& c : cases) {
    TestApp app;
    // The flags are set directly, without creating a window, so that each combination can be tried
    // on its own.
    app.m_active = c.active;
    app.m_created = c.created;
    // The list grows over the whole test; without clearing it, a message passed on in an earlier
    // case would count for a later one.
    m_defaults.clear();
    // The result is 0 whether the command is swallowed or not, so only the observer on the next
    // line can tell the two apart.
    EXPECT_EQ(app.HandleMessage(1, WM_SYSCOMMAND, c.command, 0), 0);
    EXPECT_EQ(ReachedDefault(WM_SYSCOMMAND), !c.swallowed) << std::hex << c.command << " " << c.active << c.created;
  }
}

TEST_F(ApplicationTest, ButtonPressesSkipTheDefaultProcedureKeysReachBoth) {
  TestApp app;
  // The position is packed into one LParam, x in the low word and y in the high word, and must
  // arrive as 12,34.
  EXPECT_EQ(app.HandleMessage(1, WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(12, 34)), 0);
  EXPECT_FALSE(ReachedDefault(WM_LBUTTONDOWN));
  app.HandleMessage(1, WM_KEYDOWN, VK_SPACE, 1);
  EXPECT_TRUE(ReachedDefault(WM_KEYDOWN));
  const std::vector<std::string> expected = {"OnLButtonDown 1 12,34", "OnKeyDown 32"};
  EXPECT_EQ(app.m_calls, expected);
}

TEST_F(ApplicationTest, AMessageHandlerGetsOnlyWhatTheApplicationDoesNotHandle) {
  TestApp app;
  ASSERT_TRUE(app.Create(nullptr, nullptr, "", 1));
  // The handler is installed and the call list emptied only after Create, so that the messages of
  // the window's creation appear in neither record.
  RecordingHandler handler;
  app.m_messageHandler = &handler;
  app.m_calls.clear();
  const std::uint32_t own[] = {WM_PAINT, WM_ACTIVATEAPP, WM_SYSCOMMAND, WM_ERASEBKGND, WM_CLOSE};
  // Kept in a local because closing resets m_window to 0, while the check that the window is gone
  // still needs the old handle.
  const WindowHandle window = app.m_window;
  // WM_CLOSE stands last in the list since it destroys the window. For WM_ACTIVATEAPP the 1 means
  // activation; the SC_KEYMENU given to the others matters for WM_SYSCOMMAND.
  for (std::uint32_t m : own) app.HandleMessage(window, m, m == WM_ACTIVATEAPP ? 1 : SC_KEYMENU, 0);
  // WM_DESTROY was not sent by the loop above; it follows from the close, and it too must stay
  // with the application.
  for (std::uint32_t m : {WM_PAINT, WM_ACTIVATEAPP, WM_SYSCOMMAND, WM_ERASEBKGND, WM_CLOSE, WM_DESTROY}) {
    EXPECT_EQ(std::count(handler.m_messages.begin(), handler.m_messages.end(), m), 0) << m;
  }
  EXPECT_FALSE(IsWindow(window)) << "WM_CLOSE went to the default procedure";
  // WM_SYSCOMMAND and WM_ERASEBKGND leave no entry, as TestApp records no operation for them.
  const std::vector<std::string> expected = {"OnPaint", "Activate", "OnClose", "OnDestroy"};
  EXPECT_EQ(app.m_calls, expected);
  EXPECT_EQ(app.m_window, 0u);

  // The handler is still installed after the window is gone, so the key goes to it and the
  // application's list keeps its four entries.
  app.HandleMessage(1, WM_KEYDOWN, 'A', 1);
  EXPECT_EQ(handler.m_keys, std::vector<std::uint32_t>{'A'});
  EXPECT_EQ(app.m_calls.size(), expected.size()) << "the application's own OnKeyDown must not run";
}

TEST_F(ApplicationTest, TheDefaultDispatcherCallsTheHandlerOperations) {
  struct Case {
    std::uint32_t message;
    WParam wParam;
    LParam lParam;
    const char* expected;
    LResult result;
    bool reachesDefault;
  };
  // For WM_CHAR only the low word of lParam is the repeat count: 0x00010003 gives 3. WM_MOUSEWHEEL
  // hands on the whole wParam as its keys: -240 is 0xFF10 in the high word and MK_SHIFT is 4,
  // together 0xFF100004 or 4279238660. The registered wheel message has the plain delta as its
  // wParam, so its keys are 0.
  const Case cases[] = {
      {WM_CHAR, 0xFC, 0x00010003, "char 252 3", 0, true},
      {WM_MOUSEMOVE, MK_RBUTTON, MakeLParam(639, 479), "move 2 639,479", 0, true},
      // Every point is signed: a drag can leave the picture to the left or the top.
      {WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(-2000, -30), "move 1 -2000,-30", 0, true},
      {WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(-1, 5), "ldown 1 -1,5", 0, false},
      {WM_LBUTTONUP, 0, MakeLParam(32767, -32768), "lup 0 32767,-32768", 0, false},
      {WM_LBUTTONUP, 0, MakeLParam(1, 2), "lup 0 1,2", 0, false},
      {WM_RBUTTONDOWN, MK_RBUTTON, MakeLParam(3, 4), "rdown 2 3,4", 0, false},
      {WM_RBUTTONUP, 0, MakeLParam(3, 4), "rup 0 3,4", 0, false},
      {WM_MBUTTONDOWN, MK_MBUTTON, MakeLParam(5, 6), "mdown 16 5,6", 0, false},
      {WM_MBUTTONUP, 0, MakeLParam(5, 6), "mup 0 5,6", 0, false},
      // The wheel signs both: its position can lie left of or above the picture.
      {WM_MOUSEWHEEL, MakeWParam(MK_SHIFT, static_cast<unsigned>(-240)), MakeLParam(-3, 7),
       "wheel 4279238660 -240 -3,7", 0, false},
      {g_mouseWheelMessage, static_cast<WParam>(-120), MakeLParam(10, -20), "wheel 0 -120 10,-20", 0, false},
  };
  for (const Case& c : cases) {
    // A new handler for each case, so that exactly one log entry proves that the message called
    // one operation and no second one.
    RecordingHandler h;
    m_defaults.clear();
    EXPECT_EQ(h.HandleMessage(1, c.message, c.wParam, c.lParam), c.result);
    // Fatal on purpose, since the next line reads the first entry and there may be none.
    ASSERT_EQ(h.m_log.size(), 1u) << std::hex << c.message;
    EXPECT_EQ(h.m_log[0], c.expected);
    EXPECT_EQ(!m_defaults.empty(), c.reachesDefault) << c.expected;
  }
  // Anything else goes to the default procedure only.
  RecordingHandler h;
  m_defaults.clear();
  // A message number without an operation of its own shows that the dispatcher passes on what it
  // does not know instead of dropping it.
  h.HandleMessage(1, WM_USER + 9, 0, 0);
  EXPECT_TRUE(h.m_log.empty());
  EXPECT_TRUE(ReachedDefault(WM_USER + 9));
}

}  // namespace
