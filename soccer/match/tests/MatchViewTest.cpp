// The match view draws into the back buffer of a real (in-memory) display
// from a VIDEO.DLL built in the test: pitch tiles, the markers, the blinking
// indicator icon, the darkened scoreboard panel and the pause picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/base/DataPaths.h"
#include "soccer/ai/SoccerSprite.h"
#include "soccer/animation/Sprite.h"
#include "soccer/animation/TeamColours.h"
#include "soccer/graphics/Display.h"
#include "soccer/graphics/Library.h"
#include "soccer/graphics/Surface.h"
#include "soccer/graphics/tests/PictureFixtures.h"
#include "soccer/match/MatchPictures.h"
#include "soccer/match/MatchView.h"
#include "soccer/geometry/Projection.h"

namespace {

// Every picture gets a palette index of its own, so reading one pixel tells which picture was
// drawn last at that point. None of them is 0, which the sheet and the pause picture use as their
// transparent index.
constexpr std::uint8_t kTileColour[4] = {10, 11, 12, 13};
constexpr std::uint8_t kIconColour = 50;
constexpr std::uint8_t kPanelColour = 60;
// No picture is painted with this index. It appears only when a panel pixel has gone through the
// dark table.
constexpr std::uint8_t kDarkPanelColour = 61;
constexpr std::uint8_t kSelectionColour = 70;
constexpr std::uint8_t kHover1Colour = 71;
constexpr std::uint8_t kSelectionHoverColour = 72;
constexpr std::uint8_t kHover2Colour = 73;
constexpr std::uint8_t kPauseColour = 80;

fixtures::Bytes Solid(std::uint32_t w, std::uint32_t h, std::uint8_t colour) {
  fixtures::Bx2 p;
  p.width = w;
  p.height = h;
  p.pixels.assign(std::size_t(w) * h, colour);
  return fixtures::MakeBx2(p);
}

// Everything outside the filled rectangles stays at index 0, the transparent one. The rectangles
// come from the same functions that name the sheet's images, so the test holds no coordinates of
// its own. They must lie within 600 × 200, because fill writes straight into the pixel array;
// right and bottom are exclusive.
fixtures::Bytes StaticSheet() {
  fixtures::Bx2 p;
  p.width = 600;
  p.height = 200;
  p.transparent = 0;
  p.pixels.assign(600 * 200, 0);
  auto fill = [&](const SheetRect& r, std::uint8_t colour) {
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) p.pixels[std::size_t(y) * 600 + x] = colour;
  };
  fill(IndicatorIconRect(8), kIconColour);
  fill(SheetImageRect(SheetImage::kScoreboardPanel), kPanelColour);
  fill(SheetImageRect(SheetImage::kSelectionMarker), kSelectionColour);
  fill(SheetImageRect(SheetImage::kHoverMarker1), kHover1Colour);
  fill(SheetImageRect(SheetImage::kSelectionHoverMarker), kSelectionHoverColour);
  fill(SheetImageRect(SheetImage::kHoverMarker2), kHover2Colour);
  return fixtures::MakeBx2(p);
}

