/*
 * A free kick runs here from the foul to open play. The constructor picks the taker, moves homes
 * away from the spot and builds a wall when the goal is near. GetAction gives each participant the
 * script for his part, and the scripts wait for one another through shared flags: m_whistled
 * starts them, m_refereeSignalled lets taker and offender go on, and m_released lets the taker
 * kick. Update sets the first and the last of these and resumes open play once the ball has left
 * the taker. A red card clears m_mayKick, which holds the kick back until the offender is removed.
 */
#include "soccer/rules/StateFreeKick.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/base/Trace.h"
#include "soccer/ai/ActionSupport.h"
#include "soccer/ai/Ball.h"
#include "soccer/ai/BallActions.h"
#include "soccer/ai/Player.h"
#include "soccer/ai/Ratings.h"
#include "soccer/ai/Referee.h"
#include "soccer/animation/MatchAnimations.h"
#include "soccer/match/Match.h"
#include "soccer/match/Team.h"
#include "soccer/rules/Scripts.h"

namespace {

// The referee's script: phases 0-4 run to the spot and show the cards, 10-12
// signal the free kick.
enum RefereePhase : std::int32_t {
  kRunToSpot = 0,
  kShowYellow = 1,
  kAfterYellow = 2,
  kShowRed = 3,
  kAfterRed = 4,
  kSignal = 10,
  kSignalled = 11,
  kDone = 12,
};

// The taker's phase in which he kicks.
constexpr std::int32_t kKickPhase = 4;
// The offender's walk off the pitch.
constexpr std::int32_t kWalkOff = 10;
// This must stay well below kWalkOffDistance: an offender who stopped short of the margin would
// not be removed, and m_mayKick would stay false.
constexpr double kLeftPitchMargin = 20.0;
constexpr double kWalkOffDistance = 30.0;

}  // namespace

CStateFreeKick::CStateFreeKick(CMatch* match, CPlayer* offender, const Vector3& foulPoint, std::int32_t card)
    : CStateSetPiece(match, 2.0),
      m_offender(offender),
      m_card(card),
      m_attackingTeam(1 - offender->m_team),
      m_whistleTimer(&match->Timers(), FrameTimer::kIdle, FrameTimer::kCountDown, 1.0) {
  m_whistleTimer.Start();
  m_spot = Vector3(foulPoint.x, foulPoint.y, 0.0);
  CTeam* attackers = match->GetTeam(m_attackingTeam);
  if (attackers != nullptr && !attackers->m_players.empty()) {
    m_executor = attackers->NearestPlayerTo(m_spot);
    if (m_executor == nullptr) m_executor = attackers->m_players.front();
  }
  const Vector3 goal = m_executor != nullptr ? m_executor->AttackedGoalCentre() : Vector3();
  const double d = Distance(m_spot, goal);
  if (d < kAttackingDistance) {
    scripts::TakeFormationPhases(*match, m_attackingTeam, 3, 0);
  } else {
    scripts::TakeFormationPhases(*match, m_attackingTeam, 2, 1);
  }
  for (int t = 0; t < 2; ++t) {
    CTeam* team = match->GetTeam(t);
    if (team == nullptr) continue;
    const double distance = t == m_attackingTeam ? kAttackersDistance : kDefendersDistance;
    // Index 0, the goalkeeper, keeps the home his formation gives him.
    for (std::size_t i = 1; i < team->m_players.size(); ++i) {
      CPlayer* player = team->m_players[i];
      player->SetFormationPosition(HomeClearOfBall(player->m_formationPosition, distance));
    }
  }
  // The wall comes after the loop because it overwrites homes set there; the other way round the
  // loop would test the wall places too and might move them.
  if (d < kWallDistance) BuildWall(goal);
  SendTakerToSpot();
}

