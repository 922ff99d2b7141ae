#include "soccer/app/SoccerApp.h"

#include "platform/base/DataPaths.h"
#include "platform/base/Trace.h"
#include "platform/video/IntroVideo.h"
#include "platform/window/Clock.h"
#include "platform/window/Dialog.h"
#include "platform/window/MessageBox.h"
#include "soccer/animation/TeamColours.h"
#include "soccer/app/AppDisplay.h"
#include "soccer/app/Cursors.h"
#include "soccer/app/Dialog.h"
#include "soccer/app/FrontEndSettings.h"
#include "soccer/app/MissingFilesDialog.h"
#include "soccer/app/ProgramDialogs.h"
#include "soccer/graphics/Library.h"
#include "soccer/match/MatchRules.h"
#include "soccer/geometry/Projection.h"
#include "soccer/geometry/Stadium.h"
#include "soccer/match/TeamDatabase.h"
#include "soccer/sound/CdAudio.h"
#include "soccer/sound/DirectSound.h"
#include "soccer/sound/GameSounds.h"
#include "soccer/sound/SoundManager.h"

using namespace platform;

FrontEndSettings g_FrontEndSettings;
std::string g_DatabasePath;
bool g_CatalogueUsable = false;
std::uint32_t (*g_MatchSeed)() = nullptr;

namespace {

// The loading notice is refreshed on the screen at most this often, so that a
// display that waits for its refresh does not slow the match start down.
constexpr std::uint32_t kNoticeRefreshMs = 40;
// Escape opens the match's menu only this long after the match's first frame.
constexpr std::uint32_t kMenuKeyDelayMs = 250;
// The program's end waits this long at most for the sounds that play once
// (the click of the button that ended it) before it stops them.
constexpr std::uint32_t kLastSoundsMs = 250;

// Intro.avi in the data folder; empty when there is no folder to look in.
std::string IntroPathInDataFolder() {
  if (std::optional<std::string> found = FindDataFile("Intro.avi")) return *found;
  const std::string folder = DataFolder();
  return folder.empty() ? std::string() : folder + "/Intro.avi";
}

// The user's own copy of the database, else the data folder's.
std::string DatabasePath() {
  if (std::optional<std::string> found = FindTeamDatabase()) return *found;
  const std::string shared = SharedDatabasePath();
  return shared.empty() ? std::string("SOCCER.SDB") : shared;
}

// The missing-files dialog names what is missing; standard error says why, so
// that a damaged file is not taken for one that is not there.
void TellWhyFilesAreMissing(const MissingFiles& missing, const std::string& databasePath,
                            const std::string& databaseProblem) {
  const std::pair<bool, CLibrary*> libraries[] = {{missing.video, &g_videoLibrary},
                                                  {missing.audio, &g_audioLibrary},
                                                  {missing.gameUi, &g_gameUiLibrary},
                                                  {missing.frontEnd, &g_frontEndLibrary}};
  for (const auto& [isMissing, library] : libraries) {
    if (!isMissing) continue;
    const std::string& error = library->LoadError();
    if (error.rfind(library->FileName() + " not found", 0) == 0) {
      Notice("soccer: %s\n", error.c_str());
    } else {
      Notice("soccer: %s cannot be used: %s\n", library->FileName().c_str(), error.c_str());
    }
  }
  if (!missing.catalogue) return;
  if (!FindTeamDatabase()) {
    Notice("soccer: SOCCER.SDB not found in %s\n", DescribeDatabaseFolders().c_str());
  } else {
    Notice("soccer: %s %s\n", databasePath.c_str(), databaseProblem.c_str());
  }
}

}  // namespace

CSoccerApp* SoccerApp() { return dynamic_cast<CSoccerApp*>(g_application); }

CSoccerApp::CSoccerApp() {
  m_viewWidth = 640;
  m_viewHeight = 480;
}

CSoccerApp::~CSoccerApp() { delete m_loadingNotice; }

const char* CSoccerApp::GetClassName() { return "__CSoccer"; }
const char* CSoccerApp::GetTitle() { return kProductName; }
IconHandle CSoccerApp::GetIcon() { return ProgramIcon(); }
// The program sets every cursor itself.
CursorHandle CSoccerApp::GetCursor() { return nullptr; }

bool CSoccerApp::ReportError(const std::string& action, const std::string& cause, const std::string& remedy) {
  MessageBoxRequest request = MessageBoxRequestFor(m_window, ErrorReportText(action, cause, remedy), kProductName,
                                                   MB_OK);
  ShowMessageBox(request);
  return false;
}

