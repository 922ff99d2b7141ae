// The SDL back end under SDL's dummy video driver: events pushed into SDL's
// queue come out as the game's messages, in picture coordinates.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window/Screenshot.h"
#include "platform/window/Viewport.h"
#include "platform/window/Window.h"

namespace platform {
namespace {

WindowClass Cls(const char* name, WindowProc proc) {
  WindowClass c;
  c.name = name;
  c.procedure = proc;
  return c;
}

// Forwards everything, so the tests see the default handling, which SetDefWindowProcObserver can
// watch.
LResult PlainProc(WindowHandle w, std::uint32_t m, WParam wp, LParam lp) { return DefWindowProc(w, m, wp, lp); }

// There is no SetUp: a test calls Open with its scale, or starts the system itself when it needs
// other options. TearDown runs even after a failed assertion, so the next test starts from a
// closed system.
class SdlBackendTest : public ::testing::Test {
 protected:
  // Returns void because the ASSERT macros leave the function with a plain return.
  void Open(int scale) {
    // The last argument 0 keeps a driver already set in the environment, so a test may also run on
    // a real display.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    std::string error;
    ASSERT_TRUE(InitWindowSystem(WindowOptions{.headless = false, .scale = scale, .vsync = false}, &error)) << error;
    ASSERT_FALSE(IsHeadless());
    ASSERT_TRUE(RegisterWindowClass(Cls("Game", PlainProc)));
    m_window = CreateWindowEx(0, "Game", "Korvalen", WS_POPUP | WS_VISIBLE, 0, 0, 0, 0, 0, nullptr);
    ASSERT_NE(m_window, 0u);
    // Throws away what creating the window queued, so later message counts cover only the test's
    // own events.
    Drain();
  }
  void TearDown() override { ShutdownWindowSystem(); }

  // Empties the queue and returns the messages in order. Paint messages are dispatched instead of
  // collected, so a repaint cannot upset the exact counts the tests compare.
  static std::vector<Message> Drain() {
    std::vector<Message> out;
    Message m;
    while (PeekMessage(m, PM_REMOVE)) {
      if (m.message == WM_PAINT) {
        DispatchMessage(m);
        continue;
      }
      out.push_back(m);
    }
    return out;
  }
  // SDL_PushEvent returns 1 when queued, 0 when filtered out and a negative value on error, so an
  // event that was filtered also fails here.
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  // The event is zeroed first, so its window ID stays 0. `mod` is the modifier state the event
  // itself reports; pushing an Alt key does not set it for later events.
  static SDL_Event Key(SDL_EventType type, SDL_Keycode key, SDL_Scancode scancode, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = scancode;
    e.key.keysym.mod = mod;
    return e;
  }
  static SDL_Event Motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
  }

  WindowHandle m_window = 0;
};

// A scale larger than the display is cut down to what fits, and said once.
TEST_F(SdlBackendTest, ATooLargeScaleIsCutToTheDisplay) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  std::vector<std::string> notices;
  std::string error;
  ASSERT_TRUE(InitWindowSystem(
      WindowOptions{.scale = 16, .vsync = false, .notice = [&](const std::string& s) { notices.push_back(s); }},
      &error))
      << error;
  ASSERT_TRUE(RegisterWindowClass(Cls("Game", PlainProc)));
  ASSERT_NE(CreateWindowEx(0, "Game", "Korvalen", WS_POPUP | WS_VISIBLE, 0, 0, 0, 0, 0, nullptr), 0u);
  SDL_Rect usable{};
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
  // Worked out from the bounds of the display in use, so the test fixes no display size.
  const WindowScale expected = ChooseWindowScale(16, usable.w, usable.h);
  // The test needs a display too small for scale 16, which would take 640 * 16 = 10240 pixels in
  // width.
  ASSERT_TRUE(expected.reduced);
  int w = 0, h = 0;
  SDL_GetWindowSize(SDL_GetWindowFromID(1), &w, &h);
  // The window was created with zero sizes; its width comes from the picture's 640 pixels and the
  // reduced scale.
  EXPECT_EQ(w, 640 * expected.scale);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], "the window scale 16 does not fit the display (" + std::to_string(usable.w) + " x " +
                            std::to_string(usable.h) + " usable); using scale " + std::to_string(expected.scale));
  EXPECT_FALSE(IsWindowFullscreen());
}

