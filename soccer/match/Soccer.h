#pragma once
// The match object: the game's one application object, and at the same time
// the match. It holds everything that exists during a match (stadium, ball,
// both teams, referee, current state, clock, statistics, timers), builds it
// when a match starts, advances it every frame, draws it, and turns what the
// ball reports (goals, balls over a line) into the match's bookkeeping. Every
// match object reaches it through the application pointer (Match()).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "soccer/app/SoccerApp.h"
#include "soccer/match/FrameTimer.h"
#include "soccer/match/MatchContext.h"
#include "soccer/match/MatchRules.h"
#include "soccer/match/Stadium.h"

class CBall;
class CPlayer;
class CReferee;
class CSoccerSprite;
class CState;
class CTeam;

// One goal of the scorer list.
struct GoalRecord {
  std::string m_name;   // the scorer, as stored (Windows-1252)
  int m_second = 0;     // game second the goal is listed with
};

class CSoccer : public CSoccerApp, public CMatchContext {
 public:
  CSoccer();
  ~CSoccer() override;

  // The frame: update (unless paused) and drawing.
  void OnIdle(std::uint32_t now, std::uint32_t elapsed) override;
  // Space centres the camera on the ball; everything else goes to the application.
  void OnKeyDown(std::uint32_t virtualKey) override;

  // The match operations.
  void OnDialogResult(int code) override;
  void ResetMatch() override;
  void FreeMatch() override;
  bool InitSurfaces() override;
  bool InitAnimations() override;
  bool InitSprites(const std::uint8_t* paletteEntries) override;
  void ReleaseSurfaces() override;
  void FreeAnimations() override;
  void ReleaseObjects() override;
  void UpdateMatch(std::uint32_t elapsed) override;
  void OnPauseChanged(int reason, bool paused) override;
  bool CanPause(int reason) override;
  std::string TeamText(int which, int team) override;
  int GetGoals(int team) override;
  std::int64_t GameTimeMs() override;
  CPlayer* HumanSelectedPlayer() override;
  CPlayer* BallOwner() override;
  void Pause(int reason) override;
  void Resume(int reason) override;
  void GetClockFlags(std::uint8_t* flags) override;
  PicturePoint MatchStartPoint() override;

  // CMatchContext: what the teams and players ask of the match.
  const Stadium& GetStadium() const override;
  int GetNetworkMode() const override { return m_networkMode; }
  int GetHumanTeam() const override { return m_humanTeam; }
  CTeam* GetTeam(int index) const override;
  CPlayer* GetBallOwner() const override { return m_ballOwner; }
  bool IsPlayerFree(const CPlayer& player) const override;
  bool AllowsControl() const override;
  void ShowMessage(int number, int ms) override;
  void SendIconMessage(int number, int ms) override;
  void ShowFormation(int index) override;
  CFrameTimers& Timers() override { return m_timers; }

  // Installs a new state (deleting the current one when asked) and sends
  // every participant back to the start of the new state's script.
  void SetState(CState* newState, bool deleteOld);
  // Gives the ball to a player (or makes it loose) under the claim rule.
  void SetBallOwner(CPlayer* player, bool moveTeams);
  // The selected player of the human team.
  void SetControlledPlayer(CPlayer* player);
  // What the ball reports when it leaves the field.
  void OnGoal(int goalLine);
  void OnBallOverGoalLine(int goalLine, const Vector3& crossingPoint);
  void OnBallOverTouchLine(const Vector3& crossingPoint);
  void EndHalf();

  // The five statistics lines, rebuilt every three seconds.
  const StatisticsLines& Statistics() const { return m_statisticsLines; }
  // The scorer lines of the statistics dialog, "%s (%02d)" per goal.
  const std::vector<std::string>& ScorerTexts(int team) const { return m_scorerTexts[team & 1]; }

  std::vector<GoalRecord> m_scorers[2];
  CBall* m_ball = nullptr;
  std::unique_ptr<Stadium> m_stadium;
  CTeam* m_teams[2] = {nullptr, nullptr};
  int m_goals[2] = {0, 0};
  CReferee* m_referee = nullptr;
  int m_humanTeam = 0;
  int m_kickOffTeam = 0;
  CPlayer* m_ballOwner = nullptr;
  CPlayer* m_selectedPlayer[2] = {nullptr, nullptr};
  CPlayer* m_lastToucher = nullptr;
  CFrameTimers m_timers;
  FrameTimer m_matchClock;
  double m_realMatchSeconds = 360.0;
  double m_gameMatchSeconds = kGameMatchSeconds;
  CState* m_state = nullptr;
  int m_half = 1;
  double m_possessionSeconds[2] = {0.0, 0.0};
  int m_shots[2] = {0, 0};
  int m_corners[2] = {0, 0};
  double m_ballInThirdSeconds[3] = {0.0, 0.0, 0.0};
  int m_networkMode = kNetworkLocal;
  bool m_substitutionRequested = false;
  int m_substitutionsLeft = 3;
  FrameTimer m_statisticsTimer;
  FrameTimer m_networkUpdateTimer;
  double m_claimDistance = kNoClaim;
  std::vector<std::uint8_t> m_teamChunks[2];
  // Frames are flipped to the screen (measurements of a frame turn it off).
  bool m_flipFrames = true;

 private:
  void CountFrameRate(std::uint32_t now, std::uint32_t elapsed);
  void TrackMouseOver(std::uint32_t now, std::uint32_t elapsed);
  void DrawFrame(std::uint32_t now, std::uint32_t elapsed);
  void ApplyRandomPhaseChanges();
  void RebuildStatistics();
  void FollowBall(double dt);
  // The ball's point in the pitch picture (the centre spot without a ball).
  PicturePoint BallPicturePoint() const;

  StatisticsLines m_statisticsLines;
  std::vector<std::string> m_scorerTexts[2];
  std::vector<std::uint8_t> m_paletteEntries;
};

// The match (the application object as CSoccer), or null.
CSoccer* Match();