// The display, the picture library and the surfaces are globals, so they are built once for the
// suite and shared by its tests. A test varies only its own MatchViewFrame, and each call of Draw
// paints that frame anew before reading a pixel.
class MatchViewTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The random number keeps two runs at the same time from writing into one folder.
    s_dir = std::filesystem::temp_directory_path() / ("korvalen-view-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(s_dir);
    std::vector<fixtures::Item> items;
    for (int k = 0; k < 4; ++k) items.push_back({"FIELD" + std::to_string(k) + ".BX2", Solid(1024, 256, kTileColour[k])});
    items.push_back({"STATIC.BX2", StaticSheet()});
    fixtures::Bx2 paused;
    paused.width = 40;
    paused.height = 20;
    paused.transparent = 0;
    paused.pixels.assign(40 * 20, kPauseColour);
    items.push_back({"GAMEPAUSED.BX2", fixtures::MakeBx2(paused)});
    const fixtures::Bytes dll = fixtures::MakeDll(items);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Load reads it.
    std::ofstream(s_dir / "VIDEO.DLL", std::ios::binary).write(reinterpret_cast<const char*>(dll.data()),
                                                               std::streamsize(dll.size()));
    platform::SetDataFolder(s_dir.string());
    ASSERT_TRUE(g_videoLibrary.Load());

    // Any window will do for the exclusive display of this layer.
    ASSERT_EQ(g_DirectDraw.Create(1, platform::DDSCL_FULLSCREEN | platform::DDSCL_EXCLUSIVE), platform::DD_OK);
    // At 8 bits a pixel is one byte holding a palette index, which is what lets Draw compare bytes
    // with the colour constants. The view's last row is 479.
    ASSERT_EQ(g_DirectDraw->SetDisplayMode(640, 480, 8), platform::DD_OK);
    ASSERT_EQ(g_Screen.CreatePrimary(1, g_DirectDraw), platform::DD_OK);
    for (CSurface* s : {static_cast<CSurface*>(&g_Field0), static_cast<CSurface*>(&g_Field1),
                        static_cast<CSurface*>(&g_Field2), static_cast<CSurface*>(&g_Field3),
                        static_cast<CSurface*>(&g_StaticSheet), static_cast<CSurface*>(&g_GamePaused),
                        static_cast<CSurface*>(&g_ScratchSurface)}) {
      ASSERT_EQ(s->Create(g_DirectDraw), platform::DD_OK);
    }
    SetScratchSurface(&g_ScratchSurface);
    // With an identity table darkening changes nothing but the panel's index, 60 to 61. A result
    // of 61 therefore proves that the panel was drawn and then darkened, while pitch indices such
    // as 10 pass through unchanged.
    g_DarkTable = IdentityTable();
    g_DarkTable[kPanelColour] = kDarkPanelColour;
  }

  static void TearDownTestSuite() {
    for (CSurface* s : {static_cast<CSurface*>(&g_Field0), static_cast<CSurface*>(&g_Field1),
                        static_cast<CSurface*>(&g_Field2), static_cast<CSurface*>(&g_Field3),
                        static_cast<CSurface*>(&g_StaticSheet), static_cast<CSurface*>(&g_GamePaused),
                        static_cast<CSurface*>(&g_ScratchSurface)}) {
      s->Release();
    }
    // Surfaces go before the display that created them, and the library is freed before its folder
    // is deleted, since some systems refuse to remove a file still in use.
    g_Screen.m_backBuffer.Release();
    g_Screen.Release();
    g_DirectDraw.Release();
    g_videoLibrary.Free();
    platform::SetDataFolder("");
    std::filesystem::remove_all(s_dir);
  }

  // Draws without flipping and answers the back buffer's pixel at a view point.
  std::uint8_t Draw(const MatchViewFrame& frame, int x, int y) {
    DrawMatchFrame(frame);
    const platform::Surface* back = g_Screen.m_backBuffer.Get();
    // Rows are Pitch() bytes apart, which may be more than the visible width, so the row offset
    // must not be computed from 640.
    return back->Pixels()[std::size_t(y) * back->Pitch() + x];
  }

  static MatchViewFrame Frame() {
    MatchViewFrame f;
    // Draw reads the back buffer after drawing, and a flip could exchange that buffer for another.
    // The scoreboard is off by default because its panel would cover the top-left corner of the
    // pitch.
    f.flip = false;
    f.scoreboardShown = false;
    return f;
  }

  static std::filesystem::path s_dir;
};
std::filesystem::path MatchViewTest::s_dir;

TEST_F(MatchViewTest, PitchTilesFollowTheCamera) {
  MatchViewFrame f = Frame();
  EXPECT_EQ(Draw(f, 100, 100), kTileColour[0]);
  f.originY = 300;  // view row 100 is picture row 400: the second tile
  EXPECT_EQ(Draw(f, 100, 100), kTileColour[1]);
  f.originY = 720;
  // Row 479 is the bottom edge of the view, so the fourth tile has to reach all the way down at
  // this camera position.
  EXPECT_EQ(Draw(f, 100, 479), kTileColour[3]);
}

TEST_F(MatchViewTest, IndicatorIconBlinksWithoutTimeLimit) {
  MatchViewFrame f = Frame();
  // Icon 8 is the one painted on the test sheet. The probed point is on row 455, within the second
  // tile (rows 256 to 511), so index 11 shows there when the icon is absent.
  f.messageNumber = 8;
  f.runningTime = 0;
  EXPECT_EQ(Draw(f, 25, 455), kIconColour);
  f.runningTime = 256;  // bit 8 set: the blink's dark half
  EXPECT_EQ(Draw(f, 25, 455), kTileColour[1]);
  // The running time is still 256, so the time limit alone brings the icon back: a message with a
  // limit does not blink.
  f.messageHasLimit = true;
  EXPECT_EQ(Draw(f, 25, 455), kIconColour);
  f.messageNumber = 12;  // no such icon
  EXPECT_EQ(Draw(f, 25, 455), kTileColour[1]);
}