// Alt+Enter switches, and the last state is still known once the window has
// gone, when the program stores it for the next run.
TEST_F(SdlBackendTest, FullScreenIsKnownToTheEnd) {
  Open(1);
  EXPECT_FALSE(IsWindowFullscreen());
  Push(Key(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT));
  Drain();
  EXPECT_TRUE(IsWindowFullscreen());
  DestroyWindow(m_window);
  EXPECT_TRUE(IsWindowFullscreen());
}

TEST_F(SdlBackendTest, ADriverWithoutAScreenCannotWaitForInput) {
  Open(1);
  // Only with a person at the screen can a modal dialog wait for its answer.
  EXPECT_EQ(CanWaitForInput(), std::string_view(SDL_GetCurrentVideoDriver()) != "dummy");
  ShutdownWindowSystem();
  // A second start in the same test, now headless; TearDown closes this one.
  ASSERT_TRUE(InitWindowSystem(WindowOptions{.headless = true}));
  EXPECT_FALSE(CanWaitForInput());
  SetNullWaitHook([] {});
  EXPECT_TRUE(CanWaitForInput()) << "the hook plays the input";
  // Takes the hook away again, which also keeps it from reaching later tests.
  SetNullWaitHook(nullptr);
  EXPECT_FALSE(CanWaitForInput());
}

TEST_F(SdlBackendTest, QuitAndTheCloseButtonBecomeWmClose) {
  Open(1);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  Push(close);
  const std::vector<Message> got = Drain();
  ASSERT_EQ(got.size(), 2u);
  for (const Message& m : got) {
    EXPECT_EQ(m.message, WM_CLOSE);
    // Neither event names an SDL window, yet both must be addressed to the game's window.
    EXPECT_EQ(m.window, m_window);
  }
}

TEST_F(SdlBackendTest, KeysTextAndFocusArrive) {
  Open(1);
  Push(Key(SDL_KEYDOWN, SDLK_F1, SDL_SCANCODE_F1));
  Push(Key(SDL_KEYUP, SDLK_F1, SDL_SCANCODE_F1));
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "\xC3\xBC", sizeof text.text.text);  // ü
  Push(text);
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Push(focus);
  const std::vector<Message> got = Drain();
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].message, WM_KEYDOWN);
  EXPECT_EQ(got[0].wParam, VK_F1);
  EXPECT_EQ(got[1].message, WM_KEYUP);
  EXPECT_EQ(got[2].message, WM_CHAR);
  // Two UTF-8 bytes make one character message: 0xC3 gives 3, 0xBC gives 0x3C, and 3 * 64 + 0x3C =
  // 0xFC.
  EXPECT_EQ(got[2].wParam, 0xFCu);
  EXPECT_EQ(got[3].message, WM_ACTIVATEAPP);
  // Zero says that the program is being deactivated.
  EXPECT_EQ(got[3].wParam, 0u);
}

TEST_F(SdlBackendTest, AltEnterIsTheWindowsAndNotTheGames) {
  Open(1);
  Push(Key(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT));
  Push(Key(SDL_KEYUP, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT));
  // The release must be swallowed along with the press, or the game would get a key-up without its
  // key-down.
  EXPECT_TRUE(Drain().empty());
  SDL_Window* window = SDL_GetWindowFromID(1);
  if (window == nullptr) window = SDL_GetKeyboardFocus();
  if (window != nullptr) {
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so a nonzero result
    // accepts either kind of full screen.
    EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
  }
  // The game can leave full screen (another program is to be seen).
  EXPECT_TRUE(IsWindowFullscreen());
  SetWindowFullscreen(false);
  EXPECT_FALSE(IsWindowFullscreen());
}

