// The pure mappings under the SDL back end: keys to virtual-key codes, text to
// Windows-1252, and window positions to picture coordinates.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/window/KeyMap.h"
#include "platform/window/Messages.h"
#include "platform/window/Viewport.h"

namespace platform {
namespace {

TEST(KeyMap, KeysTheGameUsesGetTheirWindowsCodes) {
  struct Case {
    SDL_Keycode key;
    SDL_Scancode scancode;
    std::uint32_t vk;
  };
  const Case cases[] = {
      {SDLK_F1, SDL_SCANCODE_F1, 112},          {SDLK_F5, SDL_SCANCODE_F5, 116},
      {SDLK_F9, SDL_SCANCODE_F9, 120},          {SDLK_F12, SDL_SCANCODE_F12, 123},
      {SDLK_LEFT, SDL_SCANCODE_LEFT, 37},       {SDLK_UP, SDL_SCANCODE_UP, 38},
      {SDLK_RIGHT, SDL_SCANCODE_RIGHT, 39},     {SDLK_DOWN, SDL_SCANCODE_DOWN, 40},
      {SDLK_SPACE, SDL_SCANCODE_SPACE, 32},     {SDLK_HOME, SDL_SCANCODE_HOME, 36},
      {SDLK_END, SDL_SCANCODE_END, 35},         {SDLK_DELETE, SDL_SCANCODE_DELETE, 46},
      {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 34}, {SDLK_TAB, SDL_SCANCODE_TAB, 9},
      {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27},   {SDLK_RETURN, SDL_SCANCODE_RETURN, 13},
      {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 13}, {SDLK_PAUSE, SDL_SCANCODE_PAUSE, 19},
      {SDLK_SCROLLLOCK, SDL_SCANCODE_SCROLLLOCK, 145},
      {SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, 106}, {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, 107},
      {SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, 109}, {SDLK_KP_7, SDL_SCANCODE_KP_7, 0x67},
      {SDLK_KP_0, SDL_SCANCODE_KP_0, 0x60},     {SDLK_a, SDL_SCANCODE_A, 'A'},
      {SDLK_m, SDL_SCANCODE_M, 'M'},            {SDLK_1, SDL_SCANCODE_1, '1'},
      {SDLK_0, SDL_SCANCODE_0, '0'},            {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, VK_SHIFT},
      {SDLK_RCTRL, SDL_SCANCODE_RCTRL, VK_CONTROL}, {SDLK_LALT, SDL_SCANCODE_LALT, VK_MENU},
      {SDLK_MINUS, SDL_SCANCODE_MINUS, VK_OEM_MINUS},
      // Layouts: the key typing "z" on a German keyboard sits where "y" is in
      // the US; the umlaut keys keep their position's code; the French digit
      // row types symbols but its keys are still the digits.
      {SDLK_z, SDL_SCANCODE_Y, 'Z'},            {0xE4, SDL_SCANCODE_APOSTROPHE, VK_OEM_7},
      {'&', SDL_SCANCODE_1, '1'},               {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0},
      {SDLK_AUDIONEXT, SDL_SCANCODE_AUDIONEXT, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VirtualKeyFromSdl(c.key, c.scancode), c.vk) << SDL_GetScancodeName(c.scancode);
  }
}

TEST(KeyMap, WithoutNumLockThePadIsTheEditingKeys) {
  // The match's Home, End, Delete and Page Down commands and the arrow
  // scrolling work from the pad with Num Lock off, as they did on Windows.
  struct Case {
    SDL_Keycode key;
    SDL_Scancode scancode;
    std::uint32_t off, on;
  };
  const Case cases[] = {
      {SDLK_KP_7, SDL_SCANCODE_KP_7, VK_HOME, 0x67},       {SDLK_KP_1, SDL_SCANCODE_KP_1, VK_END, 0x61},
      {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, VK_DELETE, VK_DECIMAL},
      {SDLK_KP_3, SDL_SCANCODE_KP_3, VK_NEXT, 0x63},       {SDLK_KP_9, SDL_SCANCODE_KP_9, VK_PRIOR, 0x69},
      {SDLK_KP_0, SDL_SCANCODE_KP_0, VK_INSERT, 0x60},     {SDLK_KP_5, SDL_SCANCODE_KP_5, VK_CLEAR, 0x65},
      {SDLK_KP_4, SDL_SCANCODE_KP_4, VK_LEFT, 0x64},       {SDLK_KP_8, SDL_SCANCODE_KP_8, VK_UP, 0x68},
      {SDLK_KP_6, SDL_SCANCODE_KP_6, VK_RIGHT, 0x66},      {SDLK_KP_2, SDL_SCANCODE_KP_2, VK_DOWN, 0x62},
      // The pad's operators and Enter, and the main keyboard, do not change.
      {SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY, VK_MULTIPLY},
      {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, VK_ADD, VK_ADD},
      {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, VK_RETURN, VK_RETURN},
      {SDLK_7, SDL_SCANCODE_7, '7', '7'},                  {SDLK_HOME, SDL_SCANCODE_HOME, VK_HOME, VK_HOME},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VirtualKeyFromSdl(c.key, c.scancode, false), c.off) << SDL_GetScancodeName(c.scancode);
    EXPECT_EQ(VirtualKeyFromSdl(c.key, c.scancode, true), c.on) << SDL_GetScancodeName(c.scancode);
  }
}

TEST(KeyMap, TextBecomesWindows1252) {
  struct Case {
    const char* utf8;
    std::string expected;
  };
  const Case cases[] = {
      {"abc", "abc"},
      {"\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F", "\xE4\xF6\xFC\xDF"},  // äöüß
      {"\xE2\x82\xAC", "\x80"},                                  // €
      {"\xE2\x80\x9E\xE2\x80\x9C", "\x84\x93"},                  // „“
      {"x\xE6\xBC\xA2y", "xy"},                                  // a character the code page lacks
      {"\xF0\x9F\x98\x80", ""},                                  // outside the basic plane
      {"\xC0\x80", ""},                                          // an over-long NUL
      {"a\xC3", "a"},                                            // cut short
      {"\x80z", "z"},                                            // stray continuation byte
      {"\xC3(", "("},                                            // a broken pair keeps what follows
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToWindows1252(c.utf8), c.expected) << c.utf8;
}

TEST(Viewport, PictureIsScaledByWholeFactorsAndCentred) {
  struct Case {
    int w, h;
    Viewport expected;
  };
  const Case cases[] = {
      {640, 480, {0, 0, 640, 480, 1}},
      {1280, 960, {0, 0, 1280, 960, 2}},
      {1920, 1080, {320, 60, 1280, 960, 2}},  // wide screen: bars left and right
      {1280, 1024, {0, 32, 1280, 960, 2}},    // 5:4 screen: bars above and below
      {3840, 2160, {640, 120, 2560, 1920, 4}},
      {800, 600, {80, 60, 640, 480, 1}},
      {320, 240, {0, 0, 320, 240, 0}},        // smaller than the picture: shrunk, aspect kept
      {600, 100, {233, 0, 133, 100, 0}},
      {0, 0, {0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ComputeViewport(c.w, c.h), c.expected) << c.w << "x" << c.h;
  }
}

// A window never grows past the usable part of the display.
TEST(Viewport, TheWindowScaleFitsTheDisplay) {
  struct Case {
    int requested, usableW, usableH;
    WindowScale expected;
  };
  const Case cases[] = {
      {0, 1920, 1050, {2, false}},   // the largest that fits, room left for the frame
      {0, 1280, 1024, {1, false}},   // 1280 x 960 leaves no room for a title bar
      {0, 3840, 2100, {4, false}},
      {0, 600, 400, {1, false}},     // even a tiny display gets a window
      {2, 1920, 1050, {2, false}},
      {3, 1920, 1050, {2, true}},
      {16, 1920, 1050, {2, true}},
      {16, 1024, 768, {1, true}},
      {5, 7680, 4200, {5, false}},
  };
  for (const Case& c : cases) {
    const WindowScale got = ChooseWindowScale(c.requested, c.usableW, c.usableH);
    EXPECT_EQ(got.scale, c.expected.scale) << c.requested << " on " << c.usableW << "x" << c.usableH;
    EXPECT_EQ(got.reduced, c.expected.reduced) << c.requested << " on " << c.usableW << "x" << c.usableH;
  }
}

TEST(Viewport, WindowPositionsMapToPicturePixels) {
  struct Case {
    const char* name;
    int windowW, windowH, drawableW, drawableH, x, y;
    Point expected;
  };
  const Case cases[] = {
      {"plain", 640, 480, 640, 480, 100, 200, {100, 200}},
      {"doubled", 1280, 960, 1280, 960, 641, 479, {320, 239}},
      {"bars", 1920, 1080, 1920, 1080, 320 + 2 * 10, 60 + 2 * 20, {10, 20}},
      {"on the left bar", 1920, 1080, 1920, 1080, 5, 500, {0, 220}},
      {"right of the picture", 1920, 1080, 1920, 1080, 1900, 1079, {639, 479}},
      {"outside the window", 640, 480, 640, 480, -30, 9000, {0, 479}},
      {"HiDPI, twice the pixels", 1280, 960, 2560, 1920, 640, 480, {320, 240}},
      {"shrunk", 320, 240, 320, 240, 160, 120, {320, 240}},
      {"no window", 0, 0, 0, 0, 10, 10, {0, 0}},
  };
  for (const Case& c : cases) {
    const Viewport vp = ComputeViewport(c.drawableW, c.drawableH);
    EXPECT_EQ(WindowToPicture(vp, c.windowW, c.windowH, c.drawableW, c.drawableH, c.x, c.y), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace platform
