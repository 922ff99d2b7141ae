/*
 * Sets up a goal kick and plays it. The constructor fixes the spot, the taker and the teams'
 * places; the script in CStateRestart then brings him to the ball and asks TakerKicks until he
 * plays it. ClearanceTarget serves when ChooseLeadPass finds nobody.
 */
#include "soccer/rules/StateOut.h"

#include <new>

#include "soccer/ai/BallActions.h"
#include "soccer/ai/Player.h"
#include "soccer/match/Match.h"
#include "soccer/match/Team.h"
#include "soccer/rules/Scripts.h"

namespace {
// The kicker's phase in the taker's script.
constexpr std::int32_t kKickPhase = 3;
constexpr double kClearanceDepth = 10.0;
}  // namespace

CStateOut::CStateOut(CMatch* match, std::int32_t team) : CStateRestart(match), m_team(team) {
  const Stadium& stadium = match->GetStadium();
  const double g = stadium.m_goalAreaWidth, h = stadium.m_goalAreaDepth;
  CTeam* side = match->GetTeam(team);
  if (side != nullptr && !side->DefendsNearGoal()) {
    m_spot = Vector3(-g / 2 + 1.0, stadium.m_length - h + 1.0, 0.0);
  } else {
    m_spot = Vector3(g / 2 - 1.0, h - 1.0, 0.0);
  }
  if (side != nullptr && !side->m_players.empty()) m_executor = side->m_players.front();
  scripts::TakeFormationPhases(*match, team, 2, 1);
  // Last, so that the spot is his home whatever the formation phases have set.
  SendTakerToSpot();
}

Vector3 CStateOut::ClearanceTarget() const {
  const CTeam* side = m_match->GetTeam(m_team);
  const double towardsOwnGoal = side != nullptr ? scripts::OwnGoalSign(*side) : -1.0;
  const double l = m_match->GetStadium().m_length;
  // The sign points to the own goal, so subtracting it leads upfield: with that goal at y = 0 it
  // is -1, and a 100 m pitch gives 50 + 10 = 60.
  return Vector3(m_spot.x / 2, l / 2 - towardsOwnGoal * kClearanceDepth, 0.0);
}

CAction* CStateOut::TakerKicks(std::int32_t& phase) {
  if (!m_released || WaitsForHuman()) return scripts::Keep(m_executor);
  // Moves the script on to standing after the kick; a time-out sets the counter back to 3.
  phase = kKickPhase + 1;
  const PassChoice choice = ChooseLeadPass(false);
  if (choice.receiver != nullptr) return PlayLeadPass(choice, false);
  return new (std::nothrow) CActionPass(m_executor, ClearanceTarget());
}

void CStateOut::OnKickTimeOut() { RetryKickAfterTimeOut(kKickPhase); }
