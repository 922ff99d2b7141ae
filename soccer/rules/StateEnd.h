#pragma once
// The end of a half: the whistle, the clock stops, the ball lies loose, and
// everybody (the referee too) walks off over the touch line at the halfway
// line. It stays until the second half starts or the match is over.
#include <cstdint>

#include "soccer/rules/State.h"

class CStateEnd : public CState {
 public:
  explicit CStateEnd(CMatch* match);

  CAction* GetAction(CPlayer* participant, std::int32_t& phase) override;
  void Update(double dt) override;
};
