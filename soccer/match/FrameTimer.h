#pragma once
// Frame timers: small records that the match advances once per frame, before
// anything else runs (the match clock is one of them). Match objects own their
// timers and register them with the match while they live.
#include <cstdint>
#include <vector>

struct FrameTimer {
  enum State : std::int32_t { kIdle = 0, kRunning = 1, kExpired = 2 };
  enum Mode : std::int32_t { kCountUp = 0, kCountDown = 1 };

  std::int32_t m_state = kIdle;
  std::int32_t m_mode = kCountUp;  // 0 counts up, anything else down
  double m_value = 0.0;            // seconds

  // Starting runs a count-up timer, and a count-down timer only while it has
  // time left.
  void Start() {
    if (m_mode == kCountUp || m_value > 0.0) m_state = kRunning;
  }
  // Starts a count-down from `seconds`.
  void StartDown(double seconds) {
    m_mode = kCountDown;
    m_value = seconds;
    Start();
  }
  void Stop() { m_state = kIdle; }
  bool IsRunning() const { return m_state == kRunning; }
  bool HasExpired() const { return m_state == kExpired; }

  // One frame of dt seconds: a running timer counts; a count-down that falls
  // below 0 stops at 0 and has expired.
  void Advance(double dt);
};

// The timers registered with the match (not owned).
class CFrameTimers {
 public:
  // A timer registered twice is still advanced once per frame.
  void Register(FrameTimer* timer);
  void Unregister(FrameTimer* timer);
  void Clear() { m_timers.clear(); }
  bool IsRegistered(const FrameTimer* timer) const;
  std::size_t Count() const { return m_timers.size(); }

  void AdvanceAll(double dt);

 private:
  std::vector<FrameTimer*> m_timers;
};
