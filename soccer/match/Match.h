#pragma once
// One match: everything that exists while it is played — the sprite list,
// the random generator, the timers and the clock, the stadium, ball, both
// teams, the referee, the current state, the score and the statistics — and
// the one call a frame that advances it. The match knows no window: what it
// asks of the program goes through its host (CMatchHost), and its settings are
// handed in when it starts. The game's application object (CSoccer) owns one
// and forwards its match operations to it; the simulator, the tests and the
// network server drive the same object.
//
// Every object of a match reaches it through the match pointer it was built
// with (CTeam::m_match, CPlayer::m_match, CBall::m_match, CState::m_match);
// an action reaches it through its player. There is no current match of the
// process, so any number of matches may exist side by side.
//
// One frame (Frame), in this order: every registered timer advances, the
// state updates, the claim distance is reset, the ball moves, team 0 and then
// team 1 update their players, the ball-in-play statistics and the random
// phase changes are counted, the network timer and the statistics lines are
// seen to, the host's camera may follow the ball (UpdateMatch); then every
// sprite updates in the list's order, and the list is sorted far to near
// (UpdateSprites). The sort is stable and the same on every machine, so the
// order it leaves — the next frame's update order and the drawing order — is
// part of the match, with or without a screen.
#include <array>
#include <cstdarg>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Rand.h"
#include "soccer/animation/Sprite.h"
#include "soccer/geometry/Stadium.h"
#include "soccer/match/EventLog.h"
#include "soccer/match/FrameTimer.h"
#include "soccer/match/MatchHost.h"
#include "soccer/match/MatchRules.h"

class CBall;
class CImage;
class CPlayer;
class CReferee;
class CState;
class CTeam;

// What a whistled foul leads to.
enum class FoulRestart : int { kFreeKick = 0, kPenaltyKick = 1 };

// What a match is started with.
struct MatchSettings {
  // The team database and the two chosen teams' catalogue offsets.
  std::string databasePath;
  std::uint32_t homeTeam = 0;
  std::uint32_t awayTeam = 0;
  // The real length of the whole match in minutes: twice the half length.
  int matchMinutes = 6;
  // Computer against computer: no human team.
  bool autoPlay = false;
  int networkMode = kNetworkLocal;
  // The random generator's seed.
  std::uint32_t seed = 0;
};

// What only a match on the screen has: the palette its figures are coloured
// in and the goal pictures. A match without them plays exactly the same.
struct MatchLook {
  const std::uint8_t* paletteEntries = nullptr;  // 256 x (red, green, blue, flags), or null
  const CImage* goalPictures[3] = {nullptr, nullptr, nullptr};
};

// A substitution that waits for the next restart, one per team: the
// reserve's place on the bench and the place in the list of players on the
// pitch of the one going off; -1 in both while none waits.
struct PendingSubstitution {
  std::int32_t benchIndex = -1;
  std::int32_t fieldIndex = -1;
  bool IsPending() const { return benchIndex != -1 && fieldIndex != -1; }
};

// One goal of the scorer list.
struct GoalRecord {
  std::string m_name;  // the scorer, as stored (Windows-1252)
  int m_second = 0;    // game second the goal is listed with
};

class CMatch {
 public:
  // `host` may be null: the null host. It is not owned.
  explicit CMatch(CMatchHost* host = nullptr);
  // Deletes the sprites and everything the match owns.
  ~CMatch();
  CMatch(const CMatch&) = delete;
  CMatch& operator=(const CMatch&) = delete;

  // ---- set-up and shutdown
  // Clears scores, statistics, timers and the event log, seeds the generator
  // and draws the kick-off team.
  void ResetMatch(const MatchSettings& settings);
  // Builds the stadium, ball, referee and both teams and fills the sprite
  // list. False when the referees or a team cannot be read or an object not
  // made; what was built stays for ReleaseObjects and FreeMatch.
  bool InitSprites(const MatchLook& look);
  // The players on the pitch and the referee come to life and the teams walk
  // on: the start state for the kick-off team is installed.
  void BeginMatch();
  // ResetMatch, InitSprites and BeginMatch.
  bool Start(const MatchSettings& settings, const MatchLook& look = {});
  // Deletes every sprite of the list, last first.
  void ReleaseObjects();
  // Deletes the teams, the stadium and the state; empties the goal lists.
  void FreeMatch();

  // ---- the frame
  // One whole frame of `elapsed` milliseconds: UpdateMatch, then UpdateSprites.
  void Frame(std::uint32_t elapsed);
  void UpdateMatch(std::uint32_t elapsed);
  // Every sprite's update in list order, then the depth sort.
  void UpdateSprites(std::uint32_t elapsed);

