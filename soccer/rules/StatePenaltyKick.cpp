/*
 * Runs a penalty from the foul to open play or a goal kick. The constructor sets the spot, the
 * taker and the homes; GetAction then hands out actions by each participant's phase, while Update
 * moves the timers' results into shared flags. Those flags tie the two together: m_whistled lets
 * everybody start, m_refereeReady lets the taker take the ball and m_released lets him shoot.
 * Update ends the state once the ball has left him or the kick timer has run out.
 */
#include "soccer/rules/StatePenaltyKick.h"

#include <cmath>
#include <new>

#include "platform/base/Trace.h"
#include "soccer/ai/ActionSupport.h"
#include "soccer/ai/Ball.h"
#include "soccer/ai/BallActions.h"
#include "soccer/ai/GoalKeeperActions.h"
#include "soccer/ai/Player.h"
#include "soccer/ai/Ratings.h"
#include "soccer/animation/MatchAnimations.h"
#include "soccer/match/Match.h"
#include "soccer/match/Team.h"
#include "soccer/rules/Scripts.h"

namespace {
constexpr double kRefereeAside = 20.0;
}  // namespace

CStatePenaltyKick::CStatePenaltyKick(CMatch* match, std::int32_t team)
    : CStateSetPiece(match, 2.0),
      m_team(team),
      m_whistleTimer(&match->Timers(), FrameTimer::kIdle, FrameTimer::kCountDown, 1.0) {
  m_whistleTimer.Start();
  const Stadium& stadium = match->GetStadium();
  CTeam* side = match->GetTeam(team);
  const bool attacksFarGoal = side == nullptr || side->DefendsNearGoal();
  m_spot = attacksFarGoal ? Vector3(0.0, stadium.m_length - stadium.m_penaltySpotDistance, 0.0)
                          : Vector3(0.0, stadium.m_penaltySpotDistance, 0.0);
  if (side != nullptr && !side->m_players.empty()) {
    m_executor = side->NearestPlayerTo(m_spot);
    if (m_executor == nullptr) m_executor = side->m_players.front();
  }
  scripts::TakeFormationPhases(*match, team, 3, 0);
  // Moves the homes as they stand at this moment, so the formation phases have to be taken first.
  ClearPenaltyArea();
  // Has to follow ClearPenaltyArea, which does not spare the taker: the spot lies inside the area,
  // so his home would be moved out of it.
  SendTakerToSpot();
}

void CStatePenaltyKick::ClearPenaltyArea() {
  const Stadium& stadium = m_match->GetStadium();
  const CTeam* defenders = m_match->GetTeam(1 - m_team);
  if (defenders == nullptr) return;
  const double pw = stadium.m_penaltyAreaWidth, pd = stadium.m_penaltyAreaDepth, l = stadium.m_length;
  const bool farGoal = !defenders->DefendsNearGoal();
  // The enlarged area and its edge towards the pitch; e points from the
  // pitch into it.
  const double low = farGoal ? l - pd - kAreaMargin : -kAreaMargin;
  const double high = farGoal ? l + kAreaMargin : pd + kAreaMargin;
  const double edge = farGoal ? low : high;
  const double e = scripts::OwnGoalSign(*defenders);
  for (int t = 0; t < 2; ++t) {
    CTeam* team = m_match->GetTeam(t);
    if (team == nullptr) continue;
    // Starts at 1 because index 0 is the goalkeeper, who keeps his home.
    for (std::size_t i = 1; i < team->m_players.size(); ++i) {
      CPlayer* player = team->m_players[i];
      Vector3 home = player->m_formationPosition;
      const bool inside = home.x >= -pw / 2 - kAreaMargin && home.x < pw / 2 + kAreaMargin && home.y >= low &&
                          home.y < high;
      if (!inside) continue;
      // Adding the distance to the edge cancels the depth of the home, which leaves 10 to 15 m
      // beyond the edge. With the goal at y = 0, an area 16.5 m deep and a home at y = 5, the edge
      // is 19.5 and e is -1: 5 + 10 + 14.5 = 29.5, plus the random 0 to 5.
      home.y -= e * (10.0 + Uniform(m_match->Random(), 0.0, 5.0) + std::fabs(home.y - edge));
      player->SetFormationPosition(home);
    }
  }
}

