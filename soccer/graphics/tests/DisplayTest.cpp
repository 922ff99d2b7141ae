/*
 * Checks the display holders, palettes, fonts and bitmaps against the platform layer. Tests on the
 * Screen fixture share the global DirectDraw, screen and palette objects: SetUp makes the display
 * in 640 x 480 x 8 and TearDown empties the globals for the next test. What reaches the display is
 * seen through a presenter that copies the frame, or by reading the back buffer's pixels. Items
 * come from libraries built in memory, whose palette formula (i, 255 - i, i / 2) gives the
 * expected colours.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "soccer/graphics/Display.h"
#include "soccer/graphics/Gdi.h"
#include "soccer/graphics/tests/PictureFixtures.h"

using namespace fixtures;
using platform::DD_OK;
using platform::E_FAIL;

namespace {

platform::WindowHandle g_window = 1;

class Screen : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(g_DirectDraw.Create(g_window, 0x13), DD_OK);
    ASSERT_EQ(g_DirectDraw->SetDisplayMode(640, 480, 8), DD_OK);
  }
  void TearDown() override {
    // The presenters are locals of the test bodies and already gone here, so the platform must not
    // keep a pointer to one.
    platform::SetPresenter(nullptr);
    // The palette and the screen are globals that outlive the test; they are released before the
    // DirectDraw object that made them.
    g_Palette.Release();
    g_Screen.Release();
    g_DirectDraw.Release();
  }
};

// Keeps a copy of the last frame and counts the calls, so a test can look at the pixels after the
// flip or blit has returned.
class KeepingPresenter : public platform::IPresenter {
 public:
  void Present(const std::uint8_t* indices, int rowBytes, int columns, int rows,
               const platform::Palette256& palette) override {
    ++flips;
    // Whole rows are copied, padding included, so At must step by the pitch and not by the width.
    pixels.assign(indices, indices + static_cast<std::size_t>(rowBytes) * rows);
    pitch = rowBytes;
    width = columns;
    colours = palette;
  }
  std::uint8_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * pitch + x]; }
  int flips = 0, pitch = 0, width = 0;
  std::vector<std::uint8_t> pixels;
  platform::Palette256 colours{};
};

}  // namespace

TEST_F(Screen, HoldersFromADisplayThatWentDropTheirPointersOnceANewOneIsMade) {
  // A surface and a palette outlive the DirectDraw object that made them, and
  // a new one is made before they are let go: their interfaces died with the
  // old object and must not be released (or drawn with) again.
  CSurface surface(0, 8, 8, kNoColorKey);
  ASSERT_EQ(surface.Create(g_DirectDraw), DD_OK);
  auto library = MakeLibrary({{"PALETTE.ACT", MakeAct(768)}});
  CDirectDrawPalette palette;
  ASSERT_EQ(palette.Load(*library, "PALETTE.ACT", g_DirectDraw), DD_OK);
  ASSERT_EQ(g_DirectDraw.Create(g_window, 0x13), DD_OK);
  EXPECT_EQ(surface.Release(), 0u);
  EXPECT_FALSE(static_cast<bool>(surface));
  // Made anew on the new object, they are released as usual.
  ASSERT_EQ(surface.Create(g_DirectDraw), DD_OK);
  // Unlike the surface, the palette was not released after the display changed, so this Load runs
  // over a holder whose pointer is stale. The count of 2 below is the new pair.
  ASSERT_EQ(palette.Load(*library, "PALETTE.ACT", g_DirectDraw), DD_OK);
  EXPECT_EQ(g_DirectDraw->ChildCount(), 2u);
  surface.Release();
  palette.Release();
  EXPECT_EQ(g_DirectDraw->ChildCount(), 0u);
}

TEST_F(Screen, ActPalettesNeedAtLeast768Bytes) {
  // 256 entries of 3 bytes need 768 bytes; 767 cuts off the last blue value. 772 adds four bytes
  // that must not change the entries.
  struct Case {
    std::size_t size;
    HRESULT expected;
  } cases[] = {{0, E_FAIL}, {1, E_FAIL}, {767, E_FAIL}, {768, DD_OK}, {772, DD_OK}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    Bytes act = MakeAct(c.size);
    if (c.size == 772) std::memcpy(act.data() + 768, "\x00\x01\xFF\xFF", 4);  // a trailing count
    auto library = MakeLibrary({{"PALETTE.ACT", act}});
    CDirectDrawPalette palette;
    EXPECT_EQ(palette.Load(*library, "PALETTE.ACT", g_DirectDraw), c.expected);
    EXPECT_EQ(static_cast<bool>(palette), c.expected == DD_OK);
    if (c.expected != DD_OK) continue;
    EXPECT_EQ(palette->Caps(), platform::DDPCAPS_8BIT);  // no DDPCAPS_ALLOW256
    for (int i = 0; i < 256; ++i) {
      const platform::PaletteEntry& e = palette->Entries()[i];
      ASSERT_EQ(e.red, i);
      ASSERT_EQ(e.green, 255 - i);
      ASSERT_EQ(e.blue, i / 2);
      ASSERT_EQ(e.flags, platform::PC_NOCOLLAPSE);
    }
  }
  auto library = MakeLibrary({{"OTHER.ACT", MakeAct(768)}});
  EXPECT_EQ(g_Palette.Load(*library, "PALETTE.ACT", g_DirectDraw), E_FAIL);
}

TEST_F(Screen, OnlyCreatePrimaryMakesTheScreenAndFlipShowsTheBackBuffer) {
  EXPECT_EQ(g_Screen.Create(g_DirectDraw), DD_OK);
  EXPECT_FALSE(static_cast<bool>(g_Screen));
  ASSERT_EQ(g_Screen.CreatePrimary(1, g_DirectDraw), DD_OK);
  ASSERT_TRUE(static_cast<bool>(g_Screen.m_backBuffer));
  EXPECT_EQ(g_Screen->Caps() & 0x218u, 0x218u);
  EXPECT_EQ(g_Screen.m_width, 640u);

  auto library = MakeLibrary({{"FRONTEND.ACT", MakeAct(768)}});
  ASSERT_EQ(g_Palette.Load(*library, "FRONTEND.ACT", g_DirectDraw), DD_OK);
  ASSERT_EQ(g_Screen->SetPalette(g_Palette.Get()), DD_OK);

  KeepingPresenter presenter;
  platform::SetPresenter(&presenter);
  // Index 40 is (40, 215, 20) in the test palette, which gives the green value checked below: 255
  // - 40 = 215.
  ASSERT_EQ(ClearSurface(g_Screen.m_backBuffer, 40), DD_OK);
  ASSERT_EQ(g_Screen->Flip(nullptr, platform::DDFLIP_WAIT), DD_OK);
  ASSERT_EQ(presenter.flips, 1);
  EXPECT_EQ(presenter.width, 640);
  EXPECT_EQ(presenter.At(639, 479), 40);
  EXPECT_EQ(presenter.colours[40].r, 40);
  EXPECT_EQ(presenter.colours[40].g, 215);

  // The primary surface is restored (with its back buffer) after a loss.
  g_Screen->MarkLost();
  EXPECT_EQ(g_Screen.m_backBuffer->IsLost(), platform::DDERR_SURFACELOST);
  EXPECT_EQ(g_Screen.RestoreIfLost(), DD_OK);
  EXPECT_EQ(g_Screen.m_backBuffer->IsLost(), DD_OK);

  // Releasing the screen lets the back buffer go with it; a new primary
  // surface can be made afterwards.
  g_Screen->SetPalette(nullptr);
  g_Palette.Release();
  g_Screen.Release();
  EXPECT_FALSE(static_cast<bool>(g_Screen.m_backBuffer));
  // Reaching 0 needs the palette gone as well as the screen and its back buffer.
  EXPECT_EQ(g_DirectDraw->ChildCount(), 0u);
  EXPECT_EQ(g_Screen.CreatePrimary(1, g_DirectDraw), DD_OK);
}

TEST_F(Screen, WindowCopyBlitsThroughAClipperThatIsGoneAfterwards) {
  ASSERT_EQ(g_Screen.CreatePrimary(1, g_DirectDraw), DD_OK);
  Bx2 b;
  b.width = 2;
  b.height = 2;
  b.pixels = {1, 2, 3, 4};
  auto library = MakeLibrary({{"SPLASH.BX2", MakeBx2(b)}});
  CBitmapSurface splash(*library, "SPLASH.BX2", platform::DDSCAPS_SYSTEMMEMORY);
  ASSERT_EQ(splash.Create(g_DirectDraw), DD_OK);
  // Taken with the screen and the splash already made, so a clipper left behind would show as one
  // more.
  const std::size_t before = g_DirectDraw->ChildCount();
  KeepingPresenter presenter;
  platform::SetPresenter(&presenter);
  // The window rectangle reaches past the screen: the clipper cuts it.
  ASSERT_EQ(g_Screen.CopyToWindow(g_DirectDraw, g_window, splash, {600, 440, 680, 520}), DD_OK);
  EXPECT_EQ(presenter.flips, 1);  // painting the primary surface shows at once
  // The 80 x 80 rectangle gives each of the four source pixels a 40 x 40 block. Pixel 1 fills x
  // 600 to 639 and y 440 to 479, just the part the screen shows.
  EXPECT_EQ(presenter.At(600, 440), 1);
  EXPECT_EQ(presenter.At(639, 479), 1);  // the top left quarter of an 80 x 80 stretch
  EXPECT_EQ(g_DirectDraw->ChildCount(), before);  // the clipper was released
  // The right edge 680 is past 640 and the bottom 520 past 480, which a Blt without a clipper
  // refuses.
  platform::Rect outside{600, 440, 680, 520};
  EXPECT_EQ(g_Screen->Blt(&outside, splash.Get(), nullptr, platform::DDBLT_WAIT, nullptr),
            platform::DDERR_INVALIDRECT);  // and is no longer attached
}

TEST(Fonts, BoldWithWeight400BecomesBoldWeight) {
  // Bold replaces the weight when it is exactly 400: in the table 600 and 0 go through unchanged
  // even with kBold.
  struct Case {
    std::uint32_t style;
    std::int32_t weight;
    std::int32_t expectedWeight;
  } cases[] = {
      {CFont::kBold, 400, 700},
      {CFont::kBold, 600, 600},
      {0, 400, 400},
      {CFont::kItalic | CFont::kUnderline, 400, 400},
      {CFont::kBold | CFont::kItalic, 0, 0},
  };
  for (const Case& c : cases) {
    CFont font("Verdana", 14, 0x20, c.style, c.weight);
    platform::LogFont log;
    ASSERT_TRUE(platform::GetFontObject(font, &log));
    EXPECT_EQ(log.weight, c.expectedWeight);
    EXPECT_EQ(log.italic, (c.style & CFont::kItalic) ? 1 : 0);
    EXPECT_EQ(log.underline, (c.style & CFont::kUnderline) ? 1 : 0);
    EXPECT_EQ(log.height, 14);
    EXPECT_EQ(log.pitchAndFamily, 0x20);
    EXPECT_STREQ(log.faceName, "Verdana");
    EXPECT_EQ(log.width, 0);
    EXPECT_EQ(log.charSet, 0);
  }
  platform::LogFont scoreboard;
  ASSERT_TRUE(platform::GetFontObject(g_FontScoreboard, &scoreboard));
  EXPECT_EQ(scoreboard.weight, 700);
  EXPECT_STREQ(scoreboard.faceName, "Courier New");
}

TEST_F(Screen, ScoreboardTextOnTheBackBufferUsesTheNearestColour) {
  ASSERT_EQ(g_Screen.CreatePrimary(1, g_DirectDraw), DD_OK);
  auto library = MakeLibrary({{"PALETTE.ACT", MakeAct(768)}});
  ASSERT_EQ(g_Palette.Load(*library, "PALETTE.ACT", g_DirectDraw), DD_OK);
  ASSERT_EQ(g_Screen->SetPalette(g_Palette.Get()), DD_OK);
  ASSERT_EQ(ClearSurface(g_Screen.m_backBuffer, 0), DD_OK);
  // The test palette has no white: entry i is (i, 255 - i, i / 2); the
  // nearest to (255, 255, 255) is the one with the least squared distance.
  int best = 0, bestDistance = 1 << 30;
  for (int i = 0; i < 256; ++i) {
    // Entry green is 255 - i, so its distance from 255 is i itself. The sum is least at i = 170,
    // entry (170, 85, 85): 85, 170 and 170 squared give 7225 + 28900 + 28900 = 65025.
    const int dr = 255 - i, dg = i, db = 255 - i / 2;
    if (dr * dr + dg * dg + db * db < bestDistance) {
      bestDistance = dr * dr + dg * dg + db * db;
      best = i;
    }
  }
  platform::HDC dc = nullptr;
  ASSERT_EQ(g_Screen.m_backBuffer->GetDC(&dc), DD_OK);
  platform::HGDIOBJ old = platform::SelectObject(dc, g_FontScoreboard);
  platform::SetTextColor(dc, platform::RGB(255, 255, 255));
  // Leaves the pixels around the glyphs at index 0 instead of filling the text cells with the
  // background colour.
  platform::SetBkMode(dc, platform::TRANSPARENT);
  ASSERT_TRUE(platform::TextOutA(dc, 15, 10, "ABC 2", 5));
  // The old font goes back in before the DC is released, so the DC does not keep the shared font
  // selected.
  platform::SelectObject(dc, old);
  ASSERT_EQ(g_Screen.m_backBuffer->ReleaseDC(dc), DD_OK);
  std::map<int, int> seen;
  const platform::Surface* back = g_Screen.m_backBuffer.Get();
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) ++seen[back->Pixels()[y * back->Pitch() + x]];
  // Two indices: the cleared 0 and the text colour. The size is checked before seen[best] is read,
  // because operator[] would add a missing key and change it.
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_GT(seen[best], 20);
}

TEST(Bitmaps, CBitmapReadsRtBitmapResources) {
  const Bytes rgb(4 * 3 * 3, 128);
  auto library = MakeLibrary({{"BANNER", MakeDib24(4, 3, rgb), true}, {"RAW", MakeAct(768)}});
  // The name differs in case from the item's and is still found.
  CBitmap banner(*library, "Banner");
  EXPECT_NE(banner.Get(), nullptr);
  EXPECT_EQ(banner.m_width, 4);
  EXPECT_EQ(banner.m_height, 3);
  CBitmap raw(*library, "RAW");  // raw data is no bitmap
  EXPECT_EQ(raw.Get(), nullptr);
  EXPECT_EQ(raw.m_width, 0);
}
