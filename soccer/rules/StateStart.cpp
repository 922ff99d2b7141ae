/*
 * Gathers both teams around a ball on the centre spot, then hands over to the centre kick. The
 * constructor sets the scene, GetAction moves each participant on through the phase passed in, and
 * Update looks only at the players' positions, not at their phases, before it lets the wait timer
 * run.
 */
#include "soccer/rules/StateStart.h"

#include "soccer/ai/ActionSupport.h"
#include "soccer/ai/Player.h"
#include "soccer/match/Match.h"
#include "soccer/match/Team.h"
#include "soccer/rules/Scripts.h"
#include "soccer/rules/StateCenterKick.h"

CStateStart::CStateStart(CMatch* match, std::int32_t kickOffTeam)
    : CState(match),
      m_waitTimer(&match->Timers(), FrameTimer::kIdle, FrameTimer::kCountDown, 1.0),
      m_kickOffTeam(kickOffTeam) {
  const Stadium& stadium = match->GetStadium();
  scripts::PlaceBallAtRest(*match, Vector3(0.0, stadium.m_length / 2, 0.0));
  // The test is strict: a clock at 0.4 gives the line-up, one at exactly 1.0 the formation.
  if (match->m_matchClock.m_value < 1.0) {
    scripts::TakeLineUp(*match);
  } else {
    scripts::TakeFormationPhase(*match, 1);
  }
}

CAction* CStateStart::GetAction(CPlayer* participant, std::int32_t& phase) {
  CMatch& match = *m_match;
  const Stadium& stadium = match.GetStadium();
  const double w = stadium.m_width, l = stadium.m_length;
  if (participant->m_team == CPlayer::kRefereeTeam) {
    return scripts::RunThenStand(
        participant, phase,
        [&] {
          return scripts::RunTo(participant, Vector3(-20.0, l / 2, 0.0), Uniform(match.Random(), 8.0, 10.0), 1.0,
                                true);
        },
        "CStateStart::GetAction() - unknown referee state phase!\n");
  }
  switch (phase) {
    // A player already on the pitch falls through and goes from phase 0 straight to 2; one beside
    // it takes two decisions, 0 to 1 and then 1 to 2.
    case 0:
      // From beside the pitch he first comes on at the halfway line.
      if (!stadium.OnPitch(participant->m_position)) {
        phase = 1;
        return scripts::RunTo(participant, Vector3(w / 2, l / 2, 0.0), 8.0, 4.0, false);
      }
      [[fallthrough]];
    case 1:
      phase = 2;
      return scripts::RunHome(participant, Uniform(match.Random(), 7.0, 10.0), 1.0, true);
    case 2:
      phase = 3;
      return scripts::Stand(participant);
    case 3:
      return scripts::Keep(participant);
    default:
      return scripts::UnknownPhase(participant, "CStateStart::GetAction() - unknown state phase!\n");
  }
}

void CStateStart::Update(double) {
  CMatch& match = *m_match;
  CTeam* teams[2] = {match.GetTeam(0), match.GetTeam(1)};
  // With a team missing or empty the timer is neither started nor asked, so the state simply
  // stays.
  if (teams[0] == nullptr || teams[1] == nullptr || teams[0]->m_players.empty() || teams[1]->m_players.empty())
    return;
  // Nothing here stops the timer again, so a player who leaves his place during that second does
  // not hold up the kick-off.
  if (teams[0]->AllAtHomePositions(kInPlace) && teams[1]->AllAtHomePositions(kInPlace)) m_waitTimer.Start();
  if (!m_waitTimer.IsExpired()) return;
  // A network server waits for its client and a client hands over to the
  // server's states; both come with the network game.
  match.SetState(MakeState<CStateCenterKick>(m_match, m_kickOffTeam), true);
}
