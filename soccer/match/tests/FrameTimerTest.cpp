/*
 * Checks how a frame timer counts, when it may start and how it is tied to the list that advances
 * it. Timers built without a list are advanced by hand; registered ones move through AdvanceAll.
 * Either the timer or its list may be destroyed first.
 */
#include <gtest/gtest.h>

#include <memory>

#include "soccer/match/FrameTimer.h"

namespace {

TEST(FrameTimer, CountsUpAndDownAndExpiresAtZero) {
  FrameTimer up(nullptr, FrameTimer::kRunning, FrameTimer::kCountUp, 1.0);
  FrameTimer down(nullptr, FrameTimer::kRunning, FrameTimer::kCountDown, 0.25);
  FrameTimer idle(nullptr, FrameTimer::kIdle, FrameTimer::kCountDown, 0.25);
  for (FrameTimer* t : {&up, &down, &idle}) t->Advance(0.2);
  EXPECT_DOUBLE_EQ(up.m_value, 1.2);
  EXPECT_DOUBLE_EQ(down.m_value, 0.05);
  EXPECT_TRUE(down.IsRunning());
  EXPECT_DOUBLE_EQ(idle.m_value, 0.25);

  // 0.05 is left and 0.2 is taken, so the value must stop at exactly 0 instead of reaching -0.15.
  down.Advance(0.2);
  EXPECT_EQ(down.m_state, FrameTimer::kExpired);
  EXPECT_EQ(down.m_value, 0.0);
  down.Advance(0.2);  // an expired timer stands still
  EXPECT_EQ(down.m_value, 0.0);
  up.Advance(1000.0);
  EXPECT_TRUE(up.IsRunning());  // counting up never expires
}

TEST(FrameTimer, StartNeedsSomethingToCountDown) {
  FrameTimer empty(nullptr, FrameTimer::kIdle, FrameTimer::kCountDown, 0.0);
  empty.Start();
  EXPECT_EQ(empty.m_state, FrameTimer::kIdle);
  // Restart supplies the missing 3.0 and starts the timer in one call.
  empty.Restart(3.0);
  EXPECT_TRUE(empty.IsRunning());
  FrameTimer clock(nullptr, FrameTimer::kIdle, FrameTimer::kCountUp, 0.0);
  clock.Start();
  EXPECT_TRUE(clock.IsRunning());
}

TEST(FrameTimer, RegistersWithItsListForItsLifetime) {
  CFrameTimers timers;
  // Held by pointer so that it can be destroyed while the list is still alive.
  auto timer = std::make_unique<FrameTimer>(&timers, FrameTimer::kRunning, FrameTimer::kCountDown, 1.0);
  FrameTimer other(&timers, FrameTimer::kIdle, FrameTimer::kCountUp, 0.0);
  // Running but without a list, so AdvanceAll must leave it at 0 and Count must not include it.
  FrameTimer nowhere(FrameTimer::kRunning, FrameTimer::kCountUp, 0.0);
  EXPECT_EQ(timers.Count(), 2u);
  timers.AdvanceAll(0.5);
  EXPECT_DOUBLE_EQ(timer->m_value, 0.5);
  EXPECT_EQ(other.m_value, 0.0);
  EXPECT_EQ(nowhere.m_value, 0.0);
  timer.reset();
  EXPECT_EQ(timers.Count(), 1u);
  EXPECT_TRUE(timers.Contains(&other));
}

TEST(FrameTimer, OutlivesItsList) {
  auto list = std::make_unique<CFrameTimers>();
  FrameTimer timer(list.get(), FrameTimer::kRunning, FrameTimer::kCountUp, 0.0);
  list.reset();  // the timer is detached, its destructor touches nothing
  timer.Advance(1.0);
  EXPECT_DOUBLE_EQ(timer.m_value, 1.0);
}

}  // namespace
