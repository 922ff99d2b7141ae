#pragma once
// The corner kick: from the goal line a metre inside the touch line on the
// side where the ball went out, taken by the attacking side's outfield player
// nearest to that spot while his team attacks and the other defends in
// depth. A corner not taken within 15 s of the taker receiving the ball (or
// kicked straight out again) becomes a goal kick for the defenders.
#include <cstdint>

#include "soccer/rules/StateRestart.h"

class CStateCorner : public CStateRestart {
 public:
  // `flagSide` 0 is the corner at x > 0, 1 the one at x < 0.
  CStateCorner(CMatch* match, std::int32_t attackingTeam, std::int32_t flagSide);

  bool AllowsFreeMovement() override { return true; }

  std::int32_t m_attackingTeam;

 protected:
  CAction* TakerKicks(std::int32_t& phase) override;
  bool OthersChooseFreely() const override { return true; }
  double RefereeShare() const override { return 0.3; }
  bool WaitsForBallOnPitch() const override { return true; }
  void OnKickTimeOut() override;
};
