#pragma once
// The game's application: what happens between the window's creation and its
// destruction. It checks that the resource libraries and the team database are
// there, takes over the display, starts a match and returns from it, restores
// the picture after task switches and shuts everything down. Every failure a
// user can meet here is told by ReportError. The match itself (CSoccer) fills
// the match operations declared here.
#include <cstdint>
#include <string>

#include "soccer/app/Application.h"
#include "soccer/app/StartupTexts.h"
#include "soccer/match/Camera.h"

class CLibrary;
class CPlayer;
class CSoccerDialog;
class CSoccerSprite;
class CUIChooser;
struct UIItem;

// What the program's display mode is.
enum DisplayMode : int {
  kDisplayNone = 0,
  kDisplayReady = 1,
  kDisplayMatch = 2,
  kDisplayFrontEnd = 3,
};

// The menus as the application enters and leaves them. The front end
// provides them and the front door hands them to the application.
class IFrontEnd {
 public:
  // Starts the title transition into the main menu; false when it cannot be shown.
  virtual bool Enter() = 0;
  // Gives the input and the frames back to the application.
  virtual void Leave() = 0;

 protected:
  ~IFrontEnd() = default;
};

class CSoccerApp : public CApplication, public CCamera {
 public:
  CSoccerApp();
  ~CSoccerApp() override;

  // CApplication.
  bool Initialize() override;
  const char* GetClassName() override;
  const char* GetTitle() override;
  platform::IconHandle GetIcon() override;
  platform::CursorHandle GetCursor() override;
  void Terminate() override;
  void OnActivateApp(bool active) override;
  void OnClose() override;
  void OnPaint(platform::PaintStruct* paint) override;

  // Input of the match view: arrows scroll, Tab and F9 switch the scoreboard
  // and the frame rate, Pause pauses, numeric pad * switches the ambience and
  // + and - move the master volume, Esc (once the first frame is more than
  // 250 ms old) and F1-F5 open the in-game dialogs; the mouse scrolls at the
  // edges and drags the view with the middle button.
  void OnKeyDown(std::uint32_t virtualKey) override;
  void OnKeyUp(std::uint32_t virtualKey) override;
  void OnMouseMove(std::uint32_t keyFlags, const platform::Point* point) override;
  void OnMButtonDown(std::uint32_t keyFlags, const platform::Point* point) override;
  void OnMButtonUp(std::uint32_t keyFlags, const platform::Point* point) override;

  // The match's operations, in their slot order.
  // Whether an in-game dialog's command (its number) can be carried out now.
  virtual bool CanExecuteCommand(int command);
  // A command of the in-game dialog `dialogId`: closes the dialog and
  // carries the command out.
  virtual int OnDialogCommand(int dialogId, int command);
  // The substitution dialog's choosers: the human team's players on the
  // pitch (not the goalkeeper) and its reserves.
  virtual void FillSubstitutionLists(CUIChooser* players, CUIChooser* reserves);
  // OK in the substitution dialog, with the chosen entries (or none).
  virtual void RequestSubstitution(const UIItem* player, const UIItem* reserve);
  // OK in the strategy dialog: its formation and tactics for the human team.
  virtual void ApplyStrategy();
  virtual void OnDialogResult(int code);
  virtual void ResetMatch();
  virtual void FreeMatch();
  virtual void InitNetwork();
  virtual bool InitSurfaces();
  virtual bool InitAnimations();
  virtual bool InitSprites(const std::uint8_t* paletteEntries);
  virtual void OnMatchReady();
  virtual void CloseNetwork();
  virtual void ReleaseSurfaces();
  virtual void FreeAnimations();
  virtual void ReleaseObjects();
  virtual void ReturnToFrontEnd(int code);
  virtual void ChooseCursor(int* cursor, const platform::Point& point);
  virtual void ReceiveNetwork();
  virtual void UpdateMatch(std::uint32_t elapsed);
  virtual void Hook1();
  virtual void Hook2();
  virtual void Hook3();
  virtual void OnPauseChanged(int reason, bool paused);
  virtual bool CanPause(int reason);
  virtual std::string TeamText(int which, int team);
  virtual int GetGoals(int team);
  virtual std::int64_t GameTimeMs();
  virtual CPlayer* HumanSelectedPlayer();
  virtual CPlayer* BallOwner();
  virtual void Pause(int reason);
  virtual void Resume(int reason);
  virtual void GetClockFlags(std::uint8_t* flags);
  virtual void HandleNetworkMessage(const void* message, std::uint32_t size);
  virtual void HandleSystemMessage(const void* message, std::uint32_t size);

