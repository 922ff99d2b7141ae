#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "soccer/animation/PaletteTables.h"
#include "soccer/animation/MatchAnimations.h"
#include "soccer/animation/Sprite.h"
#include "soccer/animation/TeamColours.h"
#include "soccer/animation/tests/Ax2Builder.h"
#include "soccer/animation/tests/LibraryFixture.h"
#include "soccer/graphics/Display.h"

namespace {

constexpr std::uint8_t kFigure = 10;
constexpr std::uint8_t kShadow = 20;
constexpr std::uint8_t kBackground = 0;

// A 32 x 16 sheet: the figure (colour 10) on the left, the shadow (colour 20)
// on the right, with a transparent top-left pixel in each; key 254.
std::vector<std::uint8_t> SheetPixels() {
  std::vector<std::uint8_t> pixels(32 * 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 32; ++x) pixels[y * 32 + x] = x < 16 ? kFigure : kShadow;
  }
  pixels[0] = 254;
  pixels[16] = 254;
  return pixels;
}

// One direction, one looping frame of 100 ms that moves the figure 1 m
// against its facing; both pictures 16 x 16 with the hot spot at the bottom
// middle; the hit rectangle is the figure's.
ax2test::Description Figure() {
  ax2test::Description d;
  d.flags = kAnimationLoops;
  d.frames = {{0, 0.0, 10.0, 0.0, 100, 0}};
  ax2test::Visual v;
  v.figure = {0x1302, 0, 0, 16, 16, 8, 16};
  v.shadow = {0x1302, 16, 0, 32, 16, 8, 16};
  d.visuals = {v};
  return d;
}

class SpriteTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(g_DirectDraw.Create(0, platform::DDSCL_NORMAL), platform::DD_OK);
  }

  void SetUp() override {
    m_library = ax2test::OpenLibrary(
        {{"SHEET.BX2", ax2test::Bx2(32, 16, 254, SheetPixels())}, {"FIG.AX2", ax2test::Build(Figure())}});
    m_sheet = std::make_unique<CBitmapSurface>(*m_library, "SHEET.BX2", platform::DDSCAPS_SYSTEMMEMORY);
    ASSERT_EQ(m_sheet->Create(g_DirectDraw), platform::DD_OK);
    ASSERT_TRUE(LoadAnimation(m_animation, *m_library, "FIG.AX2", m_sheet.get()));
    ASSERT_EQ(m_target.Create(g_DirectDraw), platform::DD_OK);
    ASSERT_EQ(ClearSurface(m_target, kBackground), platform::DD_OK);
    g_ScratchSurface.Release();
    ASSERT_EQ(g_ScratchSurface.Create(g_DirectDraw), platform::DD_OK);
    SetScratchSurface(&g_ScratchSurface);
    m_drawTarget.m_surface = &m_target;
    m_drawTarget.m_clip = {0, 0, 1024, 1200};
    for (int i = 0; i < 256; ++i) {
      m_red[i] = m_blue[i] = std::uint8_t(i);
    }
    m_red[kFigure] = 11;
    m_blue[kFigure] = 12;
  }

  void TearDown() override {
    m_sprites.DeleteAll();
    m_target.Release();
    m_sheet->Release();
  }

  CSprite* Add(const Vector3& position, std::uint32_t flags, const std::uint8_t* table) {
    auto* sprite = new CSprite(position, flags, table, &m_animation, 0.0, -1.0, 1.0);
    EXPECT_TRUE(m_sprites.Append(sprite));
    return sprite;
  }

  // The target's pixels, row by row.
  std::vector<std::uint8_t> Pixels() {
    platform::SurfaceDesc desc;
    EXPECT_EQ(m_target->Lock(nullptr, &desc, platform::DDLOCK_WAIT, nullptr), platform::DD_OK);
    std::vector<std::uint8_t> pixels(1024 * 1200);
    for (int y = 0; y < 1200; ++y) {
      for (int x = 0; x < 1024; ++x) pixels[y * 1024 + x] = desc.surface[y * desc.pitch + x];
    }
    m_target->Unlock(nullptr);
    return pixels;
  }

  std::uint8_t Pixel(int x, int y) { return Pixels()[y * 1024 + x]; }

  int Count(std::uint8_t colour) {
    int n = 0;
    for (std::uint8_t p : Pixels()) n += p == colour;
    return n;
  }

  // The first row holding the colour, or -1.
  int TopRow(std::uint8_t colour) {
    const std::vector<std::uint8_t> pixels = Pixels();
    for (int i = 0; i < 1024 * 1200; ++i) {
      if (pixels[i] == colour) return i / 1024;
    }
    return -1;
  }

  std::unique_ptr<CLibrary> m_library;
  std::unique_ptr<CBitmapSurface> m_sheet;
  CAnimation m_animation;
  CSurface m_target{platform::DDSCAPS_SYSTEMMEMORY, 1024, 1200, kNoColorKey};
  CDrawTarget m_drawTarget;
  CSprites m_sprites;
  std::uint8_t m_red[256];
  std::uint8_t m_blue[256];
};

