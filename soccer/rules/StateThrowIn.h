#pragma once
// The throw-in: a metre beyond the touch line where the ball went out, taken
// by the outfield player nearest to that spot. Within 40 m of the goal his
// team attacks it, both teams in their attacking and defending set-piece
// phases; otherwise they stand in their midfield phases. A throw-in not taken
// within 15 s of the thrower receiving the ball goes to the other side, a
// metre further out.
#include <cstdint>

#include "soccer/rules/StateRestart.h"

class CStateThrowIn : public CStateRestart {
 public:
  // Nearer than this to the goal it attacks, the throwing team attacks.
  static constexpr double kAttackingDistance = 40.0;

  // `crossing` is where the ball crossed the touch line.
  CStateThrowIn(CMatch* match, std::int32_t team, const Vector3& crossing);

  bool AllowsFreeMovement() override { return true; }
  // The pass the person orders meanwhile is the throw.
  bool IsThrowIn() const override { return true; }

  std::int32_t m_team;

 protected:
  CAction* TakerKicks(std::int32_t& phase) override;
  bool OthersChooseFreely() const override { return true; }
  double RefereeShare() const override { return 0.3; }
  bool WaitsForBallOnPitch() const override { return true; }
  void OnKickTimeOut() override;
};
