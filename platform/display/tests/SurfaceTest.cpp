#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/display/DirectDraw.h"

using namespace platform;

namespace {

struct Display {
  DirectDraw* dd = nullptr;
  Display() {
    EXPECT_EQ(DirectDrawCreate(nullptr, &dd, nullptr), DD_OK);
    platform::WindowHandle window = 1;  // any window of the window system
    EXPECT_EQ(dd->SetCooperativeLevel(window, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE | DDSCL_ALLOWREBOOT), DD_OK);
    EXPECT_EQ(dd->SetDisplayMode(640, 480, 8), DD_OK);
  }
  ~Display() {
    if (dd != nullptr) dd->Release();
  }
  Surface* Make(std::uint32_t w, std::uint32_t h, std::uint32_t caps = DDSCAPS_OFFSCREENPLAIN) {
    SurfaceDesc desc;
    desc.flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.caps = caps;
    desc.width = w;
    desc.height = h;
    Surface* s = nullptr;
    EXPECT_EQ(dd->CreateSurface(&desc, &s, nullptr), DD_OK);
    return s;
  }
};

// Fills a surface so that every pixel tells where it came from.
void Pattern(Surface* s, std::uint8_t base) {
  for (std::uint32_t y = 0; y < s->Height(); ++y)
    for (std::uint32_t x = 0; x < s->Width(); ++x)
      s->Pixels()[y * s->Pitch() + x] = static_cast<std::uint8_t>(base + y * 16 + x);
}

std::uint8_t At(const Surface* s, int x, int y) { return s->Pixels()[y * s->Pitch() + x]; }

class RecordingPresenter : public IPresenter {
 public:
  void Present(const std::uint8_t* indices, int pitch, int width, int height,
               const Palette256& palette) override {
    ++count;
    first = indices[0];
    last = indices[(height - 1) * pitch + width - 1];
    colour = palette[first];
  }
  int count = 0;
  std::uint8_t first = 0, last = 0;
  PaletteColor colour;
};

}  // namespace

TEST(Surface, BltFastChecksRectanglesLikeDirectDraw) {
  Display d;
  Surface* src = d.Make(8, 8);
  Surface* dst = d.Make(16, 16);
  struct Case {
    std::int32_t x, y;
    Rect rect;
    HRESULT expected;
  } cases[] = {
      {0, 0, {0, 0, 8, 8}, DD_OK},
      {8, 8, {0, 0, 8, 8}, DD_OK},               // flush with the right and bottom edges
      {9, 0, {0, 0, 8, 8}, DDERR_INVALIDRECT},   // one past the right edge
      {0, 9, {0, 0, 8, 8}, DDERR_INVALIDRECT},   // one past the bottom edge
      {-1, 0, {0, 0, 8, 8}, DDERR_INVALIDRECT},  // no clipping on the left
      {0, -1, {0, 0, 8, 8}, DDERR_INVALIDRECT},
      {0, 0, {0, 0, 9, 8}, DDERR_INVALIDRECT},   // source wider than its surface
      {0, 0, {-1, 0, 4, 4}, DDERR_INVALIDRECT},
      {0, 0, {4, 0, 2, 4}, DDERR_INVALIDRECT},   // right before left
      {0, 0, {2, 2, 2, 5}, DD_OK},               // empty: nothing to do
      {0x7FFFFFF0, 0, {0, 0, 8, 8}, DDERR_INVALIDRECT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.rect.left << "," << c.rect.right);
    EXPECT_EQ(dst->BltFast(c.x, c.y, src, &c.rect, DDBLTFAST_WAIT), c.expected);
  }
  EXPECT_EQ(dst->BltFast(0, 0, nullptr, nullptr, 0), DDERR_INVALIDPARAMS);
}