TEST_F(SpriteTest, NearerFigureOverFartherAndEveryShadowUnderEveryFigure) {
  CSprite* nearer = Add({0.0, 50.0, 0.0}, kSpritePickable, m_red);
  CSprite* farther = Add({0.5, 50.3, 0.0}, kSpritePickable, m_blue);
  const PicturePoint n = PitchToPicture(nearer->m_position);
  const PicturePoint f = PitchToPicture(farther->m_position);
  ASSERT_LT(n.x, f.x);
  ASSERT_GT(n.y, f.y);
  ASSERT_LT(f.x - n.x, 16);  // the pictures overlap

  // Before the first sort the list is in appending order: the last wins.
  const PicturePoint overlap{f.x - 7, n.y - 8};
  EXPECT_EQ(m_sprites.HitTest(overlap), farther);

  m_sprites.DepthSort();
  m_sprites.DrawAll(m_drawTarget);
  EXPECT_EQ(Pixel(overlap.x, overlap.y), 11);  // the nearer one, in its own colours
  EXPECT_EQ(Pixel(f.x + 7, f.y - 15), 12);     // the farther one where it is not covered
  EXPECT_EQ(Pixel(n.x - 8, n.y - 16), kBackground);  // the transparent pixel
  // The shadows lie exactly under the figures (all on the grass), so none shows.
  EXPECT_EQ(Count(kShadow), 0);
  EXPECT_EQ(Count(kFigure), 0);
  // Now the nearer one was drawn on top and is the one under the mouse.
  EXPECT_EQ(m_sprites.HitTest(overlap), nearer);
}

// The sort is stable, so a row of equal depth (a team on its line-up row)
// keeps its order, and an undefined depth is the farthest: the order that the
// next frame's update walks is the same everywhere.
TEST_F(SpriteTest, DepthSortIsFarToNearAndStable) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    std::vector<double> depths;  // in appending order
    std::vector<int> order;      // appending indices after the sort
  };
  const Case cases[] = {
      {{10.0, 30.0, 20.0}, {1, 2, 0}},
      {{50.0, 50.0, 50.0, 50.0}, {0, 1, 2, 3}},
      {{46.0, 54.0, 46.0, 54.0, 46.0}, {1, 3, 0, 2, 4}},
      {{20.0, nan, 90.0, nan}, {1, 3, 2, 0}},
      {{-5.0, -1.0, -5.0}, {1, 0, 2}},
  };
  for (const Case& c : cases) {
    CSprites list;
    std::vector<std::unique_ptr<CSprite>> sprites;
    for (double y : c.depths) {
      sprites.push_back(std::make_unique<CSprite>(Vector3(0.0, y, 0.0), 0, nullptr));
      ASSERT_TRUE(list.Append(sprites.back().get()));
    }
    list.DepthSort();
    std::vector<int> order;
    for (int i = 0; i < list.Count(); ++i) {
      for (std::size_t k = 0; k < sprites.size(); ++k) {
        if (list[i] == sprites[k].get()) order.push_back(int(k));
      }
    }
    EXPECT_EQ(order, c.order);
    // Sorting a sorted list changes nothing.
    list.DepthSort();
    for (std::size_t i = 0; i < c.order.size(); ++i) EXPECT_EQ(list[int(i)], sprites[std::size_t(c.order[i])].get());
    list.Clear();
  }
}

