#include "soccer/ai/Ball.h"

#include "soccer/ai/Player.h"
#include "soccer/animation/MatchAnimations.h"
#include "soccer/match/Match.h"

CBall::CBall(CMatch* match, const Vector3& position)
    : CSprite(position, 0, nullptr, MatchAnimation(kAnimBall), 0.0, 1.0, 1.0),
      m_match(match),
      m_updateTimer(match != nullptr ? &match->Timers() : nullptr, FrameTimer::kRunning, FrameTimer::kCountDown, 0.5),
      m_sinceKickTimer(match != nullptr ? &match->Timers() : nullptr, FrameTimer::kIdle, FrameTimer::kCountUp, 0.0) {
  // The ball's picture only turns while it moves.
  m_cursor.m_stopped = 1;
}

void CBall::Update(std::int32_t) {}

void CBall::Step(std::int32_t ms, const CPlayer* holder) {
  m_previousPosition = m_position;
  if (holder != nullptr) {
    m_speed = holder->m_speed;
    m_direction = holder->m_heading;
    SetPosition(holder->m_position);
  }
  m_cursor.Advance(ms, m_position);
}

void CBall::SetHeld(bool held) {
  if (held) {
    m_flags |= kSpriteHidden;
  } else {
    m_flags &= ~kSpriteHidden;
  }
}
