#pragma once
// What a match takes from the people playing it, at the boundary where it
// takes it: an order for one player (the six the mouse gives, in the form a
// network client sends them to its server), the choice of the selected
// player, a team command, the in-game dialogs' substitution, formation and
// tactics, and the answer of the statistics dialog. Whatever gesture, key or
// dialog made an input, the match is changed only by ApplyInput, so a
// recording of the inputs with their frames plays the same match again
// (InputRecording.h), and a network server makes its client's orders the
// same way.
//
// Players are named as the network messages name them: team 0 or 1 and the
// place in that team's list of players on the pitch. Each input has one line
// of text, the form recordings keep it in; FormatInput and ParseInput turn one
// into the other without losing a bit of a number.
#include <cstdint>
#include <string>
#include <string_view>

#include "soccer/geometry/Vector3.h"

class CMatch;
class CPlayer;

enum class InputKind : int {
  kOrder = 0,
  kSelect = 1,
  kTeamCommand = 2,
  kSubstitution = 3,
  kFormation = 4,
  kTactics = 5,
  kDialogResult = 6,
};

// The orders, numbered as the network's command message numbers them.
enum OrderKind : int {
  kOrderShoot = 0,               // at `point`
  kOrderPass = 1,                // to `target`, or to `point` without one
  kOrderRun = 2,                 // to `point`: a dribble for the holder, a run for the others
  kOrderAttackBallOwner = 3,     // tackle `target`, the ball holder
  kOrderInterceptBall = 4,       // run onto the pass `target` plays to `point`
  kOrderInterceptFoePlayer = 5,  // go after `target`, an opponent
  kOrderKindCount = 6,
};

// A player on the pitch by team and place; team -1 is nobody.
struct PlayerRef {
  int team = -1;
  int index = -1;

  bool IsNone() const { return team < 0; }
  bool operator==(const PlayerRef&) const = default;
};

// The reference of a player of team 0 or 1 who is on the pitch, else nobody.
PlayerRef RefOf(const CMatch& match, const CPlayer* player);

struct MatchInput {
  InputKind kind = InputKind::kOrder;
  int order = kOrderShoot;  // kOrder
  PlayerRef actor;          // kOrder: who is ordered; kSelect: who is selected
  PlayerRef target;         // kOrder: the other player the order names, or nobody
  Vector3 point;            // kOrder: where it goes
  int team = 0;             // the team of a team command, substitution, formation or tactics
  // Team command: its code; substitution: the bench place and the place on
  // the pitch; formation: the built-in formation; tactics: own half, other
  // half, reaction; dialog result: the code.
  int values[3] = {0, 0, 0};

  bool operator==(const MatchInput&) const = default;
};

// The inputs as the controls and the dialogs make them. A player that is not
// on the pitch is named as nobody.
MatchInput MakeOrder(const CMatch& match, OrderKind order, const CPlayer* actor, const CPlayer* target,
                     const Vector3& point);
MatchInput MakeSelection(const CMatch& match, const CPlayer* player);
MatchInput MakeTeamCommand(int team, int code);
MatchInput MakeSubstitution(int team, int benchIndex, int fieldIndex);
MatchInput MakeFormationChoice(int team, int formation);
MatchInput MakeTacticsChoice(int team, int tacticsOwnHalf, int tacticsOpponentHalf, int reaction);
MatchInput MakeDialogResult(int code);

// Carries the input out. An order becomes the action it names, waiting for the
// player's next decision point; a selection, a team command and the dialogs'
// choices change the team; a dialog result goes to the match (1 starts the
// second half; the codes that leave the match are the program's, which calls
// this only for the others). False, and nothing changes, for an input the
// match cannot take: a player who is not on the pitch, a computer-only match
// for orders, selections and team commands, a tackle on a holder who no longer
// has the ball, a pass to neither a team-mate other than the passer nor a
// point on the grass, a value out of range.
bool ApplyInput(CMatch& match, const MatchInput& input);

// The one line of text of an input ("order pass 0:9 0:7 0 0 -1", "select 0:4",
// "dialog 1", ...), and back. ParseInput is false with a reason for a line
// that is not an input: an unknown word, a number out of range or not finite,
// a missing or extra field.
std::string FormatInput(const MatchInput& input);
bool ParseInput(std::string_view line, MatchInput& input, std::string& error);
