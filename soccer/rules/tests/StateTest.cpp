#include <gtest/gtest.h>

#include "soccer/rules/State.h"

namespace {

// A restart state as the set pieces are: the remote-executor answer depends on
// which side this machine controls.
class RestartLikeState : public CState {
 public:
  RestartLikeState(const std::int32_t& localSide, std::int32_t executorTeam)
      : m_localSide(localSide), m_executorTeam(executorTeam) {}
  CAction* GetAction(CPlayer*, std::int32_t&) override { return nullptr; }
  bool ExecutorIsRemote() override { return m_executorTeam != m_localSide; }
  bool AllowsControl() override { return !ExecutorIsRemote(); }
  bool IsBallInPlay() override { return true; }

 private:
  const std::int32_t& m_localSide;
  std::int32_t m_executorTeam;
};

class QuietState : public CState {
 public:
  CAction* GetAction(CPlayer*, std::int32_t&) override { return nullptr; }
};

TEST(StateTest, BaseAnswersNoToEveryQuestion) {
  QuietState state;
  std::int32_t side = 0;
  EXPECT_EQ(state.GetFlags(side), 0);
  EXPECT_FALSE(state.AllowsSubstitution(nullptr));
  EXPECT_FALSE(state.IsPlayerFree(nullptr));
}

TEST(StateTest, FlagWordIsAskedFromTheOtherSideAndTheSideIsRestored) {
  std::int32_t localSide = 0;
  RestartLikeState state(localSide, 0);
  // Here team 0 takes the restart itself ...
  EXPECT_FALSE(state.ExecutorIsRemote());
  // ... while for the client (team 1) the executor is remote.
  EXPECT_EQ(state.GetFlags(localSide), kStateExecutorIsRemote | kStateIsBallInPlay);
  EXPECT_EQ(localSide, 0);

  localSide = 1;
  EXPECT_EQ(state.GetFlags(localSide), kStateAllowsControl | kStateIsBallInPlay);
  EXPECT_EQ(localSide, 1);
}

}  // namespace
