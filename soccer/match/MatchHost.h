#pragma once
// What a match asks of the program that runs it, and nothing more: the match
// itself knows no window, camera, sound device, network session or dialog.
// Every call comes at the point of the frame where the match would otherwise
// have done the thing itself, and every random number a request depends on
// (which sound, which message) has been drawn by the match before the call, so
// a program that ignores a request still plays the same match.
//
// The base class is the null host: it does nothing, and the statistics dialog
// answers "continue" at once. The simulator and the tests run matches with it;
// the game (CSoccer) overrides what it shows; the network server and client
// override the sends.
#include <string>

#include "soccer/match/MatchRules.h"
#include "soccer/match/NetworkUpdates.h"

class CPlayer;
struct MatchInput;

// The indicator messages the rules show without a time limit: a substitution
// under way, a player sent off.
inline constexpr int kSubstitutionMessage = 10;
inline constexpr int kSentOffMessage = 11;

class CMatchHost {
 public:
  virtual ~CMatchHost() = default;

  // The ball was claimed or let go: the mouse cursor may change (a shot is
  // possible or not).
  virtual void OnBallOwnerChanged() {}
  // The end of every match update: with Scroll Lock on, the camera follows the
  // ball (dt seconds of the frame).
  virtual void FollowBall(double dt) { (void)dt; }
  // The on-screen indicator message `number` for `ms` milliseconds (0: until
  // another replaces it; number 0 clears it).
  virtual void ShowMessage(int number, int ms) {
    (void)number;
    (void)ms;
  }
  // The strategy dialog's formation chooser shows built-in formation `index`.
  virtual void ShowFormation(int index) { (void)index; }
  // The strategy dialog's formation chooser is made again for the number of
  // players the human team has on the pitch (at set-up, after a sending-off).
  virtual void FillFormationChooser() {}
  // The statistics dialog: its five lines (rebuilt every three seconds), a
  // goal's line in the scoring team's scorer list, and both lists emptied for
  // a new match.
  virtual void SetStatisticsTexts(const StatisticsLines& lines) { (void)lines; }
  virtual void AddScorer(int team, const std::string& text) {
    (void)team;
    (void)text;
  }
  virtual void ClearScorerLists() {}

  // A sound effect from AUDIO.DLL: its resource name, whether it loops, how
  // long it may play (0: to its end), volume in hundredths of a decibel
  // (0 ... -10000) and pan (-10000 ... 10000).
  struct Sound {
    std::string name;
    bool loop = false;
    int durationMs = 0;
    int volume = 0;
    int pan = 0;
  };
  virtual void PlaySound(const Sound& sound) { (void)sound; }

  // Sends of a network server (or client) to its peer. A local match never
  // calls them.
  virtual void SendIconMessage(int number, int ms) {
    (void)number;
    (void)ms;
  }
  virtual void SendStateChange() {}
  // The ball's state (high priority) and one player's (high priority near
  // the ball, low otherwise); the network layer numbers them.
  virtual void SendBallUpdate(const BallUpdate& update) { (void)update; }
  virtual void SendPlayerUpdate(const PlayerUpdate& update, bool highPriority) {
    (void)update;
    (void)highPriority;
  }
  // Whether the network session is set up and running, so that the updates
  // of ball and players are wanted; until then their timers stay expired.
  virtual bool IsSessionRunning() const { return true; }
  // The network update timer expired: the server sends its soccer update, the
  // client its selected player.
  virtual void SendPeriodicUpdate() {}
  virtual void SendStatistics() {}
  virtual void SendScorer(int team) { (void)team; }
  virtual void SendHalf(int half) { (void)half; }
  // What the client must be told of the rules' events: a substitution's
  // exchange in the lists (the reserve at `benchIndex` for the player at
  // `fieldIndex`), a player who has left the pitch for good, the end of a
  // substitution, and the colour of the card the referee shows.
  virtual void SendReserveToPlayer(int team, int benchIndex, int fieldIndex) {
    (void)team;
    (void)benchIndex;
    (void)fieldIndex;
  }
  virtual void SendDeletePlayer(int team, int index) {
    (void)team;
    (void)index;
  }
  virtual void SendSubstitutionDone() {}
  virtual void SendCardColour(int colour) { (void)colour; }
  // What a network client's in-game dialogs send instead of changing its own
  // match: a substitution request, the formation (a built-in formation's
  // index) and the three tactics.
  virtual void SendSubstitutionRequest(int benchIndex, int fieldIndex) {
    (void)benchIndex;
    (void)fieldIndex;
  }
  virtual void SendFormation(int formation) { (void)formation; }
  // What a network client's controls send instead of giving the order
  // themselves: a player's order (the command message; the server makes the
  // same order with ApplyInput), the player now selected, and a team command
  // (the adjust-formation message).
  virtual void SendCommand(const MatchInput& order) { (void)order; }
  virtual void SendSelectPlayer(const CPlayer* player) { (void)player; }
  virtual void SendAdjustFormation(int command) { (void)command; }
  virtual void SendStrategy(int tacticsOwnHalf, int tacticsOpponentHalf, int reaction) {
    (void)tacticsOwnHalf;
    (void)tacticsOpponentHalf;
    (void)reaction;
  }

  // The statistics dialog opens at the end of a half (final: at the end of
  // the match). The answer is a dialog result as the match's OnDialogResult takes
  // it, or kDialogPending when the dialog answers later through
  // OnDialogResult. The null host continues at once.
  static constexpr int kDialogPending = -1;
  static constexpr int kDialogContinue = 1;
  virtual int OpenStatisticsDialog(bool final) { return final ? kDialogPending : kDialogContinue; }

  // One line of the match's event log, as it is written.
  virtual void OnMatchEvent(const std::string& line) { (void)line; }
};