  // ---- what states, the ball and the players call
  // Installs `newState` and sends every participant back to the start of its
  // script; their current actions go on until each asks the new state. With
  // deleteOld the previous state is deleted once the frame's state update is
  // over (a state may replace itself from its own Update) and null is
  // returned; otherwise the previous state is handed back to the caller (a
  // substitution returns to it later). A state that could not be made (null)
  // changes nothing: the match is never left without a state.
  std::unique_ptr<CState> SetState(std::unique_ptr<CState> newState, bool deleteOld);
  // Gives the ball to a player (or makes it loose) under the claim rule.
  void SetBallOwner(CPlayer* player, bool moveTeams);
  // The selected player of the human team.
  void SetControlledPlayer(CPlayer* player);
  // What the ball reports when it leaves the field.
  void OnGoal(int goalLine);
  void OnBallOverGoalLine(int goalLine, const Vector3& crossingPoint);
  void OnBallOverTouchLine(const Vector3& crossingPoint);
  // A foul in a tackle that the referee whistles: `offender` brought down
  // `fouled` at `point`, for a penalty kick for the fouled player's team or a
  // free kick with card 0 (none) or 1 (a booking). It is logged and counted,
  // and the restart begins.
  void OnFoul(CPlayer& offender, CPlayer& fouled, const Vector3& point, FoulRestart restart, int card);
  // The restarts, counted and logged where they are given: a corner for
  // `attackingTeam` from flag side 0 (x > 0) or 1 (x < 0); a goal kick for
  // `team`, the ball out at `x`; a throw-in for `team` where the ball crossed
  // the touch line.
  void AwardCorner(int attackingTeam, int flagSide);
  void AwardGoalKick(int team, double x);
  void AwardThrowIn(int team, const Vector3& crossingPoint);
  // The referee shows `player` a yellow or a red card.
  void OnCardShown(const CPlayer& player, bool red);
  // A substitution is carried out: `in` has taken `out`'s place.
  void OnSubstitution(int team, const CPlayer& out, const CPlayer& in);
  // The pending-substitution check of the restarts, while the ball is being
  // placed: the first team (team 0 first) whose waiting substitution the
  // current state allows now gets it — the substitution state interrupts the
  // current one and owns it until it hands it back. A waiting substitution
  // that no longer names a reserve, a player on the pitch who may go off,
  // or one of the team's substitutions left is cancelled. True when one began.
  bool CheckPendingSubstitutions();
  // The player leaves his team for good (sent off, or substituted and off
  // the pitch): the list is renumbered, a waiting substitution follows it,
  // the human's selection moves on and a network client is told. A team a
  // man short after a sending-off fits its formation to the players left.
  void RemovePlayer(CPlayer& player, bool sentOff);
  // A selected player who leaves the pitch (sent off, substituted) is no
  // longer selected; this machine's person gets the nearest selectable one.
  void ReleaseSelection(int team, const CPlayer& leaving);
  void EndHalf();
  // 1 continues after half time; the other results are the program's.
  void OnDialogResult(int code);

  // ---- what the in-game dialogs and the network peer ask for
  // A substitution for `team`: the reserve at `benchIndex` for the player at
  // `fieldIndex` on the pitch. The substitution dialog asks for the local
  // side (the human team); a network server asks for its client's side when
  // the client's request arrives. A network client sends its own request to
  // the server instead of keeping it. A request of the local side uses up one
  // of its substitutions left and keeps the dialog closed until it has been
  // carried out or cancelled. False, and nothing changes, for a team, bench
  // place or pitch place that names nobody, for the goalkeeper, while the
  // team has one waiting already, and for a local side with none left.
  bool RequestSubstitution(int team, int benchIndex, int fieldIndex);
  // The waiting substitution of `team` has been carried out: nothing waits
  // any more, and the local side may ask for the next one.
  void SubstitutionCarriedOut(int team);
  // The player at `fieldIndex` of `team` has left the pitch for good (the
  // list was renumbered). A waiting substitution of his cannot be carried
  // out: it is cancelled, and the local side gets the substitution back and
  // may ask again. One of a player after him follows his new place.
  void OnPlayerRemoved(int team, int fieldIndex);
  // The strategy dialog's choice for `team`: the built-in formation
  // `formation`, which must have as many players as the team has on the
  // pitch, and the tactics (0 or 1 each). A network client sends them to the
  // server instead. False, and nothing changes, for a value out of range.
  bool ChooseFormation(int team, int formation);
  bool ChooseTactics(int team, int tacticsOwnHalf, int tacticsOpponentHalf, int reaction);
  // Substitutions a team may make in a match.
  static constexpr int kMaxSubstitutions = 3;