bool CSoccerApp::ReportError(ErrorReportKind kind) {
  const ErrorReportTexts texts = ErrorReportTextsFor(kind);
  return ReportError(texts.action, texts.cause, texts.remedy);
}

bool CSoccerApp::Initialize() {
  m_databasePath = DatabasePath();
  g_DatabasePath = m_databasePath;
  std::string databaseProblem;
  const bool catalogueUsable = ScanTeamCatalogue(m_databasePath, &databaseProblem);
  g_CatalogueUsable = catalogueUsable;

  // The libraries were loaded when the program started. FRONTEND.DLL holds the
  // menus, which a direct match start never shows. Without GAMEUI.DLL the
  // match is played without its dialogs.
  MissingFiles missing;
  missing.video = !g_videoLibrary.IsLoaded();
  missing.audio = !g_audioLibrary.IsLoaded();
  missing.gameUi = !g_gameUiLibrary.IsLoaded();
  missing.frontEnd = !m_directMatch && !g_frontEndLibrary.IsLoaded();
  missing.catalogue = !catalogueUsable;
  if (missing.Any()) TellWhyFilesAreMissing(missing, m_databasePath, databaseProblem);
  if (missing.Any() && ShowMissingFilesDialog(m_window, BuildMissingFilesDialog(missing)) != kContinueId) {
    return false;
  }

  // The video runs to its end or until the user stops it before anything else
  // happens; a missing or damaged file simply plays nothing.
  if (m_playIntro) PlayIntroVideo(IntroPathInDataFolder(), !m_noSound);
  m_viewWidth = 640;
  m_viewHeight = 480;
  if (!SetUpDisplay()) return false;
  if (!m_directMatch && !LoadPalette(g_frontEndLibrary, "FRONTEND.ACT")) return false;
  SetUpSound();
  StartAmbience();

  if (m_directMatch) {
    // A direct match start stands where the front end would: the music
    // starts and the match start stops it again.
    StartMusic();
    return StartMatch();
  }
  if (m_frontEnd == nullptr || !m_frontEnd->Enter()) return ReportError(ErrorReportKind::kMainMenu);
  m_displayMode = kDisplayFrontEnd;
  StartMusic();
  return true;
}

bool CSoccerApp::EnterMenus() {
  ClearDisplay(0);
  ReleaseDisplayPalette();
  if (!LoadPalette(g_frontEndLibrary, "FRONTEND.ACT")) return false;
  if (m_frontEnd == nullptr || !m_frontEnd->Enter()) return false;
  StartAmbience();
  m_displayMode = kDisplayFrontEnd;
  StartMusic();
  return true;
}

bool CSoccerApp::SetUpDisplay() {
  const DisplayStep step = SetUpDisplayDevice(m_window, m_viewWidth, m_viewHeight);
  if (step == DisplayStep::kDirectDraw) return ReportError(ErrorReportKind::kDirectDraw);
  if (step == DisplayStep::kDisplayMode) return ReportError(ErrorReportKind::kDisplayMode);
  m_displayMode = kDisplayReady;
  if (step == DisplayStep::kDoubleBuffering) return ReportError(ErrorReportKind::kDoubleBuffering);
  return true;
}

bool CSoccerApp::LoadPalette(CLibrary& library, const char* name) {
  // The original waited a second here for the monitor to settle after the
  // mode change; this display changes no mode, so there is nothing to wait for.
  switch (LoadDisplayPalette(library, name)) {
    case PaletteStep::kLoad:
      return ReportError(ErrorReportKind::kLoadPalette);
    case PaletteStep::kAttach:
      return ReportError(ErrorReportKind::kSetPalette);
    case PaletteStep::kOk:
      break;
  }
  return true;
}

void CSoccerApp::SetUpSound() {
  CSoundManager* manager = SoundManager();
  if (manager == nullptr || m_noSound) return;
  if (platform::Failed(g_directSound.Initialize(m_window, DSSCL_PRIORITY))) {
    ReportError(ErrorReportKind::kDirectSound);
    return;
  }
  // The game's own format; the mixer converts every buffer to the output's,
  // so a refusal would change nothing and is ignored.
  g_directSound.SetPrimaryFormat(platform::PcmFormat{platform::SampleType::kS16, 2, 22050});
  manager->m_directSound = &g_directSound;
}

void CSoccerApp::StartAmbience() {
  if (!m_ambienceOn || !m_matchRunning || m_noSound) return;
  if (PlayAmbience()) m_ambiencePlaying = true;
}

void CSoccerApp::StartMusic() {
  if (m_noSound) return;
  m_music = PlayCdTrack(1);
}

void CSoccerApp::StopMusic() {
  if (m_music != 0) return;
  StopCd();
  m_music = 1;
}

