#pragma once
// The figures of the match that the user can point at: players, goalkeepers
// and the referee. They answer tool tips and carry the bobbing marker above
// them. The name box over the head is text and belongs with the program's
// view (SpriteLabels.h), so that the simulation needs no fonts.
#include <cstdint>
#include <string>

#include "soccer/animation/Sprite.h"

class CSoccerSprite : public CSprite {
 public:
  using CSprite::CSprite;

  ~CSoccerSprite() override = default;
  // 0 gives the short form, anything else the long one.
  virtual std::string GetTooltip(int kind) const;
  virtual std::int32_t GetBookings() const { return 0; }
  // Whether the figure belongs to the side not played on this machine.
  virtual bool IsNotLocalSide() const { return false; }
  // The marker of the local side or of the other side, 4 m above the figure.
  virtual void DrawMarker(const CDrawTarget& target) const;
  // The small name box over the figure's head: the selected player's name
  // (highlighted while the mouse is on him too), the short or the full tip of
  // the figure under the mouse, the ball owner's number.
  enum class Label { kSelected, kSelectedHovered, kHovered, kHoveredRested, kOwner };
};

// The text a label shows: the full tip (name and number) for the selected
// figure and for one the mouse has rested on, the short tip otherwise.
std::string LabelText(const CSoccerSprite& sprite, CSoccerSprite::Label label);
