/*
 * Paints one picture of the match into the back buffer from back to front, so that each later
 * layer covers the earlier ones, and then flips it. Images go through a CDrawTarget in picture
 * coordinates, so what is fixed to the screen adds the drawing origin; the scoreboard text and the
 * dialog work on the back buffer directly. The screen, sheets and surfaces are shared globals, and
 * an absent sheet, tile or pause picture is skipped.
 */
#include "soccer/match/MatchView.h"

#include "soccer/ai/SoccerSprite.h"
#include "soccer/animation/Sprite.h"
#include "soccer/animation/TeamColours.h"
#include "soccer/graphics/Display.h"
#include "soccer/graphics/Gdi.h"
#include "soccer/graphics/Surface.h"
#include "soccer/match/MatchPictures.h"
#include "soccer/match/SpriteLabels.h"
#include "soccer/geometry/Projection.h"

namespace {

void DrawSheetImage(const CDrawTarget& target, const SheetRect& r, std::int32_t x, std::int32_t y,
                    const std::uint8_t* table = nullptr) {
  if (!g_StaticSheet) return;
  DrawImage(target, g_StaticSheet, platform::Rect{r.left, r.top, r.right, r.bottom}, r.hotX, r.hotY,
            g_StaticSheet.m_colorKey, x, y, table);
}

// A marker lies on the grass under the figure.
void DrawMarkerUnder(const CDrawTarget& target, const CSprite& sprite, SheetImage marker) {
  // Height 0 keeps the marker on the ground while the sprite itself is in the air.
  const PicturePoint p = PitchToPicture(Vector3(sprite.m_position.x, sprite.m_position.y, 0.0));
  DrawSheetImage(target, SheetImageRect(marker), p.x, p.y);
}

void DrawScoreboardText(const MatchViewFrame& frame) {
  if (!g_Screen.m_backBuffer) return;
  platform::DeviceContext* dc = nullptr;
  if (platform::Failed(g_Screen.m_backBuffer->GetDC(&dc)) || dc == nullptr) return;
  platform::SetTextColor(dc, platform::RGB(255, 255, 255));
  platform::SetBkMode(dc, platform::TRANSPARENT);
  platform::HGDIOBJ old = platform::SelectObject(dc, g_FontScoreboard.Get());
  auto out = [dc](int x, int y, const std::string& text) {
    platform::TextOutA(dc, x, y, text.c_str(), static_cast<int>(text.size()));
  };
  // These are back buffer pixels without the origin: the panel is placed at 10, 10 of the view,
  // and the three lines are 16 rows apart.
  out(15, 10, frame.scoreLines[0]);
  out(15, 26, frame.scoreLines[1]);
  out(15, 42, frame.scoreLines[2]);
  if (frame.frameRateShown) out(15, 64, frame.frameRate);
  platform::SelectObject(dc, old);
  g_Screen.m_backBuffer->ReleaseDC(dc);
}

// The name boxes over the heads: the selected player (unless he has the ball),
// the figure under the mouse (unless it is one of the two), the ball owner.
void DrawLabels(const CDrawTarget& target, const MatchViewFrame& frame) {
  // The cast gives null for a null pointer and for a sprite that is no CSoccerSprite, so neither
  // gets a label.
  auto soccer = [](const CSprite* sprite) { return dynamic_cast<const CSoccerSprite*>(sprite); };
  const CSoccerSprite* selected = soccer(frame.selected);
  const CSoccerSprite* hovered = soccer(frame.mouseOver);
  const CSoccerSprite* owner = soccer(frame.owner);
  using Label = CSoccerSprite::Label;
  // The conditions give each figure one box at most; the owner's is drawn last and lies on top
  // where boxes overlap.
  if (selected != nullptr && selected != owner)
    DrawSpriteLabel(target, *selected, selected == hovered ? Label::kSelectedHovered : Label::kSelected);
  if (hovered != nullptr && hovered != selected && hovered != owner)
    DrawSpriteLabel(target, *hovered, frame.mouseOverRested ? Label::kHoveredRested : Label::kHovered);
  if (owner != nullptr) DrawSpriteLabel(target, *owner, Label::kOwner);
}

}  // namespace

