#pragma once
// The name boxes the match view draws over the figures' heads (LabelText
// chooses the text): white Verdana on a dark green box with a white frame, the
// selected player's name in yellow while the mouse is on him too.
#include "soccer/ai/SoccerSprite.h"

struct CDrawTarget;

void DrawSpriteLabel(const CDrawTarget& target, const CSoccerSprite& sprite, CSoccerSprite::Label label);
