/*
 * Exchanges two players in the team's lists at once, then plays out their walk before the
 * interrupted restart returns. GetAction takes both to the meeting point and holds them there
 * until Update sets the shared flag m_exchanged; then one runs to his home and the other off the
 * pitch. Update also watches for the moment he is far enough out and calls Finish, which removes
 * him and gives the restart back.
 */
#include "soccer/rules/StateSubstitution.h"

#include "soccer/ai/ActionSupport.h"
#include "soccer/ai/Player.h"
#include "soccer/ai/Referee.h"
#include "soccer/match/Match.h"
#include "soccer/match/Team.h"
#include "soccer/rules/Scripts.h"
#include "soccer/rules/StateNormal.h"
#include "soccer/sound/SoundTable.h"

namespace {
// The margin must stay below the walk-off distance, or the player's run could end before he counts
// as gone. On a pitch 64 wide the meeting point is at x = 32: he is sent to x = 62 and has left
// once he is past 52.
constexpr double kLeftPitchMargin = 20.0;
constexpr double kWalkOffDistance = 30.0;
}  // namespace

CStateSubstitution::CStateSubstitution(CMatch* match, CTeam& side, std::int32_t benchIndex, std::int32_t fieldIndex)
    : CState(match), m_team(side.m_index), m_benchIndex(benchIndex), m_fieldIndex(fieldIndex) {
  const std::int32_t team = m_team;
  // Both pointers are fetched before ReserveToPlayer changes the lists the two indices refer to.
  m_inPlayer = side.m_reserves[std::size_t(benchIndex)];
  m_outPlayer = side.m_players[std::size_t(fieldIndex)];
  // The player going off may not stay the owner of the ball while he walks away from it.
  if (match->GetBallOwner() == m_outPlayer) match->SetBallOwner(nullptr, false);
  match->PlaySound(kSoundWhistle, 0, kNoLifetime);
  side.ReserveToPlayer(benchIndex, fieldIndex);
  // He comes on in the middle of the interrupted restart: its script starts
  // for him at the beginning.
  m_inPlayer->m_savedPhaseCounter = 0;
  match->OnSubstitution(team, *m_outPlayer, *m_inPlayer);
  const int mode = match->GetNetworkMode();
  if (mode == kNetworkServer) match->Host().SendReserveToPlayer(team, benchIndex, fieldIndex);
  if (mode != kNetworkClient) match->Host().ShowMessage(kSubstitutionMessage, 0);
  if (mode == kNetworkServer) match->Host().SendIconMessage(kSubstitutionMessage, 0);
}

bool CStateSubstitution::SubstitutesRemoteSide() const { return m_team != m_match->GetHumanTeam(); }

Vector3 CStateSubstitution::MeetingPoint() const {
  const Stadium& stadium = m_match->GetStadium();
  return Vector3(stadium.m_width / 2, stadium.m_length / 2, 0.0);
}

CAction* CStateSubstitution::GetAction(CPlayer* participant, std::int32_t& phase) {
  CMatch& match = *m_match;
  const bool in = participant == m_inPlayer, out = participant == m_outPlayer;
  if (in || out) {
    switch (phase) {
      case 0:
        phase = 1;
        // The one coming on draws a speed from 7 to 10, the one going off from 4 to 7.
        return scripts::RunTo(participant, MeetingPoint(), Uniform(match.Random(), in ? 7.0 : 4.0, in ? 10.0 : 7.0),
                              1.0, true);
      case 1:
        phase = 2;
        return scripts::Stand(participant);
      case 2: {
        // The phase stays at 2 while he waits, so each new decision asks the flag again.
        if (!m_exchanged) return scripts::Keep(participant);
        phase = 3;
        const double speed = Uniform(match.Random(), in ? 7.0 : 4.0, in ? 10.0 : 7.0);
        if (in) return scripts::RunHome(participant, speed, 3.0, true);
        const Vector3 off = MeetingPoint() + Vector3(kWalkOffDistance, 0.0, 0.0);
        return scripts::RunTo(participant, off, speed, 3.0, true);
      }
      case 3:
        return scripts::Keep(participant);
      default:
        return scripts::UnknownPhase(participant, in ? "CStateSubstitution::GetAction() - unknown InPlayer state phase!\n"
                                                     : "CStateSubstitution::GetAction() - unknown OutPlayer state phase!\n");
    }
  }
  // Everybody else finishes what he does and stands.
  return scripts::RunThenStand(
      participant, phase, [&] { return scripts::Keep(participant); },
      participant->IsReferee() ? "CStateSubstitution::GetAction() - unknown referee state phase!\n"
                               : "CStateSubstitution::GetAction() - unknown state phase!\n");
}

void CStateSubstitution::Update(double) {
  const Vector3 meeting = MeetingPoint();
  // Both must be near the point in the same update. The flag is never cleared, so their running
  // apart afterwards does not undo the exchange.
  if (Distance(m_inPlayer->m_position, meeting) < kExchangeDistance &&
      Distance(m_outPlayer->m_position, meeting) < kExchangeDistance)
    m_exchanged = true;
  if (m_outPlayer->m_position.x > meeting.x + kLeftPitchMargin) Finish();
}

void CStateSubstitution::Finish() {
  CMatch& match = *m_match;
  match.RemovePlayer(*m_outPlayer, false);
  const int mode = match.GetNetworkMode();
  if (mode != kNetworkClient) match.Host().ShowMessage(0, 0);
  if (mode == kNetworkServer) {
    match.Host().SendSubstitutionDone();
    match.Host().SendIconMessage(0, 0);
  }
  // A client stops here: it neither reports the substitution as carried out nor puts the restart
  // back itself.
  if (mode == kNetworkClient) return;
  match.SubstitutionCarriedOut(m_team);
  // The restart comes back; this state is deleted once its update is over.
  std::unique_ptr<CState> restart = std::move(m_interruptedState);
  // Without an interrupted restart, open play follows.
  if (restart == nullptr) restart = MakeState<CStateNormal>(m_match);
  match.SetState(std::move(restart), true);
  // The counters return only after the restart is installed, so each script resumes at its saved
  // phase; the newcomer's was set to 0 in the constructor.
  for (int t = 0; t < 2; ++t) {
    if (CTeam* team = match.GetTeam(t)) {
      for (CPlayer* player : team->m_players) player->RestoreCounter();
    }
  }
  if (match.m_referee != nullptr) match.m_referee->RestoreCounter();
}
