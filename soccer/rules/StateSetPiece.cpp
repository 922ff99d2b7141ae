/*
 * Holds what the set pieces share: the timers, the handing of the ball to the taker, the choice of
 * pass or shot and the return to open play. The place timer starts with the state; the delay and
 * kick timers start only in GiveTakerBall, which also sets m_ready. From then on a ball not owned
 * by the taker means that he has played it. Derived states set m_spot and m_executor and call
 * these helpers from their GetAction and Update.
 */
#include "soccer/rules/StateSetPiece.h"

#include <cmath>
#include <memory>
#include <new>

#include "soccer/ai/Ball.h"
#include "soccer/ai/BallActions.h"
#include "soccer/ai/DefendingActions.h"
#include "soccer/ai/Player.h"
#include "soccer/ai/Ratings.h"
#include "soccer/match/Match.h"
#include "soccer/match/Team.h"
#include "soccer/rules/Scripts.h"
#include "soccer/rules/StateNormal.h"
#include "soccer/sound/SoundTable.h"

CStateSetPiece::CStateSetPiece(CMatch* match, double placeSeconds)
    : CState(match),
      m_delayTimer(&match->Timers(), FrameTimer::kIdle, FrameTimer::kCountDown, kDelaySeconds),
      m_placeTimer(&match->Timers(), FrameTimer::kIdle, FrameTimer::kCountDown, placeSeconds),
      m_kickTimer(&match->Timers(), FrameTimer::kIdle, FrameTimer::kCountDown, kKickSeconds) {
  m_placeTimer.Start();
  match->SetBallOwner(nullptr, false);
}

bool CStateSetPiece::TakerIsRemote() const {
  // Without a taker the answer is yes, just as for one of the other team.
  return m_executor == nullptr || m_executor->m_team != m_match->GetHumanTeam();
}

bool CStateSetPiece::IsCurrent() const { return m_match->GetState() == this; }

bool CStateSetPiece::HoldBallOnSpot() {
  scripts::PlaceBallAtRest(*m_match, m_spot);
  // Pending substitutions are looked at only until the taker has the ball. The check can put
  // another state in place, so callers must stop when this returns false.
  if (m_ready) return true;
  m_match->CheckPendingSubstitutions();
  return IsCurrent();
}

void CStateSetPiece::SendTakerToSpot() {
  if (m_executor != nullptr) m_executor->SetFormationPosition(m_spot);
}

void CStateSetPiece::GiveTakerBall() {
  m_match->SetBallOwner(m_executor, false);
  m_ready = true;
  m_kickTimer.Start();
  // A taker who plays himself may kick at once; the computer's waits for the delay timer, whose
  // expiry Update turns into m_released.
  if (TakerPlaysHimself()) {
    m_released = true;
  } else {
    m_delayTimer.Start();
  }
}

CAction* CStateSetPiece::TakeBallInReach(std::int32_t& phase, std::int32_t next, bool may) {
  const CBall* ball = m_match->m_ball;
  // Until he may take the ball and it lies within reach, the phase is left alone and the same
  // question comes again. m_executor must not be null here.
  if (!may || ball == nullptr || Distance(ball->m_position, m_executor->m_position) > kTakeDistance)
    return scripts::Keep(m_executor);
  phase = next;
  GiveTakerBall();
  return scripts::Stand(m_executor);
}

int CStateSetPiece::BestShotPoint(double toBeat) const {
  int best = 0;
  for (int point = 1; point <= 3; ++point) {
    const double rating = RateShot(*m_executor, GoalAimPoint(*m_executor, point));
    // Strictly greater, so the lowest point wins a tie: ratings 0.5, 0.5, 0.4 against -1 give
    // point 1. If none beats the given value the result stays 0.
    if (rating > toBeat) {
      toBeat = rating;
      best = point;
    }
  }
  return best;
}

bool CStateSetPiece::TakerPlaysHimself() const {
  return (m_executor != nullptr && m_executor->m_team == m_match->GetHumanTeam()) ||
         m_match->GetNetworkMode() != kNetworkLocal;
}

