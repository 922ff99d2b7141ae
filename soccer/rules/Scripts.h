#pragma once
// What the match states' scripts share: the actions they hand out, the run
// speeds they draw, the formations they force and the ball they place. Every
// state script gives a participant one of these per phase and moves his phase
// counter on.
#include <cstdint>

#include "soccer/geometry/Vector3.h"

class CAction;
class CMatch;
class CPlayer;
class CTeam;

namespace scripts {

// A run to the point on the grass at `speed` (the runner's own limit caps it).
CAction* RunTo(CPlayer* participant, const Vector3& target, double speed, double radius, bool stop);
// A run to his home position, which follows the formation while he runs.
CAction* RunHome(CPlayer* participant, double speed, double radius, bool stop);
// Standing, facing `face`; (0, 0, 0) faces the ball, or the goal for a holder.
CAction* Stand(CPlayer* participant, const Vector3& face = Vector3());
// One animation played through facing `point`; nearer than 0.1 m to it he
// keeps his own facing.
CAction* PlayFacing(CPlayer* participant, std::int16_t animationId, const Vector3& point);
// The participant's current action: he goes on with it.
CAction* Keep(CPlayer* participant);
// A pass from `passer` to the team-mate where he stands, and its rating as
// the decisions rate passes (-1.0: he cannot be played).
CAction* PassTo(CPlayer* passer, CPlayer* receiver);
double PassRating(CPlayer* passer, CPlayer* receiver);
// An impossible phase: the fixed text goes to the debugger output and the
// participant goes on with what he does.
CAction* UnknownPhase(CPlayer* participant, const char* text);

// The commonest script: phase 0 makes the run (makeRun()) and moves on to 1,
// phase 1 stands him facing the ball (2), phase 2 keeps him standing; any
// other phase is unknown (`unknownText`).
template <class MakeRun>
CAction* RunThenStand(CPlayer* participant, std::int32_t& phase, MakeRun makeRun, const char* unknownText) {
  switch (phase) {
    case 0:
      phase = 1;
      return makeRun();
    case 1:
      phase = 2;
      return Stand(participant);
    case 2:
      return Keep(participant);
    default:
      return UnknownPhase(participant, unknownText);
  }
}

// Both teams take a formation phase, or the line-up row, whatever the state
// before let them keep: a new state's homes never stay those of the old one.
void TakeFormationPhase(CMatch& match, int phase);
void TakeLineUp(CMatch& match);
// Team `team` takes formation phase `phase`, the other team `otherPhase`.
void TakeFormationPhases(CMatch& match, int team, int phase, int otherPhase);

// The ball lies still at `at`.
void PlaceBallAtRest(CMatch& match, const Vector3& at);
// +1 for a team defending y = L, -1 for the other: the way to its own goal.
double OwnGoalSign(const CTeam& team);

}  // namespace scripts