void CSoccerApp::ChangeMasterVolume(std::int32_t step) {
  CDirectSound* directSound = DirectSound();
  if (directSound == nullptr || !directSound->IsValid()) return;
  directSound->SetPrimaryVolume(platform::ClampVolume(directSound->PrimaryVolume() + step));
}

void CSoccerApp::ShowLoadingProgress(int position, bool force) {
  if (m_loadingNotice == nullptr || m_loadingNotice->m_window == 0) return;
  SendDlgItemMessage(m_loadingNotice->m_window, kLoadingProgressId, PBM_SETPOS, static_cast<WParam>(position), 0);
  const std::uint32_t now = TimeGetTime();
  if (force || now - m_lastNoticeFrame >= kNoticeRefreshMs) {
    m_lastNoticeFrame = now;
    PresentDisplay();
  }
}

bool CSoccerApp::FailMatchStart(ErrorReportKind kind) {
  ReportError(kind);
  if (m_loadingNotice != nullptr) m_loadingNotice->Destroy();
  // What was built so far goes again, so that the next start begins afresh
  // (the surface registry would otherwise fill up with every failed try).
  ShutDownMatch();
  return false;
}

bool CSoccerApp::StartMatch() {
  if (BuildMatch()) return true;
  // A match that cannot start sends the player back to the menus; without
  // them (or when they cannot be shown either) the program ends.
  if (!m_directMatch && !EnterMenus() && m_window != 0) PostMessage(m_window, WM_CLOSE, 0, 0);
  return false;
}

bool CSoccerApp::BuildMatch() {
  m_displayMode = kDisplayReady;
  StopMusic();
  if (m_frontEnd != nullptr) m_frontEnd->Leave();
  ClearDisplay(0);
  ReleaseDisplayPalette();
  if (!LoadPalette(g_videoLibrary, "PALETTE.ACT")) return false;

  ResetMatch();
  if (!InitSurfaces()) return FailMatchStart(ErrorReportKind::kSurfaces);

  if (m_loadingNotice == nullptr) m_loadingNotice = new CDialog(kLoadingNoticeDialog);
  if (m_loadingNotice->Create(this, m_window, &CDialog::DialogProcedure) != 0) {
    const WindowHandle notice = m_loadingNotice->m_window;
    Rect r;
    if (GetWindowRect(notice, r)) MoveWindow(notice, r.left, static_cast<int>(r.top * 1.9), r.Width(), r.Height(), true);
    ShowWindow(notice, SW_SHOW);
    UpdateWindow(notice);
    SendDlgItemMessage(notice, kLoadingProgressId, PBM_SETRANGE, 0, MakeLParam(0, RegisteredSurfaceCount() + 3));
    ShowLoadingProgress(0, true);
  }

  const bool pictures = CreateRegisteredSurfaces([this](int made) {
    ShowLoadingProgress(made, false);
    AttachDisplayPalette();
  });
  if (!pictures) return FailMatchStart(ErrorReportKind::kBitmaps);
  UseScratchSurface();
  int stage = RegisteredSurfaceCount();

  if (!InitAnimations()) return FailMatchStart(ErrorReportKind::kAnimations);
  ShowLoadingProgress(++stage, false);

  const std::uint8_t* entries = DisplayPaletteEntries();
  if (entries == nullptr) return FailMatchStart(ErrorReportKind::kSprites);
  BuildPaletteTables(PaletteRange{entries, 0, 254});
  ShowLoadingProgress(++stage, false);
  if (!InitSprites(entries)) return FailMatchStart(ErrorReportKind::kSprites);
  ShowLoadingProgress(++stage, true);

  CenterCameraOn(MatchStartPoint());
  m_loadingNotice->Destroy();
  m_displayMode = kDisplayMatch;
  m_matchRunning = true;
  StartAmbience();
  OnMatchReady();
  // The first frame of the match must not count the loading as played time.
  m_lastFrameTime = TimeGetTime();
  return true;
}

PicturePoint CSoccerApp::MatchStartPoint() {
  const Stadium& stadium = DefaultStadium();
  return PitchToPicture(Vector3(0.0, stadium.m_length / 2, 0.0));
}

void CSoccerApp::ShutDownMatch() {
  // A dialog open at the end of the match has nothing left to show.
  CloseDialog();
  m_matchRunning = false;
  ReleaseObjects();
  FreeAnimations();
  ReleaseSurfaces();
  CloseNetwork();
  FreeMatch();
  // The original waited 200 ms here before it stopped the sounds, for the
  // display to settle; nothing here needs the wait.
  if (CSoundManager* manager = SoundManager()) manager->StopAll();
  m_ambiencePlaying = false;
}