TEST_F(MatchViewTest, ScoreboardPanelIsDarkened) {
  MatchViewFrame f = Frame();
  EXPECT_EQ(Draw(f, 62, 64), kTileColour[0]);
  f.scoreboardShown = true;
  f.scoreLines[0] = "NHF 0";
  f.scoreLines[1] = "OST 0";
  f.scoreLines[2] = "00:00";
  EXPECT_EQ(Draw(f, 62, 64), kDarkPanelColour);
  // The panel is 64 × 67 at the top-left corner of the view.
  EXPECT_EQ(Draw(f, 64, 64), kTileColour[0]);
}

TEST_F(MatchViewTest, PausePictureStandsAtTheBottomCentre) {
  MatchViewFrame f = Frame();
  f.paused = true;
  // The picture is 40 × 20 in a 640 × 480 view: its left edge is (640 - 40) / 2 = 300 and its top
  // 480 - 20 = 460. The first two points are opposite corners, the last two lie one pixel outside
  // the left and top edges.
  EXPECT_EQ(Draw(f, 300, 460), kPauseColour);
  EXPECT_EQ(Draw(f, 339, 479), kPauseColour);
  EXPECT_EQ(Draw(f, 299, 470), kTileColour[1]);
  EXPECT_EQ(Draw(f, 320, 459), kTileColour[1]);
}

TEST_F(MatchViewTest, SelectionMarkerLiesUnderThePlayer) {
  CSprite player(Vector3(0.0, 50.0, 1.5), 0, nullptr);
  // The player is 1.5 above the pitch, but the expected point is projected from height 0: the
  // marker stays on the ground below him.
  const PicturePoint ground = PitchToPicture(Vector3(0.0, 50.0, 0.0));
  MatchViewFrame f = Frame();
  // Puts the ground point at the view's centre, (320, 240).
  f.originX = ground.x - 320;
  f.originY = ground.y - 240;
  f.selected = &player;
  // Anchored 14 pixels from its left edge on the ground point.
  EXPECT_EQ(Draw(f, 320, 240), kSelectionColour);
  EXPECT_EQ(Draw(f, 320 - 14, 240), kSelectionColour);
  EXPECT_NE(Draw(f, 320 - 15, 240), kSelectionColour);
  f.selected = nullptr;
  EXPECT_NE(Draw(f, 320, 240), kSelectionColour);
}

TEST_F(MatchViewTest, TheMarkerKindFollowsSelectionAndHover) {
  // Two players side by side: a at the view centre, b 60 pixels to the right.
  CSprite a(Vector3(0.0, 50.0, 0.0), 0, nullptr);
  const PicturePoint ground = PitchToPicture(a.m_position);
  CSprite b(Vector3(0.0, 50.0, 0.0), 0, nullptr);
  // Projecting a step of one metre gives the pixels per metre, and the reciprocal turns pixel
  // distances into metres. If a metre took 20 pixels, 60 pixels would be 3 metres.
  const double metresPerPixel = 1.0 / (PitchToPicture(Vector3(1.0, 50.0, 0.0)).x - ground.x);
  b.m_position.x = 60.0 * metresPerPixel;
  // Projected again instead of assumed to be 380, since picture points may be rounded.
  const int bx = PitchToPicture(b.m_position).x - ground.x + 320;
  // The marker of b begins 14 pixels left of bx. With bx above 348 it begins right of 334, clear
  // of the marker under a.
  ASSERT_GT(bx, 320 + 28);

  struct Case {
    const char* name;
    const CSprite* selected;
    const CSprite* mouseOver;
    bool opponent;
    // kTileColour[0] in these columns means that no marker is expected; the loop puts the real
    // pitch colour in its place.
    std::uint8_t underA, underB;
  } cases[] = {
      {"the mouse on the selected player", &a, &a, false, kSelectionHoverColour, kTileColour[0]},
      {"the mouse on another player", &a, &b, false, kSelectionColour, kHover1Colour},
      {"the mouse on a player who answers yes", &a, &b, true, kSelectionColour, kHover2Colour},
      {"nobody selected", nullptr, &b, false, kTileColour[0], kHover1Colour},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MatchViewFrame f = Frame();
    f.originX = ground.x - 320;
    f.originY = ground.y - 240;
    f.selected = c.selected;
    f.mouseOver = c.mouseOver;
    f.mouseOverIsOpponent = c.opponent;
    const std::uint8_t underA = Draw(f, 320, 240);
    const std::uint8_t underB = Draw(f, bx, 240);
    // The tile under the centre depends on where the camera is; compare with
    // what the pitch shows there without markers.
    MatchViewFrame bare = Frame();
    bare.originX = f.originX;
    bare.originY = f.originY;
    // One sample serves both players: they stand on the same view row and a tile has a single
    // colour.
    const std::uint8_t grass = Draw(bare, 320, 240);
    EXPECT_EQ(underA, c.underA == kTileColour[0] ? grass : c.underA);
    EXPECT_EQ(underB, c.underB == kTileColour[0] ? grass : c.underB);
  }
}