TEST(Surface, BltFastCopiesWithAndWithoutTheSourceKey) {
  Display d;
  Surface* src = d.Make(4, 3);
  Surface* dst = d.Make(10, 10);
  Pattern(src, 0x10);
  src->Pixels()[1 * src->Pitch() + 2] = 254;
  ColorKey key{254, 254};
  ASSERT_EQ(src->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);

  std::memset(dst->Pixels(), 7, dst->Pitch() * dst->Height());
  Rect part{1, 1, 4, 3};
  ASSERT_EQ(dst->BltFast(5, 6, src, &part, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT), DD_OK);
  EXPECT_EQ(At(dst, 5, 6), At(src, 1, 1));
  EXPECT_EQ(At(dst, 6, 6), 7);  // the key colour left the destination alone
  EXPECT_EQ(At(dst, 7, 7), At(src, 3, 2));
  EXPECT_EQ(At(dst, 8, 6), 7);  // nothing beyond the rectangle
  EXPECT_EQ(At(dst, 4, 6), 7);

  ASSERT_EQ(dst->BltFast(5, 6, src, &part, DDBLTFAST_WAIT), DD_OK);
  EXPECT_EQ(At(dst, 6, 6), 254);  // without the flag the key colour is copied
}

TEST(Surface, OverlappingCopyWithinOneSurface) {
  Display d;
  Surface* s = d.Make(8, 8);
  Pattern(s, 0);
  std::vector<std::uint8_t> before(s->Pixels(), s->Pixels() + s->Pitch() * 8);
  Rect r{0, 0, 6, 6};
  ASSERT_EQ(s->BltFast(2, 2, s, &r, DDBLTFAST_WAIT), DD_OK);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(At(s, x + 2, y + 2), before[y * s->Pitch() + x]);
}

TEST(Surface, LockGivesRowsOfPitchBytesAndBlocksBlits) {
  Display d;
  Surface* s = d.Make(5, 4);
  Surface* other = d.Make(5, 4);
  SurfaceDesc desc;
  Rect r{1, 2, 4, 4};
  ASSERT_EQ(s->Lock(&r, &desc, DDLOCK_WAIT, nullptr), DD_OK);
  EXPECT_GE(desc.pitch, 5);
  EXPECT_EQ(desc.width, 3u);
  EXPECT_EQ(desc.height, 2u);
  desc.surface[0] = 11;
  desc.surface[desc.pitch + 2] = 12;
  EXPECT_EQ(s->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DDERR_SURFACEBUSY);
  EXPECT_EQ(other->BltFast(0, 0, s, nullptr, 0), DDERR_SURFACEBUSY);
  EXPECT_EQ(s->Unlock(nullptr), DD_OK);
  EXPECT_EQ(s->Unlock(nullptr), DDERR_NOTLOCKED);
  EXPECT_EQ(At(s, 1, 2), 11);
  EXPECT_EQ(At(s, 3, 3), 12);
  Rect outside{0, 0, 6, 1};
  EXPECT_EQ(s->Lock(&outside, &desc, DDLOCK_WAIT, nullptr), DDERR_INVALIDRECT);
}

TEST(Surface, CreateRejectsBadDescriptions) {
  Display d;
  Surface* s = nullptr;
  SurfaceDesc desc;
  desc.flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  desc.width = 100000;
  desc.height = 100000;
  EXPECT_EQ(d.dd->CreateSurface(&desc, &s, nullptr), DDERR_OUTOFMEMORY);
  EXPECT_EQ(s, nullptr);
  desc.size = 100;
  desc.width = desc.height = 4;
  EXPECT_EQ(d.dd->CreateSurface(&desc, &s, nullptr), DDERR_INVALIDPARAMS);
  // An empty picture is a valid surface.
  EXPECT_NE(d.Make(0, 0), nullptr);
}