bool CStateSetPiece::WaitsForHuman() const {
  // m_overtime ends the waiting for good. The timer alone would not do, since
  // RetryKickAfterTimeOut restarts it and it would no longer count as expired.
  return TakerPlaysHimself() && !m_kickTimer.IsExpired() && !m_overtime;
}

void CStateSetPiece::RetryKickAfterTimeOut(std::int32_t kickPhase) {
  if (!m_kickTimer.IsExpired() || m_executor == nullptr || m_match->GetBallOwner() != m_executor) return;
  m_overtime = true;
  // Only ever set back: a taker already standing in phase 5 returns to the kick in phase 3, while
  // one who has not got that far keeps his phase.
  if (m_executor->m_phaseCounter > kickPhase) m_executor->m_phaseCounter = kickPhase;
  m_kickTimer.Restart(kKickSeconds);
}

std::string CStateSetPiece::UnknownPhaseText(const char* who) const {
  return Name() + "::GetAction() - unknown " + who + "state phase!\n";
}

CTeam* CStateSetPiece::TakerTeam() const {
  return m_executor != nullptr ? m_match->GetTeam(m_executor->m_team) : nullptr;
}

void CStateSetPiece::DrawLead(double d, double towardsOwnGoal, double& ox, double& oy) {
  platform::RandomGenerator& random = m_match->Random();
  // Sideways up to 0.3 of the distance either way, and lengthwise up to 0.7 of it towards the own
  // goal. For d = 20 and a sign of -1, truncation gives ox from -6 to 5 and oy from 0 to -13.
  ox = std::trunc((random.Next() * 0.6 / 32768.0 - 0.3) * d);
  oy = std::trunc(random.Next() * towardsOwnGoal * d * 0.7 / 32768.0);
}

CStateSetPiece::PassChoice CStateSetPiece::ChooseLeadPass(bool throwIn) {
  PassChoice best;
  CTeam* team = TakerTeam();
  if (team == nullptr) return best;
  const double e = scripts::OwnGoalSign(*team);
  for (std::size_t i = 1; i < team->m_players.size(); ++i) {
    CPlayer* mate = team->m_players[i];
    if (mate == m_executor) continue;
    double ox = 0.0, oy = 0.0;
    DrawLead(Distance(mate->m_position, m_executor->m_position), e, ox, oy);
    // Subtracting oy turns the lead upfield, in front of the team-mate. It is drawn anew for each
    // one, so the target has to travel with the choice: a second call may rate the same man
    // differently.
    const Vector3 target(mate->m_position.x + ox, mate->m_position.y - oy, mate->m_position.z);
    const double rating =
        throwIn ? RateThrow(*m_executor, *mate, target) : RatePass(*m_executor, *mate, target);
    if (rating > best.rating) best = PassChoice{mate, target, rating};
  }
  return best;
}

CAction* CStateSetPiece::PlayLeadPass(const PassChoice& choice, bool throwIn) {
  CPlayer* receiver = choice.receiver;
  const CAction* current = receiver->m_action.get();
  // The receiver is sent to meet the ball only if his current action may be broken off. A
  // goalkeeper who takes the kick and is his own receiver gets no such action.
  if (receiver != m_executor && (current == nullptr || current->IsDone() || current->IsInterruptible())) {
    CAction* meet = new (std::nothrow) CActionInterceptBall(receiver, m_executor, choice.target);
    if (meet != nullptr) receiver->SetQueuedAction(std::unique_ptr<CAction>(meet));
  }
  if (throwIn) return new (std::nothrow) CActionThrowIn(m_executor, receiver, choice.target);
  return new (std::nothrow) CActionPass(m_executor, receiver, choice.target);
}

void CStateSetPiece::Whistle() { m_match->PlaySound(kSoundWhistle, 0, kNoLifetime); }

void CStateSetPiece::ResumeOpenPlay(bool chant) {
  if (chant) m_match->PlayChant();
  m_match->m_matchClock.Start();
  // The change of state comes last, and the callers in Update return straight after it.
  m_match->SetState(MakeState<CStateNormal>(m_match), true);
}