  // Tells the user of a failure (beep, then a box with OK); always false.
  bool ReportError(const std::string& action, const std::string& cause, const std::string& remedy);
  bool ReportError(ErrorReportKind kind);

  bool StartMatch();
  bool SetUpDisplay();
  bool LoadPalette(CLibrary& library, const char* name);
  void SetUpSound();
  // The crowd ambience: the two loops start when it is wanted, a match runs
  // and there is sound.
  void StartAmbience();
  // The music ("CD track 1" and the tracks after it), kept in m_music: the
  // front end starts it, a match start and the program's end stop it.
  void StartMusic();
  void StopMusic();
  // The program ends: the music and the looping sounds stop at once, the
  // click of the button that ended it is heard out (250 ms at most), then
  // every sound stops.
  void StopSoundsAtExit();
  // The master volume (numeric pad + and -): the primary volume moved by
  // `step`, clamped to 0 ... -10000.
  void ChangeMasterVolume(std::int32_t step);

  // Where the camera looks when a match has been set up: the ball's picture
  // point (the centre spot until there is a ball).
  virtual PicturePoint MatchStartPoint();

  // The in-game dialogs the keys open (Esc, F1 ... F5): the menu, help,
  // substitution, strategy, statistics (as during play) and credits. Without
  // a match there are none.
  virtual void OpenMenu();
  virtual void OpenHelp();
  virtual void OpenSubstitution();
  virtual void OpenStrategy();
  virtual void OpenStatistics();
  virtual void OpenCredits();
  // Closes the open in-game dialog, if any.
  virtual void CloseDialog();

  // Shows a cursor resource of the program (kCursorNormal ...).
  void ShowCursorResource(int resource);
  // Centres the camera on a pitch-picture point and refreshes the cursor.
  void CenterCameraOn(const PicturePoint& point);
  // Chooses the cursor and the edge scrolling again for where the mouse is
  // now, as if it had moved there (not while an in-game dialog has the input).
  void RefreshCursor();

  // Shows the menus after the display has been taken over, and after every
  // match: the front-end palette and the title transition. False (with the
  // palette's report) when they cannot be shown.
  bool EnterMenus();

  // The game was started to go straight into a match from the command line:
  // FRONTEND.DLL is then not needed, and leaving the match ends the program.
  bool m_directMatch = true;
  // The menus (null: there are none to show).
  IFrontEnd* m_frontEnd = nullptr;
  // Sound was switched off on the command line.
  bool m_noSound = false;
  // The intro video plays at start-up (--no-intro clears it).
  bool m_playIntro = true;

  int m_returnCode = 0;
  std::string m_databasePath;
  // Mouse-over tracking.
  CSoccerSprite* m_mouseOverTarget = nullptr;
  std::int32_t m_mouseOverHold = 0;
  std::uint32_t m_mouseOverSince = 0;
  platform::Point m_cursorPosition;
  std::uint64_t m_runningTime = 0;
  // Frame rate.
  std::uint32_t m_firstFrameTime = 0;
  bool m_firstFrameSeen = false;
  std::uint32_t m_rateFrames = 0;
  std::uint32_t m_rateMilliseconds = 0;
  double m_framesPerSecond = 0.0;
  int m_displayMode = kDisplayNone;
  bool m_paused = false;
  bool m_pausedByDialog = false;
  CSoccerDialog* m_openDialog = nullptr;
  int m_messageNumber = 0;
  std::int32_t m_messageTime = 0;
  bool m_matchRunning = false;
  int m_music = 1;
  bool m_scoreboardShown = true;
  bool m_frameRateShown = false;
  // Whether the crowd ambience is wanted (numeric pad * switches it), and
  // whether it plays now: losing the focus stops it without unwanting it, so
  // that it comes back with the focus.
  bool m_ambienceOn = true;
  bool m_ambiencePlaying = false;

 protected:
  // The shared first half of a match's and the program's shutdown.
  void ShutDownMatch();
  // Brings a match start that failed back to where it began: the notice is
  // closed and the caller returns to the front end.
  bool FailMatchStart(ErrorReportKind kind);
  // The match start proper; StartMatch adds what a failure leads to.
  bool BuildMatch();
  // Refreshes the loading notice on the screen; at most every few frames'
  // worth of time, so that loading is not slowed down by waiting for the display.
  void ShowLoadingProgress(int position, bool force);

  class CDialog* m_loadingNotice = nullptr;
  std::uint32_t m_lastNoticeFrame = 0;
};

// The application as the game's application (null when none is).
CSoccerApp* SoccerApp();
