/*
 * A corner kick sets itself up in the constructor, from the spot through the formations to the
 * taker, and leaves the course of the kick to the CStateRestart base, which it steers through
 * overrides.
 */
#include "soccer/rules/StateCorner.h"

#include "soccer/ai/Player.h"
#include "soccer/match/Match.h"
#include "soccer/match/Team.h"
#include "soccer/rules/Scripts.h"

CStateCorner::CStateCorner(CMatch* match, std::int32_t attackingTeam, std::int32_t flagSide)
    : CStateRestart(match), m_attackingTeam(attackingTeam) {
  const Stadium& stadium = match->GetStadium();
  CTeam* defenders = match->GetTeam(1 - attackingTeam);
  const double goalLine = defenders != nullptr && !defenders->DefendsNearGoal() ? stadium.m_length : 0.0;
  // On a pitch 68 m wide the spot lies at x = 33 or x = -33.
  const double x = flagSide == 0 ? stadium.m_width / 2 - 1.0 : -stadium.m_width / 2 + 1.0;
  m_spot = Vector3(x, goalLine, 0.0);
  scripts::TakeFormationPhases(*match, attackingTeam, 3, 0);
  ChooseTaker(match->GetTeam(attackingTeam));
  SendTakerToSpot();
}

CAction* CStateCorner::TakerKicks(std::int32_t& phase) {
  if (!m_released || WaitsForHuman()) return scripts::Keep(m_executor);
  phase = 4;
  return AutomaticPass(false);
}

void CStateCorner::OnKickTimeOut() {
  Whistle();
  // The spot's x tells the goal kick on which side the ball went out.
  m_match->AwardGoalKick(1 - m_attackingTeam, m_spot.x);
}