TEST_F(SpriteTest, BallTwoMetresUpIsDrawn25PixelsAboveItsShadow) {
  Add({0.0, 50.0, 2.0}, 0, nullptr);
  m_sprites.DrawAll(m_drawTarget);
  const int figure = TopRow(kFigure);
  const int shadow = TopRow(kShadow);
  ASSERT_GE(figure, 0);
  ASSERT_GE(shadow, 0);
  EXPECT_EQ(shadow - figure, 25);
  EXPECT_EQ(Count(kFigure), 16 * 16 - 1);
  EXPECT_EQ(Count(kShadow), 16 * 16 - 1);
}

TEST_F(SpriteTest, PicturesWithOddValuesFromTheFileDrawWhereTheySayOrNotAtAll) {
  // Figure with its hot spot 4 pixels left of the picture; shadow cut from
  // far outside the sheet; a second figure with an inverted rectangle.
  ax2test::Description d = Figure();
  d.visuals[0].figure.hotX = 0xFFFFFFFCu;
  d.visuals[0].shadow.left = 0x80000000u;
  ax2test::Description inverted = Figure();
  inverted.visuals[0].figure = {0x1302, 16, 16, 0, 0, 8, 16};
  auto library = ax2test::OpenLibrary({{"A.AX2", ax2test::Build(d)}, {"B.AX2", ax2test::Build(inverted)}});
  CAnimation odd, backwards;
  ASSERT_TRUE(LoadAnimation(odd, *library, "A.AX2", m_sheet.get()));
  ASSERT_TRUE(LoadAnimation(backwards, *library, "B.AX2", m_sheet.get()));
  auto* s = new CSprite({0.0, 50.0, 0.0}, 0, nullptr, &odd, 0.0, -1.0, 1.0);
  ASSERT_TRUE(m_sprites.Append(s));
  ASSERT_TRUE(m_sprites.Append(new CSprite({5.0, 50.0, 0.0}, 0, m_red, &backwards, 0.0, -1.0, 1.0)));
  m_sprites.DrawAll(m_drawTarget);
  const PicturePoint p = PitchToPicture(s->m_position);
  EXPECT_EQ(Count(kFigure), 16 * 16 - 1);
  EXPECT_EQ(Pixel(p.x + 5, p.y - 1), kFigure);
  EXPECT_EQ(Pixel(p.x + 3, p.y - 1), kBackground);
  EXPECT_EQ(Count(11), 0);  // nothing of the inverted figure
  EXPECT_EQ(Count(kShadow), 16 * 16 - 1);  // only the second sprite's shadow
  m_sprites.DeleteAll();
}

TEST_F(SpriteTest, HiddenSpriteIsUpdatedButNeitherDrawnNorHit) {
  CSprite* hidden = Add({0.0, 50.0, 0.0}, kSpritePickable | kSpriteHidden, m_red);
  const PicturePoint p = PitchToPicture(hidden->m_position);
  m_sprites.UpdateAll(101);
  EXPECT_NEAR(hidden->m_position.y, 51.0, 1e-12);  // one frame against the facing (0, -1)
  m_sprites.DrawAll(m_drawTarget);
  EXPECT_EQ(Count(11), 0);
  EXPECT_EQ(Count(kShadow), 0);
  EXPECT_EQ(m_sprites.HitTest({p.x, p.y - 8}), nullptr);
  hidden->m_flags &= ~kSpriteHidden;
  const PicturePoint q = PitchToPicture(hidden->m_position);
  EXPECT_EQ(m_sprites.HitTest({q.x, q.y - 8}), hidden);
  hidden->m_flags &= ~kSpritePickable;
  EXPECT_EQ(m_sprites.HitTest({q.x, q.y - 8}), nullptr);
}