// Looks for a home at least `distance` from the spot and on the pitch by random shifts, and leaves
// a home that already fits untouched.
Vector3 CStateFreeKick::HomeClearOfBall(const Vector3& start, double distance) {
  const Stadium& stadium = m_match->GetStadium();
  auto fits = [&](const Vector3& home) { return Distance(home, m_spot) >= distance && stadium.OnPitch(home); };
  if (fits(start)) return start;
  // The first try goes towards +x and +y; the next ones the other ways, so
  // that a home near the touch line at x = W/2 or the goal line at y = L
  // finds room too.
  static constexpr double kSigns[4][2] = {{1.0, 1.0}, {-1.0, 1.0}, {1.0, -1.0}, {-1.0, -1.0}};
  for (int i = 0; i < kHomeSearchTries; ++i) {
    const double* sign = kSigns[i % 4];
    // Each try starts again from the first home, so the shifts do not add up. For a distance of 10
    // each axis moves by 5 to 20 m, which can still end too near the ball, hence the test after
    // each try.
    Vector3 home = start;
    home.x += sign[0] * Uniform(m_match->Random(), distance / 2, 2 * distance);
    home.y += sign[1] * Uniform(m_match->Random(), distance / 2, 2 * distance);
    if (fits(home)) return home;
  }
  // Nowhere to go: he keeps his home, moved onto the pitch.
  constexpr double kInside = 0.5;
  // This last resort guarantees only a place on the pitch; it may still be nearer to the ball than
  // `distance`.
  Vector3 home = start;
  home.x = std::clamp(home.x, -stadium.m_width / 2 + kInside, stadium.m_width / 2 - kInside);
  home.y = std::clamp(home.y, kInside, stadium.m_length - kInside);
  return home;
}

void CStateFreeKick::BuildWall(const Vector3& goalMiddle) {
  CTeam* defenders = m_match->GetTeam(m_offender->m_team);
  if (defenders == nullptr) return;
  // At most half the team stands in the wall: 11 players allow 5, unless kMaxWall is lower.
  const int n = std::min(kMaxWall, defenders->PlayerCount() / 2);
  const Vector3 u = GroundUnit(Vector3(0.0, goalMiddle.y, 0.0) - m_spot);
  // The wall's middle lies 10 m from the ball on the line to the goal's centre, and p runs along
  // the wall at right angles to that line.
  const Vector3 c = u * 10.0;
  const Vector3 p = RotateGround(c, kPi / 2).Normalized();
  // From the end of the list backwards, never the offender nor the
  // goalkeeper.
  int k = 0;
  for (int i = defenders->PlayerCount() - 1; i >= 1 && k < n; --i) {
    CPlayer* player = defenders->m_players[std::size_t(i)];
    if (player == m_offender) continue;
    // n / 2 is a whole-number division and p has length 1, so the players stand 1 m apart. Five
    // get the offsets -2 to 2; four get -2 to 1, half a metre off the middle.
    const double offset = k - n / 2;
    player->SetFormationPosition(Vector3(m_spot.x + c.x + offset * p.x, m_spot.y + c.y + offset * p.y, 0.0));
    m_wall[std::size_t(k)] = player;
    ++k;
  }
  // The count is k and not n, as the list can run out first: with two players left, and the
  // offender the one who is not goalkeeper, n can be 1 while k stays 0.
  m_wallCount = k;
}

bool CStateFreeKick::InWall(const CPlayer* player) const {
  // Only the first m_wallCount entries hold wall players, so the search ends there.
  return std::find(m_wall.begin(), m_wall.begin() + m_wallCount, player) != m_wall.begin() + m_wallCount;
}

bool CStateFreeKick::AllowsSubstitution(CPlayer* player) {
  return player != m_executor && player != m_offender && !InWall(player);
}

bool CStateFreeKick::IsPlayerFree(CPlayer* player) { return player != m_executor && !InWall(player); }

CAction* CStateFreeKick::GetAction(CPlayer* participant, std::int32_t& phase) {
  if (participant->IsReferee()) return RefereeAction(participant, phase);
  if (participant == m_offender) return OffenderAction(phase);
  if (participant == m_executor) return TakerAction(phase);
  if (InWall(participant)) return WallAction(participant, phase);
  switch (phase) {
    case 0:
      if (!m_whistled) return scripts::Keep(participant);
      phase = 1;
      return scripts::RunHome(participant, 10.0, 3.0, true);
    case 1:
      phase = 2;
      return scripts::Stand(participant);
    case 2:
      // The script hands out nothing more from here, whereas the taker and the wall are kept
      // standing; IsPlayerFree answers yes for these players.
      return nullptr;
    default:
      return scripts::UnknownPhase(participant, UnknownPhaseText("").c_str());
  }
}

