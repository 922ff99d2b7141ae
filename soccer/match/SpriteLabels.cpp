/*
 * Draws one name box: it borrows a GDI device context from the target surface, measures the text,
 * projects a point above the figure into picture coordinates and centres the box on it.
 */
#include "soccer/match/SpriteLabels.h"

#include "soccer/geometry/Projection.h"
#include "soccer/graphics/Gdi.h"
#include "soccer/graphics/Surface.h"

namespace {

// The box stands on this height over the figure's ground point, just above the
// head (a header meets the ball 3.22 m up).
constexpr double kLabelHeight = 3.6;

}  // namespace

void DrawSpriteLabel(const CDrawTarget& target, const CSoccerSprite& sprite, CSoccerSprite::Label label) {
  if (target.m_surface == nullptr || !*target.m_surface) return;
  const std::string text = LabelText(sprite, label);
  if (text.empty()) return;
  platform::DeviceContext* dc = nullptr;
  if (platform::Failed((*target.m_surface)->GetDC(&dc)) || dc == nullptr) return;

  // Made and let go in every call, like the rest of the label's tools.
  CFont font("Verdana", 12, 0x20, 0, 400);
  CPen pen(platform::PS_SOLID, 1, 0xFFFFFF);
  CBrush brush(platform::BS_SOLID, platform::RGB(0, 96, 0), 0);
  platform::HGDIOBJ oldFont = platform::SelectObject(dc, font.Get());
  platform::HGDIOBJ oldPen = platform::SelectObject(dc, pen.Get());
  platform::HGDIOBJ oldBrush = platform::SelectObject(dc, brush.Get());

  platform::Size size;
  const int count = static_cast<int>(text.size());
  if (platform::GetTextExtentPoint32A(dc, text.c_str(), count, &size)) {
    const PicturePoint head = PitchToPicture(Vector3(sprite.m_position.x, sprite.m_position.y, kLabelHeight));
    // The margins are 3 pixels at each side and 1 above and below, matching the text offsets
    // further down. A 60 by 14 text with head.x 400 and origin 0 gives a box 66 by 16 starting at
    // x 367, its lower edge at the head point.
    const int width = size.cx + 6;
    const int height = size.cy + 2;
    const int left = head.x - target.m_originX - width / 2;
    const int top = head.y - target.m_originY - height;
    platform::Rectangle(dc, left, top, left + width, top + height);
    // In opaque mode the text would paint its own background over the green.
    platform::SetBkMode(dc, platform::TRANSPARENT);
    const bool highlighted = label == CSoccerSprite::Label::kSelectedHovered;
    platform::SetTextColor(dc, highlighted ? platform::RGB(255, 255, 0) : platform::RGB(255, 255, 255));
    platform::TextOutA(dc, left + 3, top + 1, text.c_str(), count);
  }

  // The old objects go back in before font, pen and brush leave scope, since GDI objects must not
  // be deleted while selected.
  platform::SelectObject(dc, oldBrush);
  platform::SelectObject(dc, oldPen);
  platform::SelectObject(dc, oldFont);
  (*target.m_surface)->ReleaseDC(dc);
}
