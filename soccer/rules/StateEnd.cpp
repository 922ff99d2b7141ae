/*
 * A half is closed in the constructor, which frees the ball, stops the clock, whistles and lines
 * both teams up; GetAction then walks everybody off in two legs. No step here installs a next
 * state.
 */
#include "soccer/rules/StateEnd.h"

#include "soccer/ai/ActionSupport.h"
#include "soccer/ai/Player.h"
#include "soccer/match/Match.h"
#include "soccer/rules/Scripts.h"
#include "soccer/sound/SoundTable.h"

CStateEnd::CStateEnd(CMatch* match) : CState(match) {
  match->SetBallOwner(nullptr, false);
  match->m_matchClock.m_state = FrameTimer::kIdle;
  match->PlaySound(kSoundWhistle, 0, kNoLifetime);
  scripts::TakeLineUp(*match);
}

CAction* CStateEnd::GetAction(CPlayer* participant, std::int32_t& phase) {
  CMatch& match = *m_match;
  const Stadium& stadium = match.GetStadium();
  const double w = stadium.m_width, l = stadium.m_length;
  switch (phase) {
    case 0:
      phase = 1;
      // The first leg does not stop at the touch line, so the walk runs on into the second: at a
      // width of 68 m he heads for x = 34, then for x = 59.
      return scripts::RunTo(participant, Vector3(w / 2, l / 2, 0.0), Uniform(match.Random(), 4.0, 8.0), 7.0, false);
    case 1:
      phase = 2;
      return scripts::RunTo(participant, Vector3(w / 2 + 25.0, l / 2, 0.0), Uniform(match.Random(), 3.0, 6.0), 5.0,
                            true);
    case 2:
      return scripts::Keep(participant);
    default:
      return scripts::UnknownPhase(participant, "CStateEnd::GetAction() - unknown state phase!\n");
  }
}

void CStateEnd::Update(double) {
  // Nobody takes the ball up again until the next half.
  if (m_match->GetBallOwner() != nullptr) m_match->SetBallOwner(nullptr, false);
}
