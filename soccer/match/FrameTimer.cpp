#include "soccer/match/FrameTimer.h"

#include <algorithm>

void FrameTimer::Advance(double dt) {
  if (m_state != kRunning) return;
  if (m_mode == kCountUp) {
    m_value += dt;
    return;
  }
  m_value -= dt;
  if (m_value < 0.0) {
    m_value = 0.0;
    m_state = kExpired;
  }
}

void CFrameTimers::Register(FrameTimer* timer) {
  if (timer != nullptr && !IsRegistered(timer)) m_timers.push_back(timer);
}

void CFrameTimers::Unregister(FrameTimer* timer) {
  m_timers.erase(std::remove(m_timers.begin(), m_timers.end(), timer), m_timers.end());
}

bool CFrameTimers::IsRegistered(const FrameTimer* timer) const {
  return std::find(m_timers.begin(), m_timers.end(), timer) != m_timers.end();
}

void CFrameTimers::AdvanceAll(double dt) {
  for (FrameTimer* timer : m_timers) timer->Advance(dt);
}