void CSoccerApp::StopSoundsAtExit() {
  StopMusic();
  if (CSoundManager* manager = SoundManager()) manager->StopAllAtExit(kLastSoundsMs);
  m_ambiencePlaying = false;
}

void CSoccerApp::ReturnToFrontEnd(int code) {
  m_returnCode = code;
  m_displayMode = kDisplayReady;
  if (m_directMatch) StopSoundsAtExit();
  ShutDownMatch();
  // A match started from the command line ends the program; after one
  // started from the menus, menus that cannot be shown close it as well.
  if (m_directMatch || !EnterMenus()) {
    ClearDisplay(0);
    ReleaseDisplayPalette();
    if (m_window != 0) PostMessage(m_window, WM_CLOSE, 0, 0);
  }
}

void CSoccerApp::Terminate() {
  StopSoundsAtExit();
  ShutDownMatch();
  if (m_displayMode != kDisplayNone || IsDisplaySetUp()) ShutDownDisplay(m_window);
  m_displayMode = kDisplayNone;
  StopMusic();
  if (CSoundManager* manager = SoundManager()) manager->m_directSound = nullptr;
  g_directSound.Shutdown();
}

void CSoccerApp::OnClose() { Terminate(); }

void CSoccerApp::OnActivateApp(bool active) {
  if (!active) {
    // The effects stop with the focus; the music goes on, as the CD did.
    if (CSoundManager* manager = SoundManager()) manager->StopAll();
    m_ambiencePlaying = false;
    return;
  }
  ClearScrolling();
  if (m_created) {
    if (RestoreDisplaySurfaces() && m_displayMode >= kDisplayMatch) PresentDisplay();
    RestoreRegisteredPictures();
    GetCursorPos(m_cursorPosition);
    ShowCursorResource(kCursorNormal);
  }
  // The ambience comes back when it is wanted, although the focus loss
  // stopped it.
  StartAmbience();
}

void CSoccerApp::OnPaint(PaintStruct*) {
  // In modes 0 and 1 the window's own black background shows.
  if (m_displayMode == kDisplayMatch || m_displayMode == kDisplayFrontEnd) {
    PaintBackBuffer(m_window, static_cast<std::int32_t>(m_viewWidth), static_cast<std::int32_t>(m_viewHeight));
  }
}

void CSoccerApp::OnKeyDown(std::uint32_t key) {
  switch (key) {
    case VK_TAB:
      m_scoreboardShown = !m_scoreboardShown;
      break;
    case VK_F9:
      m_frameRateShown = !m_frameRateShown;
      break;
    case VK_MULTIPLY:
      m_ambienceOn = !m_ambienceOn;
      if (m_ambienceOn) {
        StartAmbience();
      } else {
        if (CSoundManager* manager = SoundManager()) manager->StopAll();
        m_ambiencePlaying = false;
      }
      break;
    case VK_ADD:
      ChangeMasterVolume(100);
      break;
    case VK_SUBTRACT:
      ChangeMasterVolume(-100);
      break;
    case VK_ESCAPE:
      // Not in the first moments of a match: the Escape that skipped the
      // intro or left a menu must not open the match's menu as well.
      if (m_firstFrameSeen && TimeGetTime() - m_firstFrameTime > kMenuKeyDelayMs) OpenMenu();
      break;
    case VK_F1:
      OpenHelp();
      break;
    case VK_F2:
      OpenSubstitution();
      break;
    case VK_F3:
      OpenStrategy();
      break;
    case VK_F4:
      OpenStatistics();
      break;
    case VK_F5:
      OpenCredits();
      break;
    case VK_PAUSE:
      if (m_paused) {
        Resume(kPauseKey);
      } else {
        Pause(kPauseKey);
      }
      break;
    case VK_LEFT:
      if (!m_paused) m_scrollFlags |= kScrollKeyLeft;
      break;
    case VK_RIGHT:
      if (!m_paused) m_scrollFlags |= kScrollKeyRight;
      break;
    case VK_UP:
      if (!m_paused) m_scrollFlags |= kScrollKeyUp;
      break;
    case VK_DOWN:
      if (!m_paused) m_scrollFlags |= kScrollKeyDown;
      break;
    default:
      break;
  }
}

void CSoccerApp::OnKeyUp(std::uint32_t key) {
  switch (key) {
    case VK_LEFT: m_scrollFlags &= static_cast<std::uint8_t>(~kScrollKeyLeft); break;
    case VK_RIGHT: m_scrollFlags &= static_cast<std::uint8_t>(~kScrollKeyRight); break;
    case VK_UP: m_scrollFlags &= static_cast<std::uint8_t>(~kScrollKeyUp); break;
    case VK_DOWN: m_scrollFlags &= static_cast<std::uint8_t>(~kScrollKeyDown); break;
    default: break;
  }
}

