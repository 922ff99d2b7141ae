#include "soccer/ai/SoccerSprite.h"

#include "soccer/animation/MatchAnimations.h"

std::string CSoccerSprite::GetTooltip(int kind) const { return kind == 0 ? "Short tip" : "Long tip"; }

void CSoccerSprite::DrawMarker(const CDrawTarget& target) const {
  DrawMarkerAbove(target, m_position, IsNotLocalSide());
}
