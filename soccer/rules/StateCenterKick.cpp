#include "soccer/rules/StateCenterKick.h"

#include <algorithm>

#include "soccer/ai/ActionSupport.h"
#include "soccer/ai/Ball.h"
#include "soccer/ai/Player.h"
#include "soccer/match/Match.h"
#include "soccer/match/Team.h"
#include "soccer/rules/Scripts.h"
#include "soccer/rules/StateNormal.h"
#include "soccer/sound/SoundTable.h"

namespace {

// Where a ball in the net waits for the kick-off: inside the goal box of the
// goal it went into, half a metre inside either post and no deeper than the
// box is high (the net's depth).
Vector3 HeldInGoal(const Stadium& stadium, bool farGoal, Vector3 ball) {
  const GoalBox& box = farGoal ? stadium.m_farGoalBox : stadium.m_nearGoalBox;
  const double inside = box.m_width / 2 - 0.5;
  ball.x = std::clamp(ball.x, -inside, inside);
  if (farGoal) {
    ball.y = std::min(ball.y, stadium.m_length + box.m_height);
  } else {
    ball.y = std::max(ball.y, -box.m_height);
  }
  return ball;
}

}  // namespace

CStateCenterKick::CStateCenterKick(CMatch* match, std::int32_t team)
    : CState(match),
      m_team(team),
      m_executor(nullptr),
      m_whistleTimer(&match->Timers(), FrameTimer::kIdle, FrameTimer::kCountDown, 0.0),
      m_placeTimer(&match->Timers(), FrameTimer::kIdle, FrameTimer::kCountDown, 2.0),
      m_kickTimer(&match->Timers(), FrameTimer::kIdle, FrameTimer::kCountDown, 15.0) {
  m_placeTimer.Start();
  const Stadium& stadium = match->GetStadium();
  const double l = stadium.m_length;

  match->SetBallOwner(nullptr, false);
  CBall* ball = match->m_ball;
  CTeam* kicking = match->GetTeam(team);
  if (ball != nullptr) {
    ball->Kick(Vector3());
    if (!stadium.OnPitch(ball->m_position) && kicking != nullptr) {
      // After a goal the ball lies in the net of the team that kicks off.
      ball->SetPosition(HeldInGoal(stadium, !kicking->DefendsNearGoal(), ball->m_position));
    }
  }
  if (kicking != nullptr && !kicking->m_players.empty()) m_executor = kicking->m_players.back();

  scripts::TakeFormationPhase(*match, 1);
  // Everybody but the goalkeepers keeps 10 m from the halfway line, 10 to
  // 15 m inside his own half.
  for (int t = 0; t < 2; ++t) {
    CTeam* side = match->GetTeam(t);
    if (side == nullptr) continue;
    const double e = scripts::OwnGoalSign(*side);
    for (std::size_t i = 1; i < side->m_players.size(); ++i) {
      CPlayer* player = side->m_players[i];
      Vector3 home = player->m_formationPosition;
      // His half, narrowed by the gap at the halfway line (lower bounds
      // included, upper ones not).
      const double fromHalfway = e * (home.y - l / 2);
      const bool clear = side->DefendsNearGoal() ? fromHalfway > kHalfwayGap : fromHalfway >= kHalfwayGap;
      if (stadium.InHalf(side->DefendsNearGoal(), home) && clear) continue;
      home.y = l / 2 + e * Uniform(match->Random(), kHalfwayGap, kHalfwayGap + 5.0);
      player->SetFormationPosition(home);
    }
  }
  if (m_executor != nullptr) {
    m_executor->SetFormationPosition(Vector3(0.0, l / 2 + kTakerOffset * scripts::OwnGoalSign(*kicking), 0.0));
  }
}