TEST_F(SpriteTest, SpriteWithoutAnimationIsNotValidAndDrawsNothing) {
  auto* bare = new CSprite({0.0, 50.0, 0.0}, kSpritePickable, m_red);
  ASSERT_TRUE(m_sprites.Append(bare));
  EXPECT_FALSE(bare->IsValid());
  EXPECT_EQ(bare->m_cursor.m_frame, -1);
  bare->Update(1000);
  m_sprites.DrawAll(m_drawTarget);
  EXPECT_EQ(Count(kBackground), 1024 * 1200);
  EXPECT_EQ(m_sprites.HitTest({511, 560}), nullptr);
  EXPECT_TRUE(Add({0.0, 50.0, 0.0}, 0, nullptr)->IsValid());
}

TEST_F(SpriteTest, GoalPictureIgnoresLayerAndTableAndUsesTheGoalTable) {
  const ColourTable saved = g_GoalTable;
  g_GoalTable = IdentityTable();
  g_GoalTable[kFigure] = 40;
  const CImage picture(m_sheet.get(), {0, 0, 16, 16}, {8, 16}, m_sheet->m_colorKey);
  auto* gate = new CGate({0.0, 50.0, 0.0}, &picture);
  ASSERT_TRUE(m_sprites.Append(gate));
  gate->Update(1000);
  EXPECT_EQ(gate->m_position, Vector3(0.0, 50.0, 0.0));
  gate->Draw(m_drawTarget, 1, m_red);
  EXPECT_EQ(Count(40), 16 * 16 - 1);
  EXPECT_EQ(Count(11), 0);
  g_GoalTable = saved;
}

TEST_F(SpriteTest, PlacingAndMoving) {
  CSprite* s = Add({3.25, 40.5, 1.5}, 0, nullptr);
  s->MoveByPixels(0, 0);
  EXPECT_EQ(s->m_position, Vector3(3.25, 40.5, 1.5));  // exactly, no round trip
  const PicturePoint p = PitchToPicture(s->m_position);
  s->MoveByPixels(10, -4);
  const PicturePoint q = PitchToPicture(s->m_position);
  EXPECT_EQ(q.x, p.x + 10);
  EXPECT_EQ(q.y, p.y - 4);
  EXPECT_EQ(s->m_position.z, 1.5);
  s->PlaceAtPicturePoint(511, 571);
  EXPECT_EQ(s->m_position.z, 1.5);
  EXPECT_EQ(PitchToPicture(s->m_position), (PicturePoint{511, 571}));
  s->MoveBy({1.0, -2.0, 0.5});
  s->PlaceAt({1.0, 2.0, 3.0});
  EXPECT_EQ(s->m_position, Vector3(1.0, 2.0, 3.0));
}

TEST_F(SpriteTest, DarkenRectMapsOnlyTheRectangleThroughTheDarkTable) {
  const ColourTable saved = g_DarkTable;
  g_DarkTable = IdentityTable();
  g_DarkTable[100] = 50;
  ASSERT_EQ(ClearSurface(m_target, 100), platform::DD_OK);
  EXPECT_EQ(DarkenRect(m_target, {10, 20, 30, 25}), platform::DD_OK);
  EXPECT_EQ(Count(50), 20 * 5);
  EXPECT_EQ(Pixel(10, 20), 50);
  EXPECT_EQ(Pixel(29, 24), 50);
  EXPECT_EQ(Pixel(30, 24), 100);
  EXPECT_EQ(Pixel(10, 25), 100);
  g_DarkTable = saved;
}

