#pragma once
// The kick-off. Both teams go to their kick-off places in their own halves,
// at least 10 m from the halfway line except the taker, who stands half a
// metre from the centre spot; the referee goes to his place. Two seconds in,
// the ball lies on the centre spot (after a goal it waits in the net until
// then); the taker takes it, the referee whistles once everybody is in his own
// half, and the taker plays it to the team-mate who rates best. When the ball
// has left him, open play begins.
#include <cstdint>

#include "soccer/match/FrameTimer.h"
#include "soccer/rules/State.h"

class CStateCenterKick : public CState {
 public:
  // How near the ball must lie for the taker to take it.
  static constexpr double kTakeDistance = 2.0;
  // A kick-off taker's (and his homes') distance from the halfway line.
  static constexpr double kTakerOffset = 0.5;
  static constexpr double kHalfwayGap = 10.0;

  CStateCenterKick(CMatch* match, std::int32_t team);

  CAction* GetAction(CPlayer* participant, std::int32_t& phase) override;
  void Update(double dt) override;
  // Once whistled with the taker on the ball: shots, challenges and the
  // human's control; everybody but the taker may be substituted.
  bool AllowsShots() override { return KickOffReady(); }
  bool AllowsChallenge() override { return KickOffReady(); }
  bool AllowsControl() override { return KickOffReady(); }
  bool AllowsSubstitution(CPlayer* player) override { return player != m_executor; }

  std::int32_t m_team;
  CPlayer* m_executor;  // the kick-off taker: the last of his team's list
  bool m_whistled = false;
  bool m_takerHasBall = false;
  bool m_refereeReady = false;
  // Counts down 1.0 s before the whistle, once everybody is in place.
  FrameTimer m_whistleTimer;
  // Counts down 2.0 s from the start; then the ball is put on the centre spot.
  FrameTimer m_placeTimer;
  // Counts down 15.0 s from the moment the taker has the ball: a human taker's
  // time to play it himself.
  FrameTimer m_kickTimer;

 private:
  bool KickOffReady() const { return m_whistled && m_takerHasBall; }
  CAction* ExecutorAction(CPlayer* executor, std::int32_t& phase);
  // The kick-off pass: to the team-mate from index 1 up who rates best; the
  // goalkeeper when nobody rates above -1.
  CAction* KickOffPass(CPlayer* executor);
  bool EverybodyInOwnHalf() const;
};
