#pragma once
// Open play: nobody is bound, everybody chooses his own actions and every
// question of the game is answered yes. Each frame it sees whether the half
// is over (IsHalfOver); then the match ends the half.
#include <cstdint>

#include "soccer/rules/State.h"

class CStateNormal : public CState {
 public:
  using CState::CState;

  // No action: the participant decides himself.
  CAction* GetAction(CPlayer* participant, std::int32_t& phase) override;
  void Update(double dt) override;
  bool AllowsShots() override { return true; }
  bool AllowsChallenge() override { return true; }
  bool IsOpenPlay() override { return true; }
  bool ExecutorIsRemote() override { return true; }
  bool IsUnrestricted() override { return true; }
  bool AllowsTackle() override { return true; }
  bool AllowsControl() override { return true; }
  bool AllowsFreeMovement() override { return true; }
  bool IsBallInPlay() override { return true; }
  bool IsPlayerFree(CPlayer*) override { return true; }
};
