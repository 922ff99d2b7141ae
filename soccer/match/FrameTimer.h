#pragma once
// The match's timers. A FrameTimer built with a match's timer list registers
// its address there and leaves it when destroyed; once per frame, before the
// match state updates, the match advances every running timer by the frame
// time. Timers built without a list belong to none and only move when
// advanced by hand.
#include <cstdint>
#include <vector>

class CFrameTimers;

struct FrameTimer {
  enum State : std::int32_t { kIdle = 0, kRunning = 1, kExpired = 2 };
  // Any mode but 0 counts down.
  enum Mode : std::int32_t { kCountUp = 0, kCountDown = 1 };

  // Registered nowhere.
  FrameTimer(std::int32_t state, std::int32_t mode, double value) : FrameTimer(nullptr, state, mode, value) {}
  // Registers with the given list (may be null: registered nowhere).
  FrameTimer(CFrameTimers* list, std::int32_t state, std::int32_t mode, double value);
  ~FrameTimer();
  FrameTimer(const FrameTimer&) = delete;
  FrameTimer& operator=(const FrameTimer&) = delete;

  // Sets the timer running, unless it would count down from nothing.
  void Start() {
    if (m_mode == kCountUp || m_value > 0.0) m_state = kRunning;
  }
  // A new value, then Start.
  void Restart(double value) {
    m_value = value;
    Start();
  }
  // One frame of dt seconds; only a running timer moves. A count-down that
  // falls below 0 stops at 0 and expires.
  void Advance(double dt);

  bool IsRunning() const { return m_state == kRunning; }
  bool IsExpired() const { return m_state == kExpired; }

  std::int32_t m_state;
  std::int32_t m_mode;
  double m_value;

 private:
  friend class CFrameTimers;
  CFrameTimers* m_list = nullptr;
};

// The match's `timers`: the addresses of the registered timers, advanced in
// the order they registered.
class CFrameTimers {
 public:
  CFrameTimers() = default;
  // Timers still registered are detached, so they never reach a dead list.
  ~CFrameTimers();
  CFrameTimers(const CFrameTimers&) = delete;
  CFrameTimers& operator=(const CFrameTimers&) = delete;

  void Register(FrameTimer* timer);
  void Unregister(FrameTimer* timer);
  // Advances every registered timer by dt seconds.
  void AdvanceAll(double dt);

  std::size_t Count() const { return m_timers.size(); }
  bool Contains(const FrameTimer* timer) const;

 private:
  std::vector<FrameTimer*> m_timers;
};