void PrepareSurfacesForDrawing() {
  // The primary surface comes first, as restoring it also brings back the back buffer of its
  // flipping chain.
  if (g_Screen && g_Screen->IsLost() == platform::DDERR_SURFACELOST) g_Screen->Restore();
  for (int i = 0; i < g_Surfaces.Count(); ++i) {
    if (CSurface* surface = g_Surfaces[i]) surface->RestoreIfLost();
  }
}

void DrawMatchFrame(const MatchViewFrame& frame) {
  if (!g_Screen || !g_Screen.m_backBuffer) return;
  PrepareSurfacesForDrawing();

  CDrawTarget target;
  target.m_surface = &g_Screen.m_backBuffer;
  target.m_clip = platform::Rect{0, 0, frame.viewWidth, frame.viewHeight};
  target.m_originX = frame.originX;
  target.m_originY = frame.originY;

  // The pitch in four tiles of 256 rows, top to bottom.
  CBitmapSurface* tiles[4] = {&g_Field0, &g_Field1, &g_Field2, &g_Field3};
  for (int k = 0; k < 4; ++k) {
    CBitmapSurface& tile = *tiles[k];
    // Tile k starts at row 256 * k whatever the others do, so a missing tile leaves its rows
    // unpainted and shifts nothing.
    if (!tile) continue;
    DrawImage(target, tile,
              platform::Rect{0, 0, static_cast<std::int32_t>(tile.m_width), static_cast<std::int32_t>(tile.m_height)},
              0, 0, kNoColorKey, 0, 256 * k);
  }

  // Markers on the grass.
  if (frame.selected != nullptr && frame.selected == frame.mouseOver) {
    // One combined marker, where the other branch would put two on the same spot.
    DrawMarkerUnder(target, *frame.selected, SheetImage::kSelectionHoverMarker);
  } else {
    if (frame.selected != nullptr) DrawMarkerUnder(target, *frame.selected, SheetImage::kSelectionMarker);
    if (frame.mouseOver != nullptr) {
      DrawMarkerUnder(target, *frame.mouseOver,
                      frame.mouseOverIsOpponent ? SheetImage::kHoverMarker2 : SheetImage::kHoverMarker1);
    }
  }

  // Far sprites first, every shadow under every figure.
  if (frame.sprites != nullptr) frame.sprites->DrawAll(target);
  DrawLabels(target, frame);

  // The indicator icon: steady with a time limit, blinking without.
  if (frame.messageNumber >= 1 && frame.messageNumber <= 11 &&
      (frame.messageHasLimit || (frame.runningTime & 0x100) == 0)) {
    // The range test keeps other numbers away from IndicatorIconRect. Bit 8 changes every 256 ms:
    // without a limit the icon shows at 200, is hidden at 300 and shows again at 520.
    DrawSheetImage(target, IndicatorIconRect(frame.messageNumber), frame.originX + 25,
                   frame.originY + frame.viewHeight - 25);
  }

  if (frame.scoreboardShown) {
    // Adding the origin cancels the camera's offset, which keeps the panel still while the pitch
    // scrolls.
    DrawSheetImage(target, SheetImageRect(SheetImage::kScoreboardPanel), frame.originX + 10, frame.originY + 10,
                   g_DarkTable.data());
    DrawScoreboardText(frame);
  }


  if (frame.paused && g_GamePaused) {
    const std::int32_t w = static_cast<std::int32_t>(g_GamePaused.m_width);
    const std::int32_t h = static_cast<std::int32_t>(g_GamePaused.m_height);
    // Centred across the view and flush with its lower edge: a picture 200 wide in a view of 640
    // starts at 220.
    DrawImage(target, g_GamePaused, platform::Rect{0, 0, w, h}, 0, 0, g_GamePaused.m_colorKey,
              frame.originX + (frame.viewWidth - w) / 2, frame.originY + frame.viewHeight - h);
  }

  if (frame.dialog) frame.dialog(g_Screen.m_backBuffer);

  if (!frame.flip) return;
  g_Screen->Flip(nullptr, platform::DDFLIP_WAIT);
  if (frame.reattachPalette && g_Palette) g_Screen->SetPalette(g_Palette.Get());
}
