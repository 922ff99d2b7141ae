#pragma once
// The game's one application object. It is the program around a match: it
// starts the match with the settings the front end (or the command line) chose
// and the look of the screen, runs one match frame per idle turn between the
// camera's scrolling and the drawing, and is the match's host — it shows the
// messages, moves the camera after the ball, refreshes the cursor and prints
// the event log with KORVALEN_TRACE=1. The match itself (CMatch) holds and
// plays everything; the operations below keep their names and forward to it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "soccer/app/SoccerApp.h"
#include "soccer/match/HumanControl.h"
#include "soccer/match/InputRecording.h"
#include "soccer/dialogs/InGameDialogs.h"
#include "soccer/match/Match.h"

class CBall;
class CPlayer;
class CState;
class CTeam;

class CSoccer : public CSoccerApp, public CMatchHost, public CInputSink {
 public:
  CSoccer();
  ~CSoccer() override;

  // The frame: update (unless paused) and drawing.
  void OnIdle(std::uint32_t now, std::uint32_t elapsed) override;
  // Space centres the camera on the ball and selects the team-mate nearest
  // it; Home, End, Delete and Page Down are the team commands; everything
  // else goes to the application.
  void OnKeyDown(std::uint32_t virtualKey) override;
  // The mouse orders of the human team (HumanControl.h).
  void OnLButtonDown(std::uint32_t keyFlags, const platform::Point* point) override;
  void OnLButtonUp(std::uint32_t keyFlags, const platform::Point* point) override;
  void OnRButtonDown(std::uint32_t keyFlags, const platform::Point* point) override;
  void OnRButtonUp(std::uint32_t keyFlags, const platform::Point* point) override;
  // The ball at the selected player's feet, the aiming cross over the goal.
  void ChooseCursor(int* cursor, const platform::Point& point) override;

  // The in-game dialogs: what they may do now, their commands, and the
  // substitution and strategy choices they hand to the match.
  bool CanExecuteCommand(int command) override;
  int OnDialogCommand(int dialogId, int command) override;
  void FillSubstitutionLists(CUIChooser* players, CUIChooser* reserves) override;
  void RequestSubstitution(const UIItem* player, const UIItem* reserve) override;
  void ApplyStrategy() override;
  // What the keys open (Esc, F1 ... F5); nothing without a match on the screen.
  void OpenMenu() override;
  void OpenHelp() override;
  void OpenSubstitution() override;
  void OpenStrategy() override;
  void OpenStatistics() override;
  void OpenCredits() override;
  void CloseDialog() override;
  bool ShowStatistics(int mode, bool pause);

  // The match operations. A dialog's result is one of the match's inputs.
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

  // What the match asks of the program.
  void OnBallOwnerChanged() override;
  void FollowBall(double dt) override;
  void ShowMessage(int number, int ms) override;
  // Through the sound manager; a network server forwards it (SetSoundForwarder).
  void PlaySound(const Sound& sound) override;
  void OnMatchEvent(const std::string& line) override;
  // The statistics dialog at the end of a half (final: at full time); it
  // answers when it is closed.
  int OpenStatisticsDialog(bool final) override;
  void ShowFormation(int index) override;
  void FillFormationChooser() override;
  void SetStatisticsTexts(const StatisticsLines& lines) override;
  void AddScorer(int team, const std::string& text) override;
  void ClearScorerLists() override;

  // The match's own operations, as the later parts of the game call them.
  std::unique_ptr<CState> SetState(std::unique_ptr<CState> newState, bool deleteOld);
  void SetBallOwner(CPlayer* player, bool moveTeams);
  void SetControlledPlayer(CPlayer* player);
  void OnGoal(int goalLine);
  void OnBallOverGoalLine(int goalLine, const Vector3& crossingPoint);
  void OnBallOverTouchLine(const Vector3& crossingPoint);
  void EndHalf();

  // Every input of the match — the controls' orders, selections and team
  // commands, the dialogs' substitutions, formations, tactics and results —
  // comes here: it is recorded (with --record) and carried out. While a
  // recording is replayed the match takes its inputs from the recording
  // alone, and this refuses the person's (false).
  bool TakeInput(const MatchInput& input) override;

  // Recording and replaying (soccer --record FILE, --replay FILE). The next
  // match started is recorded to m_recordPath; m_replay is played instead
  // of the person's inputs. Both need a fixed frame step.
  std::string m_recordPath;
  std::optional<InputRecording> m_replay;
  // How the replay ended: empty while it runs, else the sentence told.
  std::string m_replayVerdict;
  bool m_replayDiffers = false;
  bool IsReplaying() const { return m_replay.has_value(); }

  // The settings of the next match, from the front end's record, the team
  // database the start-up found and the seed source.
  MatchSettings NextMatchSettings() const;

  // The match being played, from ResetMatch to FreeMatch; null otherwise.
  std::unique_ptr<CMatch> m_match;
  // The person's controls of that match, from InitSprites to FreeMatch.
  std::unique_ptr<CHumanControl> m_humanControl;
  // Frames are flipped to the screen (measurements of a frame turn it off).
  bool m_flipFrames = true;
  // The six dialogs and the way through them.
  CInGameDialogs m_dialogs{*this};

 private:
  void CountFrameRate(std::uint32_t now, std::uint32_t elapsed);
  void TrackMouseOver(std::uint32_t now, std::uint32_t elapsed);
  void DrawFrame(std::uint32_t now, std::uint32_t elapsed);
  // The ball's point in the pitch picture (the centre spot without a ball).
  PicturePoint BallPicturePoint() const;
  // Where a mouse button went down or up, for the controls.
  PointerPlace PlaceOf(const platform::Point& point) const;
  // Records and carries out an input, whoever gave it.
  bool Take(const MatchInput& input);
  // The dialog results that leave the match or start the second half.
  void CarryOutDialogResult(int code);
  // The recorded inputs due before the next frame; false when one of them
  // has ended the match.
  bool ApplyDueReplayInputs();
  void StartRecording();
  // The result of the match as a recording holds it.
  std::string ResultText() const;
  // At the match's release: the recording gets its end, the replay its verdict.
  void FinishRecordingAndReplay();

  // The human team of the match, or null.
  CTeam* HumanTeam() const;
  // Whether a dialog may open now: during a match on the screen.
  bool DialogsAvailable() const;

  std::vector<std::uint8_t> m_paletteEntries;
  CInputRecorder m_recorder;
  std::size_t m_replayNext = 0;
  // The checksums a recording's result notes, every kRecordingCheckEvery frames.
  std::vector<std::pair<std::int64_t, std::uint64_t>> m_checkpoints;
  // A dialog result to carry out once the frame is over (the final
  // statistics could not be shown: the match ends without them).
  int m_deferredDialogResult = 0;
};
