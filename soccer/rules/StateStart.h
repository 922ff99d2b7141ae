#pragma once
// Walking on and lining up. At the start of the match the teams walk on from
// beside the pitch to the line-up row; at the start of the second half they
// go to their kick-off places. Once every player stands within 2 m of his
// home, a second later the kick-off follows.
#include <cstdint>

#include "soccer/match/FrameTimer.h"
#include "soccer/rules/State.h"

class CStateStart : public CState {
 public:
  // Everybody within this distance of his home counts as lined up.
  static constexpr double kInPlace = 2.0;

  // Puts the ball on the centre spot and gives both teams their homes: the
  // line-up row before the clock has run (the start of the match), the
  // kick-off formation after.
  CStateStart(CMatch* match, std::int32_t kickOffTeam);

  CAction* GetAction(CPlayer* participant, std::int32_t& phase) override;
  void Update(double dt) override;

  // Counts down 1.0 s once everybody is in place.
  FrameTimer m_waitTimer;
  std::int32_t m_kickOffTeam;
};