CAction* CStateFreeKick::RefereeAction(CPlayer* referee, std::int32_t& phase) {
  CMatch& match = *m_match;
  CReferee* cards = match.m_referee;
  switch (phase) {
    case kRunToSpot:
      if (!m_whistled) return scripts::Keep(referee);
      // Card 1 starts with the yellow card and 2 with the red; any other value goes straight to
      // the signal.
      phase = m_card == 1 ? kShowYellow : m_card == 2 ? kShowRed : kSignal;
      return scripts::RunTo(referee, m_spot, referee->m_maxSpeed, 5.0, true);
    case kShowYellow:
      phase = kAfterYellow;
      if (cards != nullptr) cards->ShowCard(CReferee::kYellowCard);
      match.OnCardShown(*m_offender, false);
      return scripts::PlayFacing(referee, kAnimReferCard, m_offender->m_position);
    case kAfterYellow:
      // A second booking is a sending-off.
      phase = m_offender->m_bookings == 1 ? kShowRed : kSignal;
      m_offender->SetBookings(1);
      return scripts::Stand(referee);
    case kShowRed:
      phase = kAfterRed;
      // From here the taker may not kick; SendOffenderOff lifts this again.
      m_mayKick = false;
      if (cards != nullptr) cards->ShowCard(CReferee::kRedCard);
      match.OnCardShown(*m_offender, true);
      return scripts::PlayFacing(referee, kAnimReferCard, m_offender->m_position);
    case kAfterRed:
      phase = kSignal;
      // This comes before the signal because the offender, once m_refereeSignalled is set, reads
      // his bookings to choose between his home and the walk off.
      m_offender->SetBookings(2);
      if (match.GetNetworkMode() != kNetworkClient) match.Host().ShowMessage(kSentOffMessage, 0);
      if (match.GetNetworkMode() == kNetworkServer) match.Host().SendIconMessage(kSentOffMessage, 0);
      return scripts::Stand(referee);
    case kSignal:
      phase = kSignalled;
      return scripts::PlayFacing(referee, kAnimReferFreeKick, m_spot);
    case kSignalled:
      phase = kDone;
      // The flag is set one phase after the signal's animation is handed out, so the taker and the
      // offender do not move off when it has only begun.
      m_refereeSignalled = true;
      return scripts::Stand(referee);
    case kDone:
      return scripts::Keep(referee);
    default:
      return scripts::UnknownPhase(referee, UnknownPhaseText("referee ").c_str());
  }
}

CAction* CStateFreeKick::OffenderAction(std::int32_t& phase) {
  CPlayer* offender = m_offender;
  const Stadium& stadium = m_match->GetStadium();
  const double w = stadium.m_width, l = stadium.m_length;
  switch (phase) {
    case 0:
      if (!m_whistled) return scripts::Keep(offender);
      phase = 1;
      return scripts::PlayFacing(offender, kAnimIdle,
                                 m_match->m_referee != nullptr ? m_match->m_referee->m_position : offender->m_position);
    case 1:
      if (!m_refereeSignalled) return scripts::Keep(offender);
      // Two bookings, after a straight red card or a second yellow, send him off the pitch;
      // otherwise he runs home and ends with null like the other players.
      if (offender->m_bookings == 2) {
        phase = kWalkOff;
        return scripts::Stand(offender);
      }
      phase = 2;
      return scripts::RunHome(offender, 10.0, 3.0, true);
    case 2:
      phase = 3;
      return scripts::Stand(offender);
    case 3:
      return nullptr;
    case kWalkOff:
      phase = kWalkOff + 1;
      return scripts::RunTo(offender, Vector3(w / 2, l / 2, 0.0), Uniform(m_match->Random(), 4.0, 7.0), 2.0, false);
    case kWalkOff + 1:
      phase = kWalkOff + 2;
      // On a pitch 68 m wide he heads for x = 64 and passes the limit of x = 54, where Update
      // removes him, on the way.
      return scripts::RunTo(offender, Vector3(w / 2 + kWalkOffDistance, l / 2, 0.0),
                            Uniform(m_match->Random(), 4.0, 7.0), 3.0, true);
    case kWalkOff + 2:
      return scripts::Keep(offender);
    default:
      return scripts::UnknownPhase(offender, UnknownPhaseText("BadPlayer ").c_str());
  }
}

