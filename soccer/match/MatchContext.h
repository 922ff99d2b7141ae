#pragma once
// What the teams and the players ask of the match object while it is being
// built. The match object (CSoccer) answers these from its own fields and its
// current state and makes itself the current context for as long as a match
// exists; until then (and in tools and tests without a match) there is none,
// and the teams fall back to the default stadium, no state, no human side and
// no network.
#include "soccer/match/FrameTimer.h"

struct Stadium;
class CPlayer;
class CTeam;

class CMatchContext {
 public:
  enum NetworkMode { kLocal = 0, kServer = 1, kClient = 2 };

  virtual ~CMatchContext() = default;

  // The match's stadium record.
  virtual const Stadium& GetStadium() const = 0;
  // 0 local, 1 network server, 2 network client.
  virtual int GetNetworkMode() const = 0;
  // The team the local user plays, -1 in a computer-only match.
  virtual int GetHumanTeam() const = 0;
  // Team 0 or 1, or null while it does not exist.
  virtual CTeam* GetTeam(int index) const = 0;
  // The player holding the ball, or null.
  virtual CPlayer* GetBallOwner() const = 0;
  // The current state's IsPlayerFree: the player is not bound by the state,
  // so his team may move his home position. False without a state.
  virtual bool IsPlayerFree(const CPlayer& player) const = 0;
  // The current state's AllowsControl. False without a state.
  virtual bool AllowsControl() const = 0;
  // The on-screen indicator message `number` for `ms` milliseconds.
  virtual void ShowMessage(int number, int ms) = 0;
  // On a network server: the icon message for the client (number, ms).
  virtual void SendIconMessage(int number, int ms) = 0;
  // The strategy dialog's formation chooser shows built-in formation `index`.
  virtual void ShowFormation(int index) = 0;
  // The match's timer list.
  virtual CFrameTimers& Timers() = 0;
};

// The current match, or null when none is set up.
CMatchContext* MatchContext();
// Makes `match` the current match (null: none).
void SetMatchContext(CMatchContext* match);
