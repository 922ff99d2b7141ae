/*
 * Advances timers and keeps the links between a timer and its list consistent from both sides, so
 * either may be destroyed first. A timer is in at most one list at a time.
 */
#include "soccer/match/FrameTimer.h"

#include <algorithm>

FrameTimer::FrameTimer(CFrameTimers* list, std::int32_t state, std::int32_t mode, double value)
    : m_state(state), m_mode(mode), m_value(value) {
  if (list != nullptr) list->Register(this);
}

FrameTimer::~FrameTimer() {
  if (m_list != nullptr) m_list->Unregister(this);
}

void FrameTimer::Advance(double dt) {
  if (m_state != kRunning) return;
  if (m_mode == kCountUp) {
    m_value += dt;
    return;
  }
  m_value -= dt;
  // A count-down landing exactly on 0 is still running; the next positive step expires it.
  if (m_value < 0.0) {
    m_value = 0.0;
    m_state = kExpired;
  }
}

CFrameTimers::~CFrameTimers() {
  // Only the back pointers are cleared; calling Unregister would erase from the vector during the
  // loop.
  for (FrameTimer* t : m_timers) t->m_list = nullptr;
}

void CFrameTimers::Register(FrameTimer* timer) {
  if (timer == nullptr || timer->m_list == this) return;
  // Leaving the old list first keeps it from advancing this timer as well.
  if (timer->m_list != nullptr) timer->m_list->Unregister(timer);
  m_timers.push_back(timer);
  timer->m_list = this;
}

void CFrameTimers::Unregister(FrameTimer* timer) {
  auto it = std::find(m_timers.begin(), m_timers.end(), timer);
  if (it == m_timers.end()) return;
  m_timers.erase(it);
  timer->m_list = nullptr;
}

void CFrameTimers::AdvanceAll(double dt) {
  for (FrameTimer* t : m_timers) t->Advance(dt);
}

bool CFrameTimers::Contains(const FrameTimer* timer) const {
  return std::find(m_timers.begin(), m_timers.end(), timer) != m_timers.end();
}
