#include "soccer/ai/SoccerSprite.h"

#include "soccer/animation/MatchAnimations.h"
#include "soccer/graphics/Gdi.h"
#include "soccer/graphics/Surface.h"
#include "soccer/match/Projection.h"

namespace {

// The box stands on this height over the figure's ground point, just above the
// head (a header meets the ball 3.22 m up).
constexpr double kLabelHeight = 3.6;

}  // namespace

std::string CSoccerSprite::GetTooltip(int kind) const { return kind == 0 ? "Short tip" : "Long tip"; }

void CSoccerSprite::DrawMarker(const CDrawTarget& target) const {
  DrawMarkerAbove(target, m_position, IsNotLocalSide());
}

std::string LabelText(const CSoccerSprite& sprite, CSoccerSprite::Label label) {
  switch (label) {
    case CSoccerSprite::Label::kSelected:
    case CSoccerSprite::Label::kSelectedHovered:
    case CSoccerSprite::Label::kHoveredRested:
      return sprite.GetTooltip(1);
    case CSoccerSprite::Label::kHovered:
    case CSoccerSprite::Label::kOwner:
      break;
  }
  return sprite.GetTooltip(0);
}

void CSoccerSprite::DrawLabel(const CDrawTarget& target, Label label) const {
  if (target.m_surface == nullptr || !*target.m_surface) return;
  const std::string text = LabelText(*this, label);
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
    const PicturePoint head = PitchToPicture(Vector3(m_position.x, m_position.y, kLabelHeight));
    const int width = size.cx + 6;
    const int height = size.cy + 2;
    const int left = head.x - target.m_originX - width / 2;
    const int top = head.y - target.m_originY - height;
    platform::Rectangle(dc, left, top, left + width, top + height);
    platform::SetBkMode(dc, platform::TRANSPARENT);
    const bool highlighted = label == Label::kSelectedHovered;
    platform::SetTextColor(dc, highlighted ? platform::RGB(255, 255, 0) : platform::RGB(255, 255, 255));
    platform::TextOutA(dc, left + 3, top + 1, text.c_str(), count);
  }

  platform::SelectObject(dc, oldBrush);
  platform::SelectObject(dc, oldPen);
  platform::SelectObject(dc, oldFont);
  (*target.m_surface)->ReleaseDC(dc);
}
