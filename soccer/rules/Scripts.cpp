/*
 * The state scripts get their building blocks here: some functions build a new action for a
 * participant or return his current one, others set the teams' formations or the ball. The scripts
 * return these actions straight on, so an allocation that fails reaches the caller of GetAction as
 * null. The formation and ball helpers pass over a team or ball that is null.
 */
#include "soccer/rules/Scripts.h"

#include <new>

#include "platform/base/Trace.h"
#include "soccer/ai/Ball.h"
#include "soccer/ai/Player.h"
#include "soccer/ai/BallActions.h"
#include "soccer/ai/DefendingActions.h"
#include "soccer/ai/MovementActions.h"
#include "soccer/ai/Ratings.h"
#include "soccer/match/Formation.h"
#include "soccer/match/Match.h"
#include "soccer/match/Team.h"

namespace scripts {

// An action that cannot be made is none: the player stands instead.
CAction* RunTo(CPlayer* participant, const Vector3& target, double speed, double radius, bool stop) {
  return new (std::nothrow) CActionRunTo(participant, target.x, target.y, speed, radius, stop);
}

CAction* RunHome(CPlayer* participant, double speed, double radius, bool stop) {
  return new (std::nothrow) CActionRunToFormation(participant, speed, radius, stop);
}

CAction* Stand(CPlayer* participant, const Vector3& face) {
  return new (std::nothrow) CActionIdle(participant, face);
}

CAction* PlayFacing(CPlayer* participant, std::int16_t animationId, const Vector3& point) {
  Vector3 facing(point.x - participant->m_position.x, point.y - participant->m_position.y, 0.0);
  // So near the point the difference gives no usable direction, and it is zero when a caller
  // passes the participant's own position.
  if (facing.Length() < 0.1) facing = participant->m_heading;
  return new (std::nothrow) CActionPlayAnimation(participant, animationId, facing.x, facing.y, 1.0);
}

CAction* Keep(CPlayer* participant) { return participant->m_action.get(); }

CAction* UnknownPhase(CPlayer* participant, const char* text) {
  platform::DebugOutput(text);
  return Keep(participant);
}

// The receiver's feet: a target below the grass.
constexpr Vector3 kAtHisFeet{0.0, 0.0, -1.0};

CAction* PassTo(CPlayer* passer, CPlayer* receiver) {
  return new (std::nothrow) CActionPass(passer, receiver, kAtHisFeet);
}

double PassRating(CPlayer* passer, CPlayer* receiver) { return RatePass(*passer, *receiver, kAtHisFeet); }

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

void TakeFormationPhases(CMatch& match, int team, int phase, int otherPhase) {
  if (CTeam* side = match.GetTeam(team)) side->SetPhase(phase, true, false);
  // 1 - team turns 0 into 1 and 1 into 0, so `team` must be 0 or 1.
  if (CTeam* other = match.GetTeam(1 - team)) other->SetPhase(otherPhase, true, false);
}

void PlaceBallAtRest(CMatch& match, const Vector3& at) {
  if (match.m_ball == nullptr) return;
  match.m_ball->m_speed = 0.0;
  match.m_ball->m_direction = Vector3();
  match.m_ball->SetPosition(at);
}

// On a pitch 100 m long, l / 2 + 10 * sign gives y = 40 for the team whose goal is at y = 0 and y
// = 60 for the other, each in its own half.
double OwnGoalSign(const CTeam& team) { return team.DefendsNearGoal() ? -1.0 : 1.0; }

}  // namespace scripts