TEST_F(SdlBackendTest, AltReleasedAfterAltEnterDoesNotAskForTheWindowMenu) {
  Open(1);
  std::vector<WParam> commands;
  // The observer holds a reference to the local `commands`, so it must be removed before the test
  // ends.
  SetDefWindowProcObserver([&](const Message& m) {
    if (m.message == WM_SYSCOMMAND) commands.push_back(m.wParam);
  });
  // Dispatches every message, unlike Drain, because the menu command only shows up once the key
  // messages reach DefWindowProc.
  auto run = [](std::vector<SDL_Event> events) {
    for (const SDL_Event& e : events) Push(e);
    Message m;
    while (PeekMessage(m, PM_REMOVE)) DispatchMessage(m);
  };
  run({Key(SDL_KEYDOWN, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT),
       Key(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT),
       Key(SDL_KEYUP, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT), Key(SDL_KEYUP, SDLK_LALT, SDL_SCANCODE_LALT)});
  EXPECT_TRUE(commands.empty());
  // Alt alone still does.
  run({Key(SDL_KEYDOWN, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT), Key(SDL_KEYUP, SDLK_LALT, SDL_SCANCODE_LALT)});
  // The list was still empty, so this also proves that one press and release gives exactly one
  // command.
  EXPECT_EQ(commands, std::vector<WParam>{SC_KEYMENU});
  SetDefWindowProcObserver(nullptr);
}

TEST_F(SdlBackendTest, ThePadFollowsNumLock) {
  Open(1);
  // SDL reports the same key code with and without Num Lock; only the modifier state tells Home
  // from 7.
  Push(Key(SDL_KEYDOWN, SDLK_KP_7, SDL_SCANCODE_KP_7, 0));
  Push(Key(SDL_KEYUP, SDLK_KP_7, SDL_SCANCODE_KP_7, 0));
  Push(Key(SDL_KEYDOWN, SDLK_KP_7, SDL_SCANCODE_KP_7, KMOD_NUM));
  const std::vector<Message> got = Drain();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].message, WM_KEYDOWN);
  EXPECT_EQ(got[0].wParam, VK_HOME);
  EXPECT_EQ(got[1].message, WM_KEYUP);
  // The release must carry the same code as the press, or Home would seem to stay down.
  EXPECT_EQ(got[1].wParam, VK_HOME);
  EXPECT_EQ(got[2].message, WM_KEYDOWN);
  EXPECT_EQ(got[2].wParam, 0x67u);  // VK_NUMPAD7
}

TEST_F(SdlBackendTest, LockTogglesFollowTheSystem) {
  Open(1);
  Push(Key(SDL_KEYDOWN, SDLK_SCROLLLOCK, SDL_SCANCODE_SCROLLLOCK, KMOD_SCROLL));
  Drain();
  // Bit 0 is the toggle. The mask drops the pressed state, as no release was pushed.
  EXPECT_EQ(GetKeyState(VK_SCROLL) & 1, 1);
  // Switched off elsewhere; the next key tells.
  Push(Key(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, 0));
  Drain();
  EXPECT_EQ(GetKeyState(VK_SCROLL) & 1, 0);
}

TEST_F(SdlBackendTest, MousePositionsAreInPictureCoordinates) {
  Open(1);
  // Made larger by the user than a new window may be on the dummy display.
  SDL_SetWindowSize(SDL_GetWindowFromID(1), 1280, 960);
  // Clears what the resize queued, leaving the motion as the only message.
  Drain();
  Push(Motion(641, 959));
  const std::vector<Message> got = Drain();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].message, WM_MOUSEMOVE);
  // The window is twice the 640 x 480 picture, so 641 / 2 = 320 and 959 / 2 = 479, both rounded
  // down.
  EXPECT_EQ(got[0].lParam, MakeLParam(320, 479));
}

TEST_F(SdlBackendTest, PresentedFramesCanBeSaved) {
  Open(1);
  // Every pixel is index 1, the one palette entry given a colour.
  std::vector<std::uint8_t> picture(640 * 480, 1);
  Palette256 palette{};
  palette[1] = PaletteColor{10, 20, 30};
  GetWindowPresenter().Present(picture.data(), 640, 640, 480, palette);
  ASSERT_TRUE(LastPresentedFrame().IsValid());
  // Opaque alpha on top, then red 10 = 0x0A, green 20 = 0x14, blue 30 = 0x1E.
  EXPECT_EQ(LastPresentedFrame().pixels[0], 0xFF0A141Eu);
}

}  // namespace
}  // namespace platform