CAction* CStatePenaltyKick::GetAction(CPlayer* participant, std::int32_t& phase) {
  if (participant->IsReferee()) return RefereeAction(participant, phase);
  if (participant == m_executor) return TakerAction(phase);
  switch (phase) {
    case 0:
      if (!m_whistled) return scripts::Keep(participant);
      phase = 1;
      return scripts::RunHome(participant, 10.0, 2.0, true);
    case 1: {
      phase = 2;
      // The defending goalkeeper stands guard in his goal.
      const CTeam* defenders = m_match->GetTeam(1 - m_team);
      if (defenders != nullptr && !defenders->m_players.empty() && defenders->m_players.front() == participant)
        return new (std::nothrow) CActionGKMove(participant);
      return scripts::Stand(participant);
    }
    case 2:
      return scripts::Keep(participant);
    default:
      return scripts::UnknownPhase(participant, UnknownPhaseText("").c_str());
  }
}

CAction* CStatePenaltyKick::RefereeAction(CPlayer* referee, std::int32_t& phase) {
  switch (phase) {
    case 0:
      if (!m_whistled) return scripts::Keep(referee);
      phase = 1;
      return scripts::RunTo(referee, m_spot, referee->m_maxSpeed, 5.0, true);
    case 1:
      phase = 2;
      return scripts::PlayFacing(referee, kAnimReferFreeKick, m_spot);
    case 2: {
      phase = 3;
      // Picks a side from the top bit of a 15-bit draw: 16383 * 2 >> 15 is 0 and sends him to -20,
      // 16384 * 2 >> 15 is 1 and sends him to +20.
      const double side = (m_match->Random().Next() * 2 >> 15) == 1 ? kRefereeAside : -kRefereeAside;
      return scripts::RunTo(referee, Vector3(side, m_spot.y, 0.0), referee->m_maxSpeed, 3.0, true);
    }
    case 3:
      phase = 4;
      return scripts::Stand(referee);
    case 4:
      // Reached only after he has been sent aside and told to stand; the taker cannot take the
      // ball in his phase 2 before this is set.
      m_refereeReady = true;
      return scripts::Keep(referee);
    default:
      return scripts::UnknownPhase(referee, UnknownPhaseText("referee ").c_str());
  }
}

CAction* CStatePenaltyKick::TakerAction(std::int32_t& phase) {
  CPlayer* executor = m_executor;
  switch (phase) {
    case 0:
      if (!m_whistled) return scripts::Keep(executor);
      phase = 1;
      return scripts::RunHome(executor, 10.0, 1.0, true);
    case 1:
      phase = 2;
      return scripts::Stand(executor);
    case 2:
      return TakeBallInReach(phase, 3, m_refereeReady);
    case 3: {
      // The phase stays at 3 while he waits, so the question is put again. For a taker who plays
      // himself the wait lasts as long as the kick timer, since this state never sets m_overtime.
      if (!m_released || WaitsForHuman()) return scripts::Keep(executor);
      const int best = BestShotPoint(-1.0);
      // No point rated above -1. He then stands with the ball until the kick timer turns the
      // penalty into a goal kick.
      if (best == 0) {
        platform::DebugOutput("CStatePenaltyKick::GetAction() - unknown shoot point!\n");
        phase = 5;
        return scripts::Stand(executor);
      }
      phase = 4;
      return new (std::nothrow) CActionShoot(executor, GoalAimPoint(*executor, best));
    }
    case 4:
      phase = 5;
      return scripts::Stand(executor);
    case 5:
      return scripts::Keep(executor);
    default:
      return scripts::UnknownPhase(executor, UnknownPhaseText("executor ").c_str());
  }
}

void CStatePenaltyKick::Update(double) {
  CMatch& match = *m_match;
  if (m_whistleTimer.IsExpired() && !m_whistled) {
    Whistle();
    m_whistled = true;
  }
  // Until the release the ball is put back on the spot at every update. False means that the
  // substitution check has replaced this state, so nothing more may be done here.
  if (m_placeTimer.IsExpired() && !m_released && !HoldBallOnSpot()) return;
  if (!m_released && m_delayTimer.IsExpired()) m_released = true;
  // Without m_ready the ownerless ball before the taking would look like a kick. The test stands
  // before the time-out, so a ball that has already left the taker counts even when the timer runs
  // out in the same update.
  if (m_ready && match.GetBallOwner() != m_executor) {
    ResumeOpenPlay(false);
    return;
  }
  if (m_kickTimer.IsExpired()) {
    Whistle();
    match.AwardGoalKick(1 - m_team, m_spot.x);
  }
}
