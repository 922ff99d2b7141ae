/*
 * Hands the match's current figures to IsHalfOver on every update and ends the half when it says
 * so; GetAction binds nobody.
 */
#include "soccer/rules/StateNormal.h"

#include "soccer/ai/Ball.h"
#include "soccer/ai/Player.h"
#include "soccer/match/Match.h"

CAction* CStateNormal::GetAction(CPlayer*, std::int32_t& phase) {
  phase = 1;
  return nullptr;
}

void CStateNormal::Update(double) {
  CMatch& match = *m_match;
  const CPlayer* holder = match.GetBallOwner();
  HalfEndSituation situation;
  situation.half = match.m_half;
  situation.clockSeconds = match.m_matchClock.m_value;
  situation.realMatchSeconds = match.m_realMatchSeconds;
  // Without a holder holderY is 0 as well, so this flag tells that case from a holder standing on
  // the goal line.
  situation.held = holder != nullptr;
  situation.ballSpeed = match.m_ball != nullptr ? match.m_ball->m_speed : 0.0;
  situation.holderY = holder != nullptr ? holder->m_position.y : 0.0;
  situation.pitchLength = match.GetStadium().m_length;
  if (IsHalfOver(situation)) match.EndHalf();
}