  // Writes one event line (printf-style; EventLog.h lists the words).
  void LogEvent(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // The match's play-sound call: a sound of the sound table (SoundTable.h)
  // with its play flags and lifetime in ms, asked of the host, which plays it
  // (and a network server forwards it to the client). The random kick and
  // chant draw from the match's generator before they ask, whatever the host
  // does with the request.
  void PlaySound(int index, std::uint32_t flags, std::int32_t lifetime);
  void PlayKick();
  void PlayChant();
  void PlayOoh();

  // ---- queries
  const Stadium& GetStadium() const;
  int GetNetworkMode() const { return m_networkMode; }
  int GetHumanTeam() const { return m_humanTeam; }
  CTeam* GetTeam(int index) const { return index == 0 || index == 1 ? m_teams[index] : nullptr; }
  CPlayer* GetBallOwner() const { return m_ballOwner; }
  // The player a network message names: team 0 or 1 and his index in the
  // team's list of players on the pitch, or team 2 (the referee, any index);
  // null for anything else.
  CPlayer* FindPlayer(int team, int index) const;
  CState* GetState() const { return m_state.get(); }
  // The current state's IsPlayerFree and AllowsControl; false without a state.
  bool IsPlayerFree(const CPlayer& player) const;
  bool AllowsControl() const;
  bool IsBallInPlay() const;
  CFrameTimers& Timers() { return m_timers; }
  platform::RandomGenerator& Random() { return m_random; }
  const platform::RandomGenerator& Random() const { return m_random; }
  CMatchHost& Host() const { return *m_host; }
  CSprites& Sprites() { return m_sprites; }
  const CSprites& Sprites() const { return m_sprites; }
  const CEventLog& Events() const { return m_events; }

  std::string TeamText(int which, int team) const;
  int GetGoals(int team) const { return team == 0 || team == 1 ? m_goals[team] : 0; }
  std::int64_t GameTimeMs() const;
  CPlayer* HumanSelectedPlayer() const;
  void GetClockFlags(std::uint8_t* flags) const;
  // The five statistics lines, rebuilt every three seconds.
  const StatisticsLines& Statistics() const { return m_statisticsLines; }
  // The scorer lines of the statistics dialog, "%s (%02d)" per goal.
  const std::vector<std::string>& ScorerTexts(int team) const { return m_scorerTexts[team & 1]; }
  // The final whistle has gone (the second half has ended).
  bool IsOver() const { return m_half > 2; }
  // Frames played and their milliseconds.
  std::int64_t FrameCount() const { return m_frames; }
  std::int64_t SimulatedMs() const { return m_simulatedMs; }
  // Entering a state changes this number; the watchdog tells states apart by it.
  std::uint64_t StateSerial() const { return m_stateSerial; }
  // The seed the match was started with.
  std::uint32_t Seed() const { return m_settings.seed; }

  // ---- the match's objects and numbers
  std::vector<GoalRecord> m_scorers[2];
  CBall* m_ball = nullptr;  // a sprite of the list
  std::unique_ptr<Stadium> m_stadium;
  std::array<CTeam*, 2> m_teams{};  // owned
  int m_goals[2] = {0, 0};
  CReferee* m_referee = nullptr;  // a sprite of the list
  int m_humanTeam = 0;
  int m_kickOffTeam = 0;
  CPlayer* m_ballOwner = nullptr;
  CPlayer* m_selectedPlayer[2] = {nullptr, nullptr};
  CPlayer* m_lastToucher = nullptr;
  double m_realMatchSeconds = 360.0;
  double m_gameMatchSeconds = kGameMatchSeconds;
  int m_half = 1;
  int m_networkMode = kNetworkLocal;
  // The local side's substitution request is under way (set by
  // RequestSubstitution, cleared when it has been carried out or cancelled),
  // and how many it may still ask for.
  bool m_substitutionRequested = false;
  int m_substitutionsLeft = 3;
  PendingSubstitution m_pendingSubstitutions[2];
  double m_claimDistance = kNoClaim;
  std::vector<std::uint8_t> m_teamChunks[2];

  // Statistics: the dialog's lines come from the first four; the rest are
  // counted for the match record.
  double m_possessionSeconds[2] = {0.0, 0.0};
  int m_shots[2] = {0, 0};
  int m_corners[2] = {0, 0};
  // Seconds the ball spent in the third nearest y = L, the middle third and
  // the third nearest y = 0.
  double m_ballInThirdSeconds[3] = {0.0, 0.0, 0.0};
  int m_throwIns[2] = {0, 0};
  int m_goalKicks[2] = {0, 0};
  int m_freeKicks[2] = {0, 0};
  int m_penalties[2] = {0, 0};
  int m_fouls[2] = {0, 0};
  int m_yellowCards[2] = {0, 0};
  int m_redCards[2] = {0, 0};
  int m_substitutions[2] = {0, 0};
  // How often each state was entered, by name.
  std::map<std::string, int> m_stateEntries;

 private:
  void ApplyRandomPhaseChanges();
  // The waiting substitution of `team` is dropped; the local side gets it
  // back and may ask again.
  void CancelPendingSubstitution(int team);
  void RebuildStatistics();
  bool CreateFixedSprites(const MatchLook& look);
  const char* TeamId(int team) const;

  CMatchHost m_nullHost;
  CMatchHost* m_host;
  MatchSettings m_settings;
  platform::RandomGenerator m_random;
  CSprites m_sprites;
  CEventLog m_events;
  std::int64_t m_frames = 0;
  std::int64_t m_simulatedMs = 0;
  std::uint64_t m_stateSerial = 0;
  std::unique_ptr<CState> m_state;
  std::vector<std::unique_ptr<CState>> m_retiredStates;
  StatisticsLines m_statisticsLines;
  std::vector<std::string> m_scorerTexts[2];

 public:
  // Declared after the list they register with, so that they leave it before
  // it goes.
  CFrameTimers m_timers;
  FrameTimer m_matchClock;
  FrameTimer m_statisticsTimer;
  FrameTimer m_networkUpdateTimer;
};
