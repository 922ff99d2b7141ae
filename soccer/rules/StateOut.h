#pragma once
// The goal kick: the goalkeeper of the defending side takes it a metre inside
// a front corner of his goal area, while his team stands in its midfield
// phase and the other team in its defending one. He plays the team-mate who
// rates best, or, when nobody can be played, clears long into the opponents'
// half: he never passes to himself. Open play resumes as soon as the ball has
// left him, wherever it is. A goal kick not played within 15 s of the keeper
// taking the ball is played automatically.
#include <cstdint>

#include "soccer/rules/StateRestart.h"

class CStateOut : public CStateRestart {
 public:
  CStateOut(CMatch* match, std::int32_t team);

  bool AllowsShots() override { return KickTaken(); }

  std::int32_t m_team;

  // Where a goal kick that can play nobody is cleared to: ten metres into the
  // opponents' half, halfway between the middle and the spot's side.
  Vector3 ClearanceTarget() const;

 protected:
  CAction* TakerKicks(std::int32_t& phase) override;
  bool OthersChooseFreely() const override { return false; }
  double RefereeShare() const override { return 0.4; }
  bool WaitsForBallOnPitch() const override { return false; }
  void OnKickTimeOut() override;
};
