#include "soccer/ai/SoccerSprite.h"

#include "soccer/animation/MatchAnimations.h"
#include "soccer/match/Projection.h"

std::string CSoccerSprite::GetTooltip(int kind) const { return kind == 0 ? "Short tip" : "Long tip"; }

void CSoccerSprite::DrawMarker(const CDrawTarget& target) const {
  const PicturePoint p = PitchToPicture(m_position + Vector3(0.0, 0.0, 4.0));
  ::DrawMarker(target, p.x, p.y, IsNotLocalSide());
}