TEST_F(SpriteTest, MarkersBobFourMetresAbovePlayers) {
  // "STATIC.BX2" with the first marker's rectangle in colour 77, the second's in 78.
  std::vector<std::uint8_t> pixels(256 * 48, 254);
  for (int y = 30; y < 48; ++y) {
    for (int x = 236; x < 251; ++x) pixels[y * 256 + x] = y < 38 ? 77 : (y >= 40 ? 78 : 254);
  }
  auto library = ax2test::OpenLibrary({{"STATIC.BX2", ax2test::Bx2(256, 48, 254, pixels)}});
  CBitmapSurface staticSheet(*library, "STATIC.BX2", platform::DDSCAPS_SYSTEMMEMORY);
  ASSERT_EQ(staticSheet.Create(g_DirectDraw), platform::DD_OK);
  EXPECT_FALSE(InitApplicationAnimations({&staticSheet, nullptr}));  // no corner flag here
  const Vector3 player(-3.0, 40.0, 0.0);
  const PicturePoint top = PitchToPicture({-3.0, 40.0, 4.0});
  DrawMarkerAbove(m_drawTarget, player, false);
  EXPECT_EQ(Count(77), 15 * 8);
  EXPECT_EQ(TopRow(77), top.y - 8);
  EXPECT_EQ(Pixel(top.x - 7, top.y - 8), 77);
  EXPECT_EQ(Pixel(top.x - 8, top.y - 8), kBackground);
  ASSERT_EQ(ClearSurface(m_target, kBackground), platform::DD_OK);
  AdvanceMarkers(401);  // frame 4: the hot spot is 4 pixels higher, the picture lower
  DrawMarkerAbove(m_drawTarget, player, true);
  EXPECT_EQ(Count(77), 0);
  EXPECT_EQ(Count(78), 15 * 8);
  EXPECT_EQ(TopRow(78), top.y - 4);
  staticSheet.Release();
}

TEST_F(SpriteTest, PaletteTablesFromThePaletteInUse) {
  std::vector<std::uint8_t> act(768);
  for (int i = 0; i < 768; ++i) act[i] = std::uint8_t(i / 3);  // entry i is the grey (i, i, i)
  auto library = ax2test::OpenLibrary({{"PALETTE.ACT", act}});
  CDirectDrawPalette palette;
  MatchPalette entries;
  EXPECT_EQ(BuildPaletteTables(palette, entries), platform::E_FAIL);  // nothing loaded yet
  ASSERT_EQ(palette.Load(*library, "PALETTE.ACT", g_DirectDraw), platform::DD_OK);
  const ColourTable savedDark = g_DarkTable, savedGoal = g_GoalTable;
  ASSERT_EQ(BuildPaletteTables(palette, entries), platform::DD_OK);
  const PaletteRange range = entries.Range();
  EXPECT_EQ(range.first, 0);
  EXPECT_EQ(range.end, 254);
  EXPECT_EQ(range.Entry(200).g, 200.0);
  EXPECT_EQ(g_DarkTable[200], 100);
  EXPECT_EQ(g_GoalTable[255], 253);
  g_DarkTable = savedDark;
  g_GoalTable = savedGoal;
}

// Records the order of updates and destructions.
class Probe : public CSprite {
 public:
  Probe(int id, std::vector<int>& log) : CSprite({}, 0, nullptr), m_id(id), m_log(log) {}
  ~Probe() override { m_log.push_back(-m_id); }
  void Update(std::int32_t) override { m_log.push_back(m_id); }

  int m_id;
  std::vector<int>& m_log;
};

TEST(SpriteList, HoldsSixtyFourUpdatesInOrderAndDeletesLastFirst) {
  std::vector<int> log;
  CSprites list;
  for (int i = 1; i <= 64; ++i) ASSERT_TRUE(list.Append(new Probe(i, log)));
  Probe extra(65, log);
  EXPECT_FALSE(list.Append(&extra));
  EXPECT_FALSE(list.Append(nullptr));
  EXPECT_EQ(list.Count(), 64);
  list.UpdateAll(10);
  ASSERT_EQ(log.size(), 64u);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(log[i], i + 1);
  log.clear();
  list.DeleteAll();
  EXPECT_EQ(list.Count(), 0);
  ASSERT_EQ(log.size(), 64u);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(log[i], -(64 - i));
  log.clear();
}

}  // namespace
