#pragma once
// The fixture of the ball and player tests: the training ground with a state
// of open play (or another state of the test's) and a host that records what
// the match plays and sends.
#include <gtest/gtest.h>

#include <memory>

#include "soccer/ai/tests/AiFixture.h"
#include "soccer/match/tests/TrainingGround.h"

template <class State = OpenPlayState>
class GroundTest : public ::testing::Test {
 protected:
  GroundTest() : m_ground(1, &m_host) { Install(); }

  // Puts the test's state back when play (a goal's kick-off) has replaced it.
  void Install() {
    if (m_state != nullptr && Match().GetState() == m_state) return;
    auto state = std::make_unique<State>(&Match());
    m_state = state.get();
    Match().SetState(std::move(state), true);
  }

  CMatch& Match() { return m_ground.Match(); }
  CBall& Ball() { return m_ground.Ball(); }

  CountingHost m_host;
  TrainingGround m_ground;
  State* m_state = nullptr;
};