TEST(Surface, PrimaryFlipsItsBackBufferToThePresenter) {
  Display d;
  SurfaceDesc desc;
  desc.flags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
  desc.backBufferCount = 1;
  desc.caps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
  Surface* primary = nullptr;
  ASSERT_EQ(d.dd->CreateSurface(&desc, &primary, nullptr), DD_OK);
  Surface* back = nullptr;
  ASSERT_EQ(primary->GetAttachedSurface(DDSCAPS_BACKBUFFER, &back), DD_OK);
  EXPECT_EQ(back->Width(), 640u);

  PaletteEntry entries[256] = {};
  entries[3] = {10, 20, 30, PC_NOCOLLAPSE};
  Palette* palette = nullptr;
  ASSERT_EQ(d.dd->CreatePalette(DDPCAPS_8BIT, entries, &palette, nullptr), DD_OK);
  ASSERT_EQ(primary->SetPalette(palette), DD_OK);
  palette->Release();  // the primary keeps its own reference

  RecordingPresenter presenter;
  SetPresenter(&presenter);
  BltFx fx;
  fx.fillColor = 3;
  ASSERT_EQ(back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
  EXPECT_EQ(presenter.count, 0);  // drawing the back buffer shows nothing yet
  ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  SetPresenter(nullptr);
  EXPECT_EQ(presenter.count, 1);
  EXPECT_EQ(presenter.first, 3);
  EXPECT_EQ(presenter.last, 3);
  EXPECT_EQ(presenter.colour.g, 20);
  EXPECT_EQ(At(back, 0, 0), 0);  // the buffers changed places
  EXPECT_EQ(back->Flip(nullptr, 0), DDERR_NOTFLIPPABLE);
  back->Release();
  primary->Release();
}

TEST(Surface, BltScalesAndAClipperCutsToTheSurface) {
  Display d;
  Surface* src = d.Make(2, 2);
  Surface* dst = d.Make(8, 8);
  Pattern(src, 1);
  Rect all{0, 0, 4, 4};
  ASSERT_EQ(dst->Blt(&all, src, nullptr, DDBLT_WAIT, nullptr), DD_OK);
  EXPECT_EQ(At(dst, 1, 1), At(src, 0, 0));
  EXPECT_EQ(At(dst, 3, 3), At(src, 1, 1));
  Rect beyond{6, 6, 10, 10};
  EXPECT_EQ(dst->Blt(&beyond, src, nullptr, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT);
  Clipper* clipper = nullptr;
  ASSERT_EQ(d.dd->CreateClipper(0, &clipper, nullptr), DD_OK);
  platform::WindowHandle window = 1;  // any window of the window system
  ASSERT_EQ(clipper->SetHWnd(0, window), DD_OK);
  ASSERT_EQ(dst->SetClipper(clipper), DD_OK);
  EXPECT_EQ(dst->Blt(&beyond, src, nullptr, DDBLT_WAIT, nullptr), DD_OK);
  EXPECT_EQ(At(dst, 7, 7), At(src, 0, 0));
  ASSERT_EQ(dst->SetClipper(nullptr), DD_OK);
  EXPECT_EQ(clipper->Release(), 0u);
}

TEST(Surface, LostSurfacesRefuseWorkUntilRestored) {
  Display d;
  Surface* s = d.Make(4, 4);
  Pattern(s, 5);
  EXPECT_EQ(s->IsLost(), DD_OK);
  s->MarkLost();
  EXPECT_EQ(s->IsLost(), DDERR_SURFACELOST);
  SurfaceDesc desc;
  EXPECT_EQ(s->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DDERR_SURFACELOST);
  EXPECT_EQ(s->Restore(), DD_OK);
  EXPECT_EQ(s->IsLost(), DD_OK);
  EXPECT_EQ(At(s, 1, 1), 0);  // the pixels are gone and must be reloaded
}

TEST(DirectDrawObject, ChildrenDieWithIt) {
  DirectDraw* dd = nullptr;
  ASSERT_EQ(DirectDrawCreate(nullptr, &dd, nullptr), DD_OK);
  SurfaceDesc desc;
  desc.flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  desc.width = desc.height = 4;
  Surface* a = nullptr;
  Surface* b = nullptr;
  ASSERT_EQ(dd->CreateSurface(&desc, &a, nullptr), DD_OK);
  ASSERT_EQ(dd->CreateSurface(&desc, &b, nullptr), DD_OK);
  PaletteEntry entries[256] = {};
  Palette* palette = nullptr;
  ASSERT_EQ(dd->CreatePalette(DDPCAPS_8BIT, entries, &palette, nullptr), DD_OK);
  a->SetPalette(palette);
  EXPECT_EQ(dd->ChildCount(), 3u);
  b->Release();
  EXPECT_EQ(dd->ChildCount(), 2u);
  // Releasing DirectDraw destroys the rest (ASan watches for leaks and for
  // a surface releasing its already destroyed palette).
  EXPECT_EQ(dd->Release(), 0u);
}