CAction* CStateFreeKick::WallAction(CPlayer* player, std::int32_t& phase) {
  switch (phase) {
    case 0:
      if (!m_whistled) return scripts::Keep(player);
      phase = 1;
      // Two runs bring him into place: a fast one to within 3 m, then a slower one to within half
      // a metre, so that the wall closes up.
      return scripts::RunHome(player, 10.0, 3.0, true);
    case 1:
      phase = 2;
      return scripts::RunHome(player, 5.0, 0.5, true);
    case 2:
      phase = 3;
      return scripts::Stand(player);
    case 3:
      return scripts::Keep(player);
    default:
      return scripts::UnknownPhase(player, UnknownPhaseText("wall player ").c_str());
  }
}

CAction* CStateFreeKick::TakerAction(std::int32_t& phase) {
  CPlayer* executor = m_executor;
  switch (phase) {
    case 0:
      if (!m_whistled) return scripts::Keep(executor);
      phase = 1;
      return scripts::Stand(executor);
    case 1:
      if (!m_refereeSignalled) return scripts::Keep(executor);
      phase = 2;
      return scripts::RunHome(executor, 10.0, 1.0, true);
    case 2:
      phase = 3;
      return scripts::Stand(executor);
    case 3:
      // The kick phase goes in as an argument, so moving the counter on is left to
      // TakeBallInReach.
      return TakeBallInReach(phase, kKickPhase, m_mayKick);
    case kKickPhase: {
      if (!m_released || WaitsForHuman()) return scripts::Keep(executor);
      CAction* kick = ChooseKick();
      if (kick == nullptr) {
        platform::DebugOutput("CStateFreeKick::GetAction() - unknown action!\n");
        // Once the kick timer has run out he shoots at the middle of the goal
        // rather than wait for ever.
        if (!m_overtime) return scripts::Keep(executor);
        kick = new (std::nothrow) CActionShoot(executor, GoalAimPoint(*executor, 1));
      }
      phase = kKickPhase + 1;
      return kick;
    }
    case kKickPhase + 1:
      phase = kKickPhase + 2;
      return scripts::Stand(executor);
    case kKickPhase + 2:
      return scripts::Keep(executor);
    default:
      return scripts::UnknownPhase(executor, UnknownPhaseText("executor ").c_str());
  }
}

// The pass is rated first because its rating is handed to BestShotPoint. Any shot point other than
// 0 then wins over the pass, and null means that neither was found.
CAction* CStateFreeKick::ChooseKick() {
  const PassChoice pass = ChooseLeadPass(false);
  const int shotPoint = BestShotPoint(pass.rating);
  if (shotPoint != 0) return new (std::nothrow) CActionShoot(m_executor, GoalAimPoint(*m_executor, shotPoint));
  if (pass.receiver != nullptr) return PlayLeadPass(pass, false);
  return nullptr;
}

void CStateFreeKick::SendOffenderOff() {
  CMatch& match = *m_match;
  match.RemovePlayer(*m_offender, true);
  if (match.GetNetworkMode() != kNetworkClient) match.Host().ShowMessage(0, 0);
  if (match.GetNetworkMode() == kNetworkServer) match.Host().SendIconMessage(0, 0);
  // Besides freeing the kick, this keeps Update from removing the same player again in the next
  // frame.
  m_mayKick = true;
}

void CStateFreeKick::Update(double) {
  CMatch& match = *m_match;
  if (m_whistleTimer.IsExpired() && !m_whistled) {
    Whistle();
    m_whistled = true;
  }
  // When HoldBallOnSpot answers false the rest of this frame's work is dropped, the release
  // included.
  if (m_placeTimer.IsExpired() && !m_released && !HoldBallOnSpot()) return;
  if (!m_released && m_delayTimer.IsExpired() && m_mayKick) m_released = true;
  // Wherever the ball is: a foul beyond a line leaves the spot off the pitch.
  if (m_ready && match.GetBallOwner() != m_executor && m_mayKick) {
    ResumeOpenPlay(true);
    return;
  }
  const Stadium& stadium = match.GetStadium();
  // m_mayKick is false only between the red card and the removal, so an offender without a red
  // card is not removed however far out he stands. The test looks at the side x > 0 alone, which
  // is where his walk leads.
  if (!m_mayKick && m_offender->m_position.x > stadium.m_width / 2 + kLeftPitchMargin) SendOffenderOff();
  RetryKickAfterTimeOut(kKickPhase);
}
