/*
 * Supplies the default tool tip, marker and label text of a match figure; LabelText asks the
 * virtual GetTooltip, so a derived figure changes its labels by overriding that method alone.
 */
#include "soccer/ai/SoccerSprite.h"

#include "soccer/animation/MatchAnimations.h"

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
