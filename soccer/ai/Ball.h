#pragma once
// The one ball of a match. Possession is not the ball's: the match object
// keeps the holder, and the ball follows the holder while one exists. The
// match calls Step once per frame (after the timers and the state, before the
// teams); the sprite update does nothing, or the ball would move twice.
//
// The ball here rests where it is put or goes with its holder; its flight and
// rolling, the line and goal checks and the prediction queries come with the
// ball physics.
#include <cstdint>

#include "soccer/animation/Sprite.h"
#include "soccer/match/FrameTimer.h"
#include "soccer/geometry/Vector3.h"

class CMatch;
class CPlayer;

// Sprite flag bit 0 (kSpriteHidden) is set while a player holds the ball.
class CBall : public CSprite {
 public:
  enum OutState : std::int32_t { kInPlay = 0, kGoal = 1, kOverGoalLine = 2, kOverTouchLine = 3 };

  // The ball of `match` (may be null: a ball of no match); its timers run on
  // the match's timer list.
  CBall(CMatch* match, const Vector3& position);
  ~CBall() override = default;
  void Update(std::int32_t ms) override;

  // One frame of `ms` milliseconds with the current holder (or none).
  void Step(std::int32_t ms, const CPlayer* holder);
  // Places the ball.
  void SetPosition(const Vector3& position) { PlaceAt(position); }
  // The match marks the ball held (not drawn: the holder carries it) or loose.
  void SetHeld(bool held);
  bool IsHeld() const { return (m_flags & kSpriteHidden) != 0; }

  CMatch* m_match;  // not owned
  Vector3 m_direction;
  double m_speed = 0.0;
  Vector3 m_crossingPoint;
  std::int32_t m_outState = kInPlay;
  std::int32_t m_outSide = 0;
  Vector3 m_previousPosition;
  std::uint32_t m_lastUpdateSequence = 0;
  FrameTimer m_updateTimer;
  FrameTimer m_sinceKickTimer;
};
