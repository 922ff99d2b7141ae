/*
 * Drives the script shared by the restarts. GetAction steers referee, taker and the others through
 * their own phases, and the derived class supplies the kick and the few points where restarts
 * differ. Update runs beside it: it holds the ball on the spot, releases the taker after the delay
 * and watches for the ball leaving him, which ends the state.
 */
#include "soccer/rules/StateRestart.h"

#include "soccer/ai/ActionSupport.h"
#include "soccer/ai/Ball.h"
#include "soccer/ai/Player.h"
#include "soccer/match/Match.h"
#include "soccer/match/Team.h"
#include "soccer/rules/Scripts.h"

CStateRestart::CStateRestart(CMatch* match) : CStateSetPiece(match, 1.0) {}

void CStateRestart::ChooseTaker(CTeam* team) {
  if (team == nullptr || team->m_players.empty()) return;
  // Measures from m_spot, so the derived class has to set the spot before it calls this.
  m_executor = team->NearestPlayerTo(m_spot);
  if (m_executor == nullptr) m_executor = team->m_players.front();
}

CAction* CStateRestart::GetAction(CPlayer* participant, std::int32_t& phase) {
  CMatch& match = *m_match;
  if (participant->IsReferee()) {
    return scripts::RunThenStand(
        participant, phase,
        [&] {
          // The share is drawn from a band 0.2 wide. With 0.4 as its lower end, a draw of 0.5 puts
          // him halfway: from a spot at y = 5 to a centre at y = 50 that is y = 27.5.
          const double t = Uniform(match.Random(), RefereeShare(), RefereeShare() + 0.2);
          const Vector3 centre(0.0, match.GetStadium().m_length / 2, 0.0);
          const Vector3 place(m_spot.x + t * (centre.x - m_spot.x), m_spot.y + t * (centre.y - m_spot.y), 0.0);
          return scripts::RunTo(participant, place, participant->m_maxSpeed, 3.0, true);
        },
        UnknownPhaseText("referee ").c_str());
  }
  if (participant == m_executor) return TakerAction(phase);
  switch (phase) {
    case 0:
      phase = 1;
      return scripts::RunHome(participant, 10.0, 2.0, true);
    case 1:
      phase = 2;
      return scripts::Stand(participant);
    case 2:
      // Null leaves the decision to the participant, as in open play.
      return OthersChooseFreely() ? nullptr : scripts::Keep(participant);
    default:
      return scripts::UnknownPhase(participant, UnknownPhaseText("").c_str());
  }
}

CAction* CStateRestart::TakerAction(std::int32_t& phase) {
  CPlayer* executor = m_executor;
  switch (phase) {
    case 0:
      phase = 1;
      return scripts::RunHome(executor, 10.0, 1.0, true);
    case 1:
      phase = 2;
      return scripts::Stand(executor);
    case 2:
      return TakeBallInReach(phase, 3);
    case 3:
      // TakerKicks has to raise the phase itself when he kicks; until then he stays in phase 3 and
      // is asked again.
      return TakerKicks(phase);
    case 4:
      phase = 5;
      return scripts::Stand(executor);
    case 5:
      return scripts::Keep(executor);
    default:
      return scripts::UnknownPhase(executor, UnknownPhaseText("executor ").c_str());
  }
}

CAction* CStateRestart::AutomaticPass(bool throwIn) {
  PassChoice choice = ChooseLeadPass(throwIn);
  if (choice.receiver == nullptr) {
    // Nobody can be played: the ball goes to the goalkeeper where he stands.
    CTeam* team = TakerTeam();
    if (team == nullptr || team->m_players.empty()) return scripts::Keep(m_executor);
    choice.receiver = team->m_players.front();
    // Aimed at his present position, without a lead.
    choice.target = choice.receiver->m_position;
  }
  return PlayLeadPass(choice, throwIn);
}

void CStateRestart::Update(double) {
  CMatch& match = *m_match;
  if (m_placeTimer.IsRunning()) {
    if (!m_released && m_delayTimer.IsExpired()) m_released = true;
  } else if (m_placeTimer.IsExpired() && !m_released) {
    // False means a substitution has replaced this state, so the rest must not run.
    if (!HoldBallOnSpot()) return;
    if (m_delayTimer.IsExpired()) m_released = true;
  }
  // Nobody owns the ball before the taker gets it, so without m_ready play would resume at once.
  if (m_ready && match.GetBallOwner() != m_executor) {
    const bool onPitch = match.m_ball != nullptr && match.GetStadium().OnPitch(match.m_ball->m_position);
    if (!WaitsForBallOnPitch() || onPitch) {
      ResumeOpenPlay(true);
      return;
    }
  }
  // Also reached while a played ball is still off the pitch; RetryKickAfterTimeOut does nothing
  // then, because the taker no longer owns it.
  if (m_kickTimer.IsExpired()) OnKickTimeOut();
}
