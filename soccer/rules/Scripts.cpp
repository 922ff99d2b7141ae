#include "soccer/rules/Scripts.h"

#include <new>

#include "platform/base/Trace.h"
#include "soccer/ai/Ball.h"
#include "soccer/ai/Player.h"
#include "soccer/ai/MovementActions.h"
#include "soccer/match/Formation.h"
#include "soccer/match/Match.h"
#include "soccer/match/Team.h"

namespace scripts {

double DrawSpeed(CMatch& match, double lowest, double range) {
  return lowest + match.Random().Next() * range / 32768.0;
}

// An action that cannot be made is none: the player stands instead.
CAction* RunTo(CPlayer* participant, const Vector3& target, double speed, double radius, bool stop) {
  return new (std::nothrow) CActionRunTo(participant, target.x, target.y, speed, radius, stop);
}

CAction* RunHome(CPlayer* participant, double speed, double radius, bool stop) {
  return RunTo(participant, participant->m_formationPosition, speed, radius, stop);
}

CAction* Stand(CPlayer* participant, const Vector3& face) {
  return new (std::nothrow) CActionIdle(participant, face);
}

CAction* Keep(CPlayer* participant) { return participant->m_action.get(); }

CAction* UnknownPhase(CPlayer* participant, const char* text) {
  platform::DebugOutput(text);
  return Keep(participant);
}

CAction* PassTo(CPlayer* passer, CPlayer*) { return Keep(passer); }

double PassRating(CPlayer*, CPlayer*) { return -1.0; }

void TakeFormationPhase(CMatch& match, int phase) {
  for (int t = 0; t < 2; ++t) {
    if (CTeam* team = match.GetTeam(t)) team->SetPhase(phase, true, false);
  }
}

void TakeLineUp(CMatch& match) {
  for (int t = 0; t < 2; ++t) {
    if (CTeam* team = match.GetTeam(t)) team->ApplyPositions(LineUpRow(), true);
  }
}

void PlaceBallAtRest(CMatch& match, const Vector3& at) {
  if (match.m_ball == nullptr) return;
  match.m_ball->m_speed = 0.0;
  match.m_ball->m_direction = Vector3();
  match.m_ball->SetPosition(at);
}

double OwnGoalSign(const CTeam& team) { return team.DefendsNearGoal() ? -1.0 : 1.0; }

bool IsInOwnHalf(const CMatch& match, const CTeam& team, const Vector3& p, double margin) {
  const Stadium& stadium = match.GetStadium();
  const double w = stadium.m_width, l = stadium.m_length;
  if (!(p.x >= -w / 2 && p.x < w / 2)) return false;
  if (team.DefendsNearGoal()) return p.y >= 0.0 && p.y < l / 2 - margin;
  return p.y >= l / 2 + margin && p.y < l;
}

}  // namespace scripts
