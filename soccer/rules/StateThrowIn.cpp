/*
 * Puts the taker at the spot, arranges both teams by how near the attacked goal is, and turns a
 * timed-out throw over to the other side.
 */
#include "soccer/rules/StateThrowIn.h"

#include "soccer/ai/Player.h"
#include "soccer/match/Match.h"
#include "soccer/match/Team.h"
#include "soccer/rules/Scripts.h"

CStateThrowIn::CStateThrowIn(CMatch* match, std::int32_t team, const Vector3& crossing)
    : CStateRestart(match), m_team(team) {
  // The metre is added away from the middle: x = -32 gives -33, x = 32 gives 33.
  m_spot = Vector3(crossing.x <= 0.0 ? crossing.x - 1.0 : crossing.x + 1.0, crossing.y, 0.0);
  ChooseTaker(match->GetTeam(team));
  // Without a taker the midfield phases apply.
  const bool attacking =
      m_executor != nullptr && Distance(m_spot, m_executor->AttackedGoalCentre()) < kAttackingDistance;
  if (attacking) {
    scripts::TakeFormationPhases(*match, team, 3, 0);
  } else {
    scripts::TakeFormationPhases(*match, team, 2, 1);
  }
  SendTakerToSpot();
}

CAction* CStateThrowIn::TakerKicks(std::int32_t& phase) {
  // A human thrower throws the ball himself, however long he takes.
  if (!m_released || TakerPlaysHimself()) return scripts::Keep(m_executor);
  phase = 4;
  return AutomaticPass(true);
}

void CStateThrowIn::OnKickTimeOut() {
  Whistle();
  m_match->AwardThrowIn(1 - m_team, m_spot);
}