// A figure with tips of its own, as players and the referee have.
class TippedSprite : public CSoccerSprite {
 public:
  explicit TippedSprite(const Vector3& at) : CSoccerSprite(at, 0, nullptr) {}
  // Kind 0 gives the short tip and any other kind the full one, so the text returned shows which
  // kind was asked for.
  std::string GetTooltip(int kind) const override { return kind == 0 ? "7" : "Tipper (7)"; }
};

TEST(Labels, TheSelectedAndTheRestedShowTheFullTipTheOthersTheShort) {
  TippedSprite s(Vector3(0.0, 50.0, 0.0));
  using Label = CSoccerSprite::Label;
  EXPECT_EQ(LabelText(s, Label::kSelected), "Tipper (7)");
  EXPECT_EQ(LabelText(s, Label::kSelectedHovered), "Tipper (7)");
  EXPECT_EQ(LabelText(s, Label::kHoveredRested), "Tipper (7)");
  EXPECT_EQ(LabelText(s, Label::kHovered), "7");
  EXPECT_EQ(LabelText(s, Label::kOwner), "7");
}

TEST_F(MatchViewTest, LabelsStandOverTheHeadsOfTheSelectedTheHoveredAndTheOwner) {
  // Three figures side by side, 80 pixels apart, the first at the view centre.
  TippedSprite a(Vector3(0.0, 50.0, 0.0)), b(Vector3(0.0, 50.0, 0.0)), c(Vector3(0.0, 50.0, 0.0));
  const PicturePoint ground = PitchToPicture(a.m_position);
  const double metresPerPixel = 1.0 / (PitchToPicture(Vector3(1.0, 50.0, 0.0)).x - ground.x);
  b.m_position.x = 80.0 * metresPerPixel;
  c.m_position.x = 160.0 * metresPerPixel;
  const CSprite* sprites[3] = {&a, &b, &c};
  // A point inside each label box: just above the head.
  auto labelPoint = [&](const CSprite& sprite) {
    const PicturePoint head = PitchToPicture(Vector3(sprite.m_position.x, sprite.m_position.y, 3.6));
    // Taking away the camera origin (ground minus 320 and 240) turns a picture point into a view
    // point; the 3 moves it up from the head into the label.
    return PicturePoint{head.x - ground.x + 320, head.y - ground.y + 240 - 3};
  };

  struct Case {
    const char* name;
    const CSprite* selected;
    const CSprite* mouseOver;
    const CSprite* owner;
    // In the order of sprites: a, b, c.
    bool labelled[3];
  } cases[] = {
      {"nobody", nullptr, nullptr, nullptr, {false, false, false}},
      {"selected, another hovered, a third owns the ball", &a, &b, &c, {true, true, true}},
      {"the selected owns the ball: one label", &a, nullptr, &a, {true, false, false}},
      {"the hovered owns the ball", nullptr, &b, &b, {false, true, false}},
      {"the hovered is the selected", &c, &c, nullptr, {false, false, true}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    MatchViewFrame f = Frame();
    f.originX = ground.x - 320;
    f.originY = ground.y - 240;
    // Copied after the camera is set but before the three figures are, so the two frames differ in
    // nothing but markers and labels.
    MatchViewFrame bare = f;
    f.selected = k.selected;
    f.mouseOver = k.mouseOver;
    f.owner = k.owner;
    for (int i = 0; i < 3; ++i) {
      const PicturePoint p = labelPoint(*sprites[i]);
      // A label's pixel may be text or background, so no fixed colour is expected; a label counts
      // as present when the pixel differs from the bare frame.
      EXPECT_EQ(Draw(f, p.x, p.y) != Draw(bare, p.x, p.y), k.labelled[i]) << "figure " << i;
    }
  }
}

}  // namespace
