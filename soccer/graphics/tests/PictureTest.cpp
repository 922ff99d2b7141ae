/*
 * Checks how pictures are read, restored, registered and drawn, on a DirectDraw object made anew
 * for each test. Items are built with the fixtures and wrapped in a library held in memory;
 * surfaces are created from it and their bytes read back through At or RowsEqual. Drawing is
 * compared with values worked out in the test from the source pixels. The DirectDraw object and
 * the scratch surface are shared globals: TearDown lets go of the first and unsets the second,
 * while the test that creates the scratch surface releases it itself.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "soccer/graphics/Display.h"
#include "soccer/graphics/MatchPictures.h"
#include "soccer/graphics/Surface.h"
#include "soccer/graphics/tests/PictureFixtures.h"

using namespace fixtures;
using platform::DD_OK;
using platform::E_FAIL;

namespace {

platform::WindowHandle g_window = 1;

// Every test starts with the program's DirectDraw object in 640 x 480 x 8 and
// lets it go at the end, as the program does at exit.
class Pictures : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(g_DirectDraw.Create(g_window, 0x13), DD_OK);
    ASSERT_EQ(g_DirectDraw->SetDisplayMode(640, 480, 8), DD_OK);
  }
  void TearDown() override {
    // Drops the scratch pointer before the display goes, so that no later test draws through a
    // surface of an old DirectDraw object.
    SetScratchSurface(nullptr);
    g_DirectDraw.Release();
  }

  static std::uint8_t At(const CDirectDrawSurface& s, std::uint32_t x, std::uint32_t y) {
    return s->Pixels()[y * s->Pitch() + x];
  }
  // Compares row by row because the surface's rows are Pitch bytes apart while `pixels` is packed
  // at `width`; the padding is not looked at.
  static bool RowsEqual(const CDirectDrawSurface& s, const Bytes& pixels, std::uint32_t width,
                        std::uint32_t rows) {
    for (std::uint32_t y = 0; y < rows; ++y)
      if (std::memcmp(s->Pixels() + y * s->Pitch(), pixels.data() + y * width, width) != 0) return false;
    return true;
  }
};

}  // namespace

TEST_F(Pictures, HeaderChecks) {
  // The kind tells how far Create came. A refused header leaves kNotLoaded; the huge picture's
  // header is accepted, so its kind is already kBx2 when making the 2^30 x 2^30 surface fails.
  // Flags 0x80000001 include the valid bit 0 and are refused for the other bit.
  struct Case {
    const char* what;
    std::function<void(Bx2&)> change;
    HRESULT expected;
    std::uint32_t kind;
  } cases[] = {
      {"plain", [](Bx2&) {}, DD_OK, CBitmapSurface::kBx2},
      {"compressed", [](Bx2& b) { b.flags = 1; }, DD_OK, CBitmapSurface::kBx2Compressed},
      {"unknown flag bit", [](Bx2& b) { b.flags = 2; }, E_FAIL, CBitmapSurface::kNotLoaded},
      {"high flag bit", [](Bx2& b) { b.flags = 0x80000001u; }, E_FAIL, CBitmapSurface::kNotLoaded},
      {"magic", [](Bx2& b) { b.magic = 0x4258; }, E_FAIL, CBitmapSurface::kNotLoaded},
      {"header size", [](Bx2& b) { b.headerSize = 28; }, E_FAIL, CBitmapSurface::kNotLoaded},
      {"16 bits", [](Bx2& b) { b.bitsPerPixel = 16; }, E_FAIL, CBitmapSurface::kNotLoaded},
      {"huge", [](Bx2& b) { b.width = b.height = 0x40000000u; }, platform::DDERR_OUTOFMEMORY,
       CBitmapSurface::kBx2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bx2 b;
    b.width = 6;
    b.height = 3;
    b.pixels = PatternPixels(6, 3);
    // Applied after the pixels are made, so a changed size or depth does not alter the body: the
    // huge picture still carries 18 bytes.
    c.change(b);
    auto library = MakeLibrary({{"PIC.BX2", MakeBx2(b)}});
    CBitmapSurface picture(*library, "pic.bx2");  // names compare without regard to case
    EXPECT_EQ(picture.Create(g_DirectDraw), c.expected);
    EXPECT_EQ(picture.m_kind, c.kind);
    EXPECT_EQ(static_cast<bool>(picture), c.expected == DD_OK);
  }
  // A header cut short.
  Bytes shortItem = MakeBx2(Bx2{});
  // A default Bx2 gives the 24-byte header alone, so 23 bytes is one too few.
  shortItem.resize(23);
  auto library = MakeLibrary({{"PIC.BX2", shortItem}});
  CBitmapSurface picture(*library, "PIC.BX2");
  EXPECT_EQ(picture.Create(g_DirectDraw), E_FAIL);
}

TEST_F(Pictures, PlainAndCompressedPixelsLandRowByRowWithTheHeaderKey) {
  for (std::uint32_t flags : {0u, 1u}) {
    SCOPED_TRACE(flags);
    Bx2 b;
    b.flags = flags;
    b.width = 5;  // not a multiple of the pitch
    b.height = 7;
    b.transparent = 9;
    b.pixels = PatternPixels(5, 7);
    auto library = MakeLibrary({{"PIC.BX2", MakeBx2(b)}});
    CBitmapSurface picture(*library, "PIC.BX2", platform::DDSCAPS_SYSTEMMEMORY);
    ASSERT_EQ(picture.Create(g_DirectDraw), DD_OK);
    EXPECT_EQ(picture.m_width, 5u);
    EXPECT_EQ(picture.m_height, 7u);
    EXPECT_EQ(picture->Caps(), platform::DDSCAPS_SYSTEMMEMORY);
    // Makes sure the rows have padding; without it a body copied in one piece would pass the row
    // check too.
    EXPECT_GT(picture->Pitch(), 5);
    EXPECT_TRUE(RowsEqual(picture, b.pixels, 5, 7));
    // The picture was made with kNoColorKey, so the header's 9 takes its place and is set on the
    // surface as a range of one colour.
    EXPECT_EQ(picture.m_colorKey, 9u);
    platform::ColorKey key;
    ASSERT_EQ(picture->GetColorKey(platform::DDCKEY_SRCBLT, &key), DD_OK);
    EXPECT_EQ(key.low, 9u);
    EXPECT_EQ(key.high, 9u);
  }
}

TEST_F(Pictures, ShortBodyFailsOnTheFirstShortRowAndKeepsTheRowsBefore) {
  const std::uint32_t w = 64, h = 16;
  for (std::uint32_t flags : {0u, 1u}) {
    SCOPED_TRACE(flags);
    Bx2 b;
    b.flags = flags;
    b.width = w;
    b.height = h;
    b.pixels.resize(w * h);
    std::uint32_t seed = 12345;  // noise, so that half the stream is about half the rows
    for (auto& p : b.pixels) p = static_cast<std::uint8_t>((seed = seed * 1103515245u + 12345u) >> 24);
    Bytes item = MakeBx2(b);
    // Plain: five and a half rows. Compressed: the stream without its last
    // part, so inflating stops early.
    item.resize(flags == 0 ? 24 + w * 5 + w / 2 : 24 + (item.size() - 24) / 2);
    auto library = MakeLibrary({{"PIC.BX2", item}});
    CBitmapSurface picture(*library, "PIC.BX2");
    EXPECT_EQ(picture.Create(g_DirectDraw), E_FAIL);
    ASSERT_TRUE(static_cast<bool>(picture));  // the surface stays with what was written
    if (flags == 0) {
      EXPECT_TRUE(RowsEqual(picture, b.pixels, w, 5));
      EXPECT_EQ(At(picture, 0, 5), b.pixels[5 * w]);  // part of the short row
      // Rows after the short one are not reached and keep the 0 of the new surface.
      EXPECT_EQ(At(picture, 0, 6), 0);
    } else {
      // Half the stream gives about 8 of the 16 rows, but the exact number depends on zlib; asking
      // for four leaves a margin.
      EXPECT_TRUE(RowsEqual(picture, b.pixels, w, 4));
      EXPECT_FALSE(RowsEqual(picture, b.pixels, w, h));
    }
  }
}

TEST_F(Pictures, ExplicitKeyWinsAndHeightZeroSucceeds) {
  Bx2 b;
  b.width = 4;
  b.height = 2;
  b.transparent = 9;
  b.pixels = PatternPixels(4, 2);
  // With no pixels the compressed body is just an empty zlib stream; Create has no row to fill and
  // succeeds with the kind set.
  Bx2 empty;
  empty.width = 4;
  empty.height = 0;
  empty.flags = 1;
  auto library = MakeLibrary({{"PIC.BX2", MakeBx2(b)}, {"EMPTY.BX2", MakeBx2(empty)}});
  CBitmapSurface keyed(*library, "PIC.BX2", 0, 254);
  ASSERT_EQ(keyed.Create(g_DirectDraw), DD_OK);
  EXPECT_EQ(keyed.m_colorKey, 254u);
  EXPECT_EQ(keyed->Key().low, 254u);
  CBitmapSurface nothing(*library, "EMPTY.BX2");
  EXPECT_EQ(nothing.Create(g_DirectDraw), DD_OK);
  EXPECT_EQ(nothing.m_height, 0u);
  EXPECT_EQ(nothing.m_kind, CBitmapSurface::kBx2Compressed);
}

TEST_F(Pictures, WindowsBitmapIsTheFallbackAndRestoresLikeTheOthers) {
  // A 3 x 2 bitmap of pure red, green and blue pixels, matched to the
  // primary surface's palette.
  const Bytes rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 255, 0, 255, 0, 255, 0, 0};
  Bx2 b;
  b.width = 2;
  b.height = 2;
  b.flags = 1;
  b.pixels = PatternPixels(2, 2);
  auto library = MakeLibrary({{"LOGO", MakeDib24(3, 2, rgb), true}, {"PIC.BX2", MakeBx2(b)}});

  CScreen screen;
  ASSERT_EQ(screen.CreatePrimary(1, g_DirectDraw), DD_OK);
  // No entry equals a pure colour, so the match must go by distance: in squares, (255, 0, 0) is 25
  // away from entry 10 and 65025 from the black entries.
  platform::PaletteEntry entries[256] = {};
  entries[10] = {250, 0, 0, platform::PC_NOCOLLAPSE};
  entries[20] = {0, 250, 0, platform::PC_NOCOLLAPSE};
  entries[30] = {0, 0, 250, platform::PC_NOCOLLAPSE};
  platform::Palette* palette = nullptr;
  ASSERT_EQ(g_DirectDraw->CreatePalette(platform::DDPCAPS_8BIT, entries, &palette, nullptr), DD_OK);
  screen->SetPalette(palette);
  palette->Release();

  CBitmapSurface logo(*library, "logo");
  ASSERT_EQ(logo.Create(g_DirectDraw), DD_OK);
  EXPECT_EQ(logo.m_kind, CBitmapSurface::kWindowsBitmap);
  EXPECT_EQ(logo.m_width, 3u);
  EXPECT_EQ(logo.m_height, 2u);
  // `rgb` holds red, green, blue and then blue, green, red. The DIB stores the rows bottom-up, so
  // a loader that kept the stored order would swap these two.
  const std::uint8_t expected[2][3] = {{10, 20, 30}, {30, 20, 10}};
  for (std::uint32_t y = 0; y < 2; ++y)
    for (std::uint32_t x = 0; x < 3; ++x) EXPECT_EQ(At(logo, x, y), expected[y][x]);

  CBitmapSurface picture(*library, "PIC.BX2");
  ASSERT_EQ(picture.Create(g_DirectDraw), DD_OK);
  CBitmapSurface missing(*library, "NONE.BX2");
  EXPECT_EQ(missing.Create(g_DirectDraw), E_FAIL);

  // A lost surface comes back with its pixels read again.
  EXPECT_EQ(logo.RestoreIfLost(), DD_OK);
  logo->MarkLost();
  picture->MarkLost();
  // The loss clears the pixels, so the values checked after the restore must have been read from
  // the library again.
  EXPECT_EQ(At(logo, 0, 0), 0);
  EXPECT_EQ(logo.RestoreIfLost(), DD_OK);
  EXPECT_EQ(picture.RestoreIfLost(), DD_OK);
  EXPECT_EQ(At(logo, 2, 1), 10);
  EXPECT_TRUE(RowsEqual(picture, b.pixels, 2, 2));
  EXPECT_EQ(missing.RestoreIfLost(), DD_OK);  // nothing to restore
}

// The drawing primitive against a per-pixel reference: every destination
// pixel inside the clip rectangle shows the source pixel that lands on it.
TEST_F(Pictures, DrawImageClipsOnEveryEdge) {
  Bx2 b;
  b.width = 8;
  b.height = 8;
  b.pixels = PatternPixels(8, 8);
  b.pixels[2 * 8 + 3] = 254;  // a transparent pixel inside the drawn part
  b.transparent = 254;
  auto library = MakeLibrary({{"SHEET.BX2", MakeBx2(b)}});
  CBitmapSurface sheet(*library, "SHEET.BX2");
  ASSERT_EQ(sheet.Create(g_DirectDraw), DD_OK);
  CSurface target(0, 20, 20, kNoColorKey);
  ASSERT_EQ(target.Create(g_DirectDraw), DD_OK);

  const platform::Rect source{1, 1, 7, 6};  // 6 x 5 of the sheet
  // The clip's right and bottom are exclusive. At x = 100 the 6 columns are -2 to 3 and just
  // column 3 shows; at x = 99 they end at 2 and nothing does. At x = 119 they start at 17, the
  // first column past the clip. Likewise y = 200 ends at row 3 and y = 217 starts at row 16.
  struct Case {
    const char* what;
    std::int32_t x, y;
  } cases[] = {
      // The destination corner is (x - 102, y - 201); the clip is (3, 4, 17, 16).
      {"inside", 110, 210},           {"left edge", 102, 210},      {"top edge", 110, 202},
      {"right edge", 116, 210},       {"bottom edge", 110, 215},    {"top left corner", 101, 201},
      {"just inside left", 100, 210}, {"outside left", 99, 210},    {"outside right", 119, 210},
      {"outside top", 110, 200},      {"outside bottom", 110, 217}, {"far outside", -100000, 5},
  };
  CDrawTarget t;
  t.m_surface = &target;
  t.m_clip = {3, 4, 17, 16};
  t.m_originX = 100;
  t.m_originY = 200;
  const std::int32_t hotX = 2, hotY = 1;
  for (const Case& c : cases) {
    // Each position is drawn twice: without a key the 254 is copied like any colour, with key 254
    // the cleared 7 shows through.
    for (std::uint32_t key : {kNoColorKey, 254u}) {
    SCOPED_TRACE(testing::Message() << c.what << " key " << key);
    ClearSurface(target, 7);
    ASSERT_EQ(DrawImage(t, sheet, source, hotX, hotY, key, c.x, c.y), DD_OK);
    const std::int32_t dx = c.x - t.m_originX - hotX;
    const std::int32_t dy = c.y - t.m_originY - hotY;
    int drawn = 0;
    for (std::int32_t py = 0; py < 20; ++py) {
      for (std::int32_t px = 0; px < 20; ++px) {
        std::uint8_t want = 7;
        // Goes back from a target pixel to the sheet. For "inside" the corner is (8, 9), so target
        // pixel (10, 10) comes from sheet pixel (3, 2), the transparent one.
        const std::int32_t sx = px - dx + source.left, sy = py - dy + source.top;
        const bool inClip = px >= t.m_clip.left && px < t.m_clip.right && py >= t.m_clip.top && py < t.m_clip.bottom;
        if (inClip && sx >= source.left && sx < source.right && sy >= source.top && sy < source.bottom) {
          want = b.pixels[sy * 8 + sx];
          if (key == 254 && want == 254) want = 7;
          // Counts the pixels that land in the clip, transparent ones too, so the check after the
          // loops proves that the case is what its name says.
          ++drawn;
        }
        ASSERT_EQ(At(target, px, py), want) << px << "," << py;
      }
    }
    if (std::strstr(c.what, "outside") != nullptr) EXPECT_EQ(drawn, 0);
    else EXPECT_GT(drawn, 0);
    }
  }
}

TEST_F(Pictures, RecolouringMapsThroughTheTableAndKeeps254Transparent) {
  ASSERT_EQ(g_ScratchSurface.Create(g_DirectDraw), DD_OK);
  SetScratchSurface(&g_ScratchSurface);
  Bx2 b;
  b.width = 4;
  b.height = 3;
  b.transparent = 254;
  b.pixels = PatternPixels(4, 3);
  b.pixels[5] = 254;
  auto library = MakeLibrary({{"FIG.BX2", MakeBx2(b)}});
  CBitmapSurface figure(*library, "FIG.BX2");
  ASSERT_EQ(figure.Create(g_DirectDraw), DD_OK);
  CSurface target(0, 8, 8, kNoColorKey);
  ASSERT_EQ(target.Create(g_DirectDraw), DD_OK);
  ClearSurface(target, 3);

  std::uint8_t table[256];
  // Flipping one bit leaves no index unchanged, so a pixel that bypassed the table would show.
  for (int i = 0; i < 256; ++i) table[i] = static_cast<std::uint8_t>(i ^ 0x40);
  // The scratch surface's key is 254, so transparent pixels must still be 254 after the table. The
  // formula would turn them into 190, a visible colour.
  table[254] = 254;
  CDrawTarget t{&target, {0, 0, 8, 8}, 0, 0};
  ASSERT_EQ(DrawImage(t, figure, {0, 0, 4, 3}, 0, 0, 254, 2, 2, table), DD_OK);
  for (std::uint32_t y = 0; y < 3; ++y)
    for (std::uint32_t x = 0; x < 4; ++x) {
      const std::uint8_t p = b.pixels[y * 4 + x];
      EXPECT_EQ(At(target, x + 2, y + 2), p == 254 ? 3 : p ^ 0x40) << x << "," << y;
    }
  EXPECT_EQ(At(target, 1, 1), 3);
  // The source itself is untouched.
  EXPECT_TRUE(RowsEqual(figure, b.pixels, 4, 3));

  // Without a scratch surface the picture is drawn as it is.
  SetScratchSurface(nullptr);
  ASSERT_EQ(DrawImage(t, figure, {0, 0, 4, 3}, 0, 0, 254, 2, 2, table), DD_OK);
  // The recoloured draw left 65 here (1 ^ 0x40) and this one puts 1 over it, so the check cannot
  // pass on the old pixel.
  EXPECT_EQ(At(target, 2, 2), b.pixels[0]);
  g_ScratchSurface.Release();
}

TEST_F(Pictures, RegistryHolds128AndReleasesLastFirst) {
  CSurfaces registry(128);
  std::vector<std::unique_ptr<CSurface>> surfaces;
  for (int i = 0; i < 129; ++i) {
    surfaces.push_back(std::make_unique<CSurface>(0, 2, 2, kNoColorKey));
    EXPECT_EQ(registry.Register(*surfaces.back()), i < 128);
  }
  EXPECT_EQ(registry.Count(), 128);
  int made = 0;
  ASSERT_EQ(registry.CreateAll(g_DirectDraw, [&made] { ++made; }), DD_OK);
  EXPECT_EQ(made, 128);
  EXPECT_EQ(g_DirectDraw->ChildCount(), 128u);
  registry.ReleaseAll();
  EXPECT_EQ(registry.Count(), 0);
  EXPECT_EQ(g_DirectDraw->ChildCount(), 0u);
  EXPECT_FALSE(static_cast<bool>(*surfaces[0]));
  EXPECT_EQ(surfaces[0]->Release(), 0u);  // nothing held: nothing done

  // Creating stops at the first picture that fails.
  auto library = MakeLibrary({{"BAD.BX2", Bytes(30, 0)}});
  // Thirty zero bytes are long enough for a header, but the magic is 0, so Create fails.
  CBitmapSurface bad(*library, "BAD.BX2");
  CSurfaces match(128);
  match.Register(*surfaces[0]);
  match.Register(bad);
  match.Register(*surfaces[1]);
  int failed = -1;
  made = 0;
  EXPECT_EQ(match.CreateAll(g_DirectDraw, [&made] { ++made; }, &failed), E_FAIL);
  // `bad` sits at index 1. Progress ran for the surface before it and not for the failed one, and
  // surfaces[1] behind it stays unmade.
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(made, 1);
  EXPECT_FALSE(static_cast<bool>(*surfaces[1]));
  match.ReleaseAll();
}

TEST_F(Pictures, SurfacesOutlivingDirectDrawAreDroppedNotReleased) {
  // Counted before the block because the global holders are users as well; the test looks at the
  // difference.
  const int users = comUsers::Count();
  {
    auto surface = std::make_unique<CSurface>(0, 4, 4, 1);
    CDirectDrawPalette palette;
    EXPECT_EQ(comUsers::Count(), users + 2);
    ASSERT_EQ(surface->Create(g_DirectDraw), DD_OK);
    auto library = MakeLibrary({{"PALETTE.ACT", MakeAct(768)}});
    ASSERT_EQ(palette.Load(*library, "PALETTE.ACT", g_DirectDraw), DD_OK);
    (*surface)->SetPalette(palette.Get());
    // DirectDraw goes first; its surfaces and palettes die with it, so the
    // holders must not release them again (ASan sees any use of them).
    g_DirectDraw.Release();
    EXPECT_EQ(surface->Release(), 0u);
  }
  EXPECT_EQ(comUsers::Count(), users);
  EXPECT_EQ(platform::ComInitCount(), 1);  // the globals still hold COM
}

TEST_F(Pictures, MatchPicturesOfVideoDllAndTheirRegistration) {
  struct Case {
    const CBitmapSurface& picture;
    const char* name;
    std::uint32_t caps;
  } cases[] = {
      {g_FieldPictures[0], "FIELD0.BX2", platform::DDSCAPS_OFFSCREENPLAIN},
      {g_FieldPictures[1], "FIELD1.BX2", platform::DDSCAPS_OFFSCREENPLAIN},
      {g_FieldPictures[2], "FIELD2.BX2", platform::DDSCAPS_OFFSCREENPLAIN},
      {g_FieldPictures[3], "FIELD3.BX2", platform::DDSCAPS_OFFSCREENPLAIN},
      {g_StaticPicture, "STATIC.BX2", platform::DDSCAPS_SYSTEMMEMORY},
      {g_FlagPicture, "FLAG.BX2", platform::DDSCAPS_OFFSCREENPLAIN},
      {g_GamePausedPicture, "GAMEPAUSED.BX2", platform::DDSCAPS_OFFSCREENPLAIN},
      {g_YellowCardPicture, "YellowCard.bx2", platform::DDSCAPS_OFFSCREENPLAIN},
      {g_SplashPicture, "SPLASH.BX2", platform::DDSCAPS_SYSTEMMEMORY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_STREQ(c.picture.m_name, c.name);
    EXPECT_EQ(c.picture.m_library, &g_videoLibrary);
    EXPECT_EQ(c.picture.m_caps, c.caps);
    EXPECT_EQ(c.picture.m_colorKey, kNoColorKey);  // the header's transparent colour applies
  }

  CSurfaces registry(128);
  ASSERT_TRUE(RegisterMatchPictures(registry));
  // The order matters because CreateAll makes the surfaces in it: the scratch surface first, then
  // fields 1 and 2 before 0 and 3. The yellow card and the splash are not registered here.
  const CSurface* const expected[] = {&g_ScratchSurface,  &g_FieldPictures[1], &g_FieldPictures[2],
                                      &g_FieldPictures[0], &g_FieldPictures[3], &g_StaticPicture,
                                      &g_FlagPicture,      &g_GamePausedPicture};
  ASSERT_EQ(registry.Count(), 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(registry[i], expected[i]) << i;
  // A full registry makes the registration fail but takes nothing back: the five surfaces added
  // before stay in it.
  CSurfaces small(5);
  EXPECT_FALSE(RegisterMatchPictures(small));
  EXPECT_EQ(small.Count(), 5);
}