CAction* CStateCenterKick::GetAction(CPlayer* participant, std::int32_t& phase) {
  if (participant->m_team == CPlayer::kRefereeTeam) {
    // Standing at his place, he is ready for the whistle.
    if (phase == 2) m_refereeReady = true;
    return scripts::RunThenStand(
        participant, phase,
        [&] {
          return scripts::RunTo(participant, Vector3(-10.0, m_match->GetStadium().m_length / 2, 0.0),
                                participant->m_maxSpeed, 1.0, true);
        },
        "CStateStart::GetAction() - unknown referee state phase!\n");
  }
  if (participant == m_executor) return ExecutorAction(participant, phase);
  return scripts::RunThenStand(
      participant, phase, [&] { return scripts::RunHome(participant, 10.0, 2.0, true); },
      "CStateCenterKick::GetAction() - unknown state phase!\n");
}

CAction* CStateCenterKick::ExecutorAction(CPlayer* executor, std::int32_t& phase) {
  CMatch& match = *m_match;
  switch (phase) {
    case 0:
      phase = 1;
      return scripts::RunHome(executor, 7.0, 5.0, true);
    case 1:
      phase = 2;
      return scripts::RunHome(executor, 3.0, 0.25, true);
    case 2:
      phase = 3;
      return scripts::Stand(executor);
    case 3: {
      if (match.m_ball == nullptr || Distance(match.m_ball->m_position, executor->m_position) > kTakeDistance)
        return scripts::Keep(executor);
      phase = 4;
      match.SetBallOwner(executor, false);
      m_takerHasBall = true;
      m_kickTimer.Start();
      const double side = match.Random().Next() / 32768.0 >= 0.5 ? 1.0 : -1.0;
      return scripts::Stand(executor, Vector3(side, 0.0, 0.0));
    }
    case 4:
      if (!m_whistled) return scripts::Keep(executor);
      // A human taker (and either side of a network game) has the kick timer's
      // time to play the ball himself.
      if ((executor->m_team == match.GetHumanTeam() || match.GetNetworkMode() != kNetworkLocal) &&
          !m_kickTimer.IsExpired())
        return scripts::Keep(executor);
      phase = 5;
      return KickOffPass(executor);
    case 5:
      phase = 6;
      return scripts::Stand(executor);
    case 6:
      return scripts::Keep(executor);
    default:
      return scripts::UnknownPhase(executor, "CStateCenterKick::GetAction() - unknown executor state phase!\n");
  }
}

CAction* CStateCenterKick::KickOffPass(CPlayer* executor) {
  CTeam* team = m_match->GetTeam(executor->m_team);
  if (team == nullptr || team->m_players.empty()) return scripts::Keep(executor);
  std::size_t best = 0;
  double bestRating = -1.0;
  for (std::size_t i = 1; i < team->m_players.size(); ++i) {
    CPlayer* mate = team->m_players[i];
    if (mate == executor) continue;
    const double rating = scripts::PassRating(executor, mate);
    if (rating > bestRating) {
      bestRating = rating;
      best = i;
    }
  }
  return scripts::PassTo(executor, team->m_players[best]);
}

bool CStateCenterKick::EverybodyInOwnHalf() const {
  for (int t = 0; t < 2; ++t) {
    const CTeam* team = m_match->GetTeam(t);
    if (team == nullptr) continue;
    for (const CPlayer* player : team->m_players) {
      if (!m_match->GetStadium().InHalf(team->DefendsNearGoal(), player->m_position)) return false;
    }
  }
  return true;
}

void CStateCenterKick::Update(double) {
  CMatch& match = *m_match;
  if (m_placeTimer.IsExpired() && !m_takerHasBall) {
    scripts::PlaceBallAtRest(match, Vector3(0.0, match.GetStadium().m_length / 2, 0.0));
    // A waiting substitution interrupts the kick-off until it is done.
    if (match.CheckPendingSubstitutions()) return;
  }
  if (m_refereeReady && !m_whistled && m_takerHasBall && EverybodyInOwnHalf()) {
    if (m_whistleTimer.m_state == FrameTimer::kIdle) m_whistleTimer.Restart(1.0);
    if (m_whistleTimer.IsExpired()) {
      match.PlaySound(kSoundWhistle, 0, kNoLifetime);
      m_whistled = true;
    }
  }
  if (m_takerHasBall && match.GetBallOwner() != m_executor) {
    match.PlayChant();
    m_match->m_matchClock.Start();
    match.SetState(MakeState<CStateNormal>(m_match), true);
  }
}
