#pragma once
// The penalty kick after a foul in the penalty area. A second after the foul
// the referee whistles, everybody but the taker and the defending goalkeeper
// leaves the penalty area (and 3 m around it), the goalkeeper stands guard in
// his goal, the referee signals the kick
// from the spot and steps aside, and the taker shoots at the middle of the
// goal or, if one rates strictly higher, at a point beside a post. Open play
// resumes when the ball has left him; a penalty not taken within 15 s of the
// taker receiving the ball becomes a goal kick.
#include <cstdint>

#include "soccer/rules/StateSetPiece.h"

class CStatePenaltyKick : public CStateSetPiece {
 public:
  // How far outside the penalty area everybody else waits, at least.
  static constexpr double kAreaMargin = 3.0;

  // `team` takes the penalty.
  CStatePenaltyKick(CMatch* match, std::int32_t team);

  CAction* GetAction(CPlayer* participant, std::int32_t& phase) override;
  void Update(double dt) override;
  bool AllowsShots() override { return KickTaken(); }
  bool AllowsSubstitution(CPlayer* player) override { return player != m_executor; }

  std::int32_t m_team;
  bool m_refereeReady = false;
  FrameTimer m_whistleTimer;
  bool m_whistled = false;

 private:
  CAction* RefereeAction(CPlayer* referee, std::int32_t& phase);
  CAction* TakerAction(std::int32_t& phase);
  // Everybody of both teams but the goalkeepers whose home lies in the
  // defenders' penalty area, enlarged by the margin, waits 10 to 15 m in
  // front of it.
  void ClearPenaltyArea();
};