void CSoccerApp::OnMouseMove(std::uint32_t, const Point* point) {
  if (point == nullptr) return;
  m_cursorPosition = *point;
  if (!m_active || !m_created || m_paused) return;
  if (m_openDialog == nullptr && DragTo(point->x, point->y)) {
    ShowCursorResource(kCursorDrag);
    return;
  }
  int cursor = SetMouseEdges(point->x, point->y);
  if (m_openDialog != nullptr) return;
  if (cursor == kNoCursorChange) {
    cursor = kCursorNormal;
    ChooseCursor(&cursor, *point);
  }
  ShowCursorResource(cursor);
}

void CSoccerApp::OnMButtonDown(std::uint32_t, const Point* point) {
  if (m_paused || point == nullptr) return;
  BeginDrag(point->x, point->y);
  ShowCursorResource(kCursorDrag);
}

void CSoccerApp::OnMButtonUp(std::uint32_t flags, const Point* point) {
  if (!m_dragging) return;
  EndDrag();
  if (point != nullptr) OnMouseMove(flags, point);
}

void CSoccerApp::ShowCursorResource(int resource) {
  if (resource == kNoCursorChange) return;
  SetCursor(ProgramCursor(resource));
}

void CSoccerApp::CenterCameraOn(const PicturePoint& point) {
  CenterOn(point);
  RefreshCursor();
}

void CSoccerApp::RefreshCursor() {
  if (m_openDialog != nullptr) return;
  Point point = m_cursorPosition;
  GetCursorPos(point);
  OnMouseMove(0, &point);
}

// The match's operations: what the application does without a match. CSoccer
// fills them.
bool CSoccerApp::CanExecuteCommand(int) { return false; }
int CSoccerApp::OnDialogCommand(int, int) { return 0; }
void CSoccerApp::FillSubstitutionLists(CUIChooser*, CUIChooser*) {}
void CSoccerApp::RequestSubstitution(const UIItem*, const UIItem*) {}
void CSoccerApp::ApplyStrategy() {}
void CSoccerApp::OpenMenu() {}
void CSoccerApp::OpenHelp() {}
void CSoccerApp::OpenSubstitution() {}
void CSoccerApp::OpenStrategy() {}
void CSoccerApp::OpenStatistics() {}
void CSoccerApp::OpenCredits() {}
void CSoccerApp::CloseDialog() {}
void CSoccerApp::OnDialogResult(int) {}
void CSoccerApp::ResetMatch() {}
void CSoccerApp::FreeMatch() {}
void CSoccerApp::InitNetwork() {}
bool CSoccerApp::InitSurfaces() { return false; }
bool CSoccerApp::InitAnimations() { return false; }
bool CSoccerApp::InitSprites(const std::uint8_t*) { return false; }
void CSoccerApp::OnMatchReady() {}
void CSoccerApp::CloseNetwork() {}
void CSoccerApp::ReleaseSurfaces() { ReleaseRegisteredSurfaces(); }
void CSoccerApp::FreeAnimations() {}
void CSoccerApp::ReleaseObjects() {}
void CSoccerApp::ChooseCursor(int* cursor, const Point&) {
  if (cursor != nullptr) *cursor = kCursorNormal;
}
void CSoccerApp::ReceiveNetwork() {}
void CSoccerApp::UpdateMatch(std::uint32_t) {}
void CSoccerApp::Hook1() {}
void CSoccerApp::Hook2() {}
void CSoccerApp::Hook3() {}
void CSoccerApp::OnPauseChanged(int, bool) {}
bool CSoccerApp::CanPause(int) { return true; }
std::string CSoccerApp::TeamText(int, int) { return {}; }
int CSoccerApp::GetGoals(int) { return 0; }
std::int64_t CSoccerApp::GameTimeMs() { return 0; }
CPlayer* CSoccerApp::HumanSelectedPlayer() { return nullptr; }
CPlayer* CSoccerApp::BallOwner() { return nullptr; }
void CSoccerApp::Pause(int) {}
void CSoccerApp::Resume(int) {}
void CSoccerApp::GetClockFlags(std::uint8_t* flags) {
  if (flags != nullptr) *flags = static_cast<std::uint8_t>(*flags & ~0x07u);
}
void CSoccerApp::HandleNetworkMessage(const void*, std::uint32_t) {}
void CSoccerApp::HandleSystemMessage(const void*, std::uint32_t) {}
