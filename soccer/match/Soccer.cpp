/*
 * Drives one match from the window's events and idle turns. ResetMatch builds the match,
 * InitSprites gives it its figures, begins it and creates the controls, and OnIdle then advances
 * and draws it. ReleaseObjects has to come before FreeMatch, because it still reads the match to
 * finish a recording or judge a replay. Substitutions, strategy choices and dialog results go
 * through TakeInput to Take, which notes the match's frame number before carrying them out. A
 * replay calls Take directly, while TakeInput turns the person away.
 */
#include "soccer/match/Soccer.h"

#include <utility>

#include "platform/base/Trace.h"
#include "platform/window/Clock.h"
#include "platform/window/Window.h"
#include "soccer/ai/Ball.h"
#include "soccer/ai/Player.h"
#include "soccer/ai/SoccerSprite.h"
#include "soccer/animation/MatchAnimations.h"
#include "soccer/app/Cursors.h"
#include "soccer/app/FrontEndSettings.h"
#include "soccer/match/MatchInput.h"
#include "soccer/match/MatchPictures.h"
#include "soccer/match/MatchRecord.h"
#include "soccer/match/MatchView.h"
#include "soccer/match/Team.h"
#include "soccer/rules/State.h"
#include "soccer/sound/GameSounds.h"
#include "soccer/sound/SoundManager.h"

using namespace platform;

namespace {

// The palette is attached again after every flip for this long after the
// first frame, while the display may still be settling.
constexpr std::uint32_t kPaletteSettleMs = 4000;
// A figure stays the mouse target this long after the pointer leaves it, so one that slips away
// for a few frames keeps its label. With 20 ms frames the hold is down to 10 after twelve frames,
// and the thirteenth drops the target.
constexpr std::int32_t kMouseOverHoldMs = 250;
// After this long on a figure the mouse brings up its full label.
constexpr std::uint32_t kLabelRestMs = 1000;

}  // namespace

CSoccer::CSoccer() = default;

// The sprites are the match's: the program's shutdown (Terminate) has
// released them before the application object goes.
CSoccer::~CSoccer() { FreeMatch(); }

// ---------------------------------------------------------------------------
// Set-up and shutdown

MatchSettings CSoccer::NextMatchSettings() const {
  // The seed source is optional: without one the seed is 0.
  return MatchSettingsFor(g_FrontEndSettings, g_DatabasePath, g_MatchSeed ? g_MatchSeed() : 0u);
}

// Has to run before InitSprites, which refuses to work without a match. The recording path and the
// loaded replay are left alone, since they are set beforehand for the match that starts here.
void CSoccer::ResetMatch() {
  ClearScrolling();
  m_mouseOverTarget = nullptr;
  m_mouseOverHold = 0;
  m_paused = false;
  m_runningTime = 0;
  m_firstFrameSeen = false;
  m_rateFrames = 0;
  m_rateMilliseconds = 0;
  m_framesPerSecond = 0.0;
  m_messageNumber = 0;
  m_messageTime = 0;
  // The controls were built on the old match and keep its players, so they go before that match is
  // replaced below.
  m_humanControl.reset();
  m_checkpoints.clear();
  // A replay reads its inputs from the first entry again.
  m_replayNext = 0;
  // Every match is a new object: nothing of the last one carries over.
  m_match = std::make_unique<CMatch>(this);
  m_match->ResetMatch(NextMatchSettings());
}

bool CSoccer::InitSurfaces() { return RegisterMatchSurfaces(); }

bool CSoccer::InitAnimations() { return LoadMatchAnimations(); }

void CSoccer::FreeAnimations() { FreeMatchAnimations(); }

void CSoccer::ReleaseSurfaces() { CSoccerApp::ReleaseSurfaces(); }

// Returns false without a match or when the match cannot make its sprites; in both cases there are
// no new controls and no recording. The recording starts last because its header reads the teams,
// the seed and the human side from the match that has begun.
bool CSoccer::InitSprites(const std::uint8_t* paletteEntries) {
  if (m_match == nullptr) return false;
  // The palette the figures' colours are searched in, and the goal pictures.
  m_paletteEntries.assign(paletteEntries, paletteEntries + (paletteEntries != nullptr ? 1024 : 0));
  MatchLook look;
  look.paletteEntries = m_paletteEntries.size() >= 1024 ? m_paletteEntries.data() : nullptr;
  // The tactics start on their first entries in every match; the formations
  // are listed by the match once it knows the human team's players.
  m_dialogs.m_strategy.FillTactics();
  CutGoalPictures(look.goalPictures);
  if (!m_match->InitSprites(look)) return false;
  m_match->BeginMatch();
  m_humanControl = std::make_unique<CHumanControl>(*m_match, *this);
  StartRecording();
  return true;
}

// The order matters: the trace and the recording read the match while its objects still exist,
// then the controls let go of its players, and only then are the objects released. The CMatch
// object itself lives on until FreeMatch.
void CSoccer::ReleaseObjects() {
  // With KORVALEN_TRACE=1 the match's record closes its event log, in the
  // simulator's form.
  if (m_match != nullptr && m_match->m_teams[1] != nullptr && TraceEnabled()) {
    Trace("record %s\n", ToJson(RecordOf(*m_match, false)).c_str());
  }
  FinishRecordingAndReplay();
  // The controls keep players of the match, who go with the sprites.
  m_humanControl.reset();
  if (m_match != nullptr) m_match->ReleaseObjects();
  // The target pointed at one of the sprites just released.
  m_mouseOverTarget = nullptr;
}

// The destructor calls this as well, so it has to bear a second call: with no match left it
// returns before touching anything.
void CSoccer::FreeMatch() {
  m_humanControl.reset();
  if (m_match == nullptr) return;
  m_match->FreeMatch();
  m_match.reset();
}

PicturePoint CSoccer::MatchStartPoint() { return BallPicturePoint(); }

// Pitch y runs along the length, so x 0 and half the length is the middle. A pitch of length 100
// gives (0, 50, 0).
PicturePoint CSoccer::BallPicturePoint() const {
  if (m_match != nullptr && m_match->m_ball != nullptr) return PitchToPicture(m_match->m_ball->m_position);
  return PitchToPicture(Vector3(0.0, DefaultStadium().m_length / 2, 0.0));
}

// ---------------------------------------------------------------------------
// The frame

void CSoccer::CountFrameRate(std::uint32_t now, std::uint32_t elapsed) {
  // The time of the first frame is kept for DrawFrame, which counts the palette's settling time
  // from it.
  if (!m_firstFrameSeen) {
    m_firstFrameSeen = true;
    m_firstFrameTime = now;
  }
  ++m_rateFrames;
  m_rateMilliseconds += elapsed;
  // The rate is an average over a little more than a second, and stays 0 until the first such span
  // is over. With 20 ms frames the 51st brings the sum to 1020, and 51 * 1000 / 1020 gives 50.
  if (m_rateMilliseconds > 1000) {
    m_framesPerSecond = m_rateFrames * 1000.0 / m_rateMilliseconds;
    m_rateFrames = 0;
    m_rateMilliseconds = 0;
  }
}

// Sound, mouse tracking and drawing go on during a pause; scrolling, the match, the markers and
// the message timer stand still. Replay inputs come first and may end the match, in which case the
// rest of the turn is skipped because it needs m_match.
void CSoccer::OnIdle(std::uint32_t now, std::uint32_t elapsed) {
  if (m_displayMode != kDisplayMatch || m_match == nullptr) return;
  // A replay's inputs come where the person's came: before the frame.
  if (IsReplaying() && !ApplyDueReplayInputs()) return;
  CountFrameRate(now, elapsed);
  ReceiveNetwork();
  g_soundManager.Update(elapsed);
  if (!m_paused) {
    // Counts unpaused time only.
    m_runningTime += elapsed;
    ShowCursorResource(Scroll(elapsed, m_openDialog != nullptr));
    // The match's frame in its two halves, with the program's markers and
    // message timer in between where they have always been.
    UpdateMatch(elapsed);
    AdvanceMarkers(static_cast<std::int32_t>(elapsed));
    // Only a message with a time above 0 runs out. One shown for 30 ms at 20 ms a frame goes to
    // 10, then to -10, and is removed. One shown with 0 stays until another call replaces it.
    if (m_messageNumber != 0 && m_messageTime > 0) {
      m_messageTime -= static_cast<std::int32_t>(elapsed);
      if (m_messageTime < 1) {
        m_messageNumber = 0;
        m_messageTime = 0;
      }
    }
    m_match->UpdateSprites(elapsed);
    // The run that records and the run that replays take their checksums at the same frame
    // numbers, so that the two lists can be compared entry by entry in the result.
    if ((m_recorder.IsOpen() || IsReplaying()) && m_match->FrameCount() % kRecordingCheckEvery == 0) {
      m_checkpoints.emplace_back(m_match->FrameCount(), MatchChecksum(*m_match));
    }
    Hook1();
  }
  TrackMouseOver(now, elapsed);
  DrawFrame(now, elapsed);
  // Comes last because carrying out the result can end the match, which the drawing above still
  // needs. The field is cleared first, so the same result is not carried out again on the next
  // turn. During a replay TakeInput refuses it, and the recorded answer takes its place.
  if (m_deferredDialogResult != 0) {
    const int result = m_deferredDialogResult;
    m_deferredDialogResult = 0;
    OnDialogResult(result);
  }
}

void CSoccer::UpdateMatch(std::uint32_t elapsed) {
  if (m_match != nullptr) m_match->UpdateMatch(elapsed);
}

void CSoccer::TrackMouseOver(std::uint32_t now, std::uint32_t elapsed) {
  // The cursor position is relative to the view; adding the view's origin turns it into a point of
  // the pitch picture, where the sprites are.
  const PicturePoint point{m_cursorPosition.x + OriginX(), m_cursorPosition.y + OriginY()};
  // A sprite that is not a CSoccerSprite gives null here and counts as empty ground.
  CSoccerSprite* candidate = dynamic_cast<CSoccerSprite*>(m_match->Sprites().HitTest(point));
  if (candidate != nullptr) {
    // The time is set only when the figure changes. Slipping off a figure and back within the hold
    // time therefore does not restart the wait for its full label.
    if (candidate != m_mouseOverTarget) {
      m_mouseOverTarget = candidate;
      m_mouseOverSince = now;
    }
    m_mouseOverHold = kMouseOverHoldMs;
  } else if (m_mouseOverTarget != nullptr) {
    m_mouseOverHold -= static_cast<std::int32_t>(elapsed);
    if (m_mouseOverHold <= 0) {
      m_mouseOverTarget = nullptr;
      m_mouseOverHold = 0;
    }
  }
}

void CSoccer::DrawFrame(std::uint32_t now, std::uint32_t) {
  MatchViewFrame frame;
  frame.sprites = &m_match->Sprites();
  frame.originX = OriginX();
  frame.originY = OriginY();
  frame.viewWidth = static_cast<std::int32_t>(m_viewWidth);
  frame.viewHeight = static_cast<std::int32_t>(m_viewHeight);
  frame.selected = HumanSelectedPlayer();
  frame.mouseOver = m_mouseOverTarget;
  frame.mouseOverIsOpponent = m_mouseOverTarget != nullptr && m_mouseOverTarget->IsNotLocalSide();
  frame.owner = BallOwner();
  frame.mouseOverRested = m_mouseOverTarget != nullptr && now - m_mouseOverSince >= kLabelRestMs;
  frame.messageNumber = m_messageNumber;
  frame.messageHasLimit = m_messageTime > 0;
  frame.runningTime = m_runningTime;
  frame.scoreboardShown = m_scoreboardShown;
  frame.scoreLines[0] = ScoreboardTeamText(TeamText(0, 0), GetGoals(0));
  frame.scoreLines[1] = ScoreboardTeamText(TeamText(0, 1), GetGoals(1));
  frame.scoreLines[2] = ScoreboardTimeText(GameTimeMs());
  frame.frameRateShown = m_frameRateShown;
  frame.frameRate = ScoreboardRateText(m_framesPerSecond);
  frame.paused = m_paused;
  // Without an open dialog the callback stays empty. The lambda looks up m_openDialog when it is
  // called, not here, so the dialog has to stay open until the frame is drawn.
  if (m_openDialog != nullptr) frame.dialog = [this](CDirectDrawSurface& backBuffer) { m_openDialog->Draw(backBuffer); };
  // With a first frame at 10000 ms the palette is attached again up to 13999 and no longer from
  // 14000 on.
  frame.reattachPalette = now - m_firstFrameTime < kPaletteSettleMs;
  frame.flip = m_flipFrames;
  DrawMatchFrame(frame);
}

void CSoccer::OnKeyDown(std::uint32_t key) {
  // The -1 never reaches TeamCommand: the four command keys set 0 to 3, and the other branches
  // return from inside the switch.
  int command = -1;
  switch (key) {
    case VK_SPACE:
      // Moving the camera does not touch the match, so it is allowed in a replay too; the
      // selection after it is an input and is not.
      CenterCameraOn(BallPicturePoint());
      if (m_humanControl != nullptr && !IsReplaying()) m_humanControl->SelectNearestToBall();
      return;
    case VK_HOME: command = 0; break;
    case VK_END: command = 1; break;
    case VK_DELETE: command = 2; break;
    case VK_NEXT: command = 3; break;
    default:
      CSoccerApp::OnKeyDown(key);
      return;
  }
  // The team commands: a signal here only, then the formation moves.
  if (m_match == nullptr || m_humanControl == nullptr || IsReplaying() || m_match->GetHumanTeam() < 0) return;
  PlayNamedSound("DIALOG1.WAV");
  m_humanControl->TeamCommand(command);
}

// The player is the target kept by TrackMouseOver, not a fresh hit test. A click just behind a
// running player therefore still counts as one on him while the hold time lasts. It is null when
// the target is no CPlayer.
PointerPlace CSoccer::PlaceOf(const Point& point) const {
  PointerPlace place;
  place.picture = PicturePoint{point.x + OriginX(), point.y + OriginY()};
  place.player = dynamic_cast<CPlayer*>(m_mouseOverTarget);
  return place;
}

void CSoccer::OnLButtonDown(std::uint32_t, const Point* point) {
  if (point == nullptr || m_humanControl == nullptr || IsReplaying()) return;
  // The controls answer true when the cursor has to be chosen anew. The other three button
  // handlers work the same way.
  if (m_humanControl->OnLButtonDown(PlaceOf(*point))) RefreshCursor();
}

void CSoccer::OnLButtonUp(std::uint32_t, const Point* point) {
  if (point == nullptr || m_humanControl == nullptr || IsReplaying()) return;
  if (m_humanControl->OnLButtonUp(PlaceOf(*point))) RefreshCursor();
}

void CSoccer::OnRButtonDown(std::uint32_t, const Point* point) {
  if (point == nullptr || m_humanControl == nullptr || IsReplaying()) return;
  if (m_humanControl->OnRButtonDown(PlaceOf(*point))) RefreshCursor();
}

void CSoccer::OnRButtonUp(std::uint32_t, const Point* point) {
  if (point == nullptr || m_humanControl == nullptr || IsReplaying()) return;
  if (m_humanControl->OnRButtonUp(PlaceOf(*point))) RefreshCursor();
}

// For kDefault the caller's value is left as it is, so whatever cursor was chosen before stands.
void CSoccer::ChooseCursor(int* cursor, const Point& point) {
  if (cursor == nullptr || m_humanControl == nullptr) return;
  switch (m_humanControl->ChooseCursor(PicturePoint{point.x + OriginX(), point.y + OriginY()})) {
    case CHumanControl::Cursor::kShot: *cursor = kCursorShot; break;
    case CHumanControl::Cursor::kHoldingBall: *cursor = kCursorHoldingBall; break;
    case CHumanControl::Cursor::kDefault: break;
  }
}

// ---------------------------------------------------------------------------
// The match's inputs, recorded and replayed

bool CSoccer::TakeInput(const MatchInput& input) {
  // Only the person's inputs are stopped here; ApplyDueReplayInputs calls Take itself and so gets
  // past this test.
  if (IsReplaying()) return false;
  return Take(input);
}

bool CSoccer::Take(const MatchInput& input) {
  if (m_match == nullptr) return false;
  // Closing the statistics seen during play changes nothing.
  if (input.kind == InputKind::kDialogResult && input.values[0] == 0) return true;
  // Recorded before it is carried out, because a dialog result can end the match and with it the
  // frame count. An input that ApplyInput then refuses is in the recording as well, and the replay
  // offers it to the match again.
  if (m_recorder.IsOpen()) m_recorder.Record(m_match->FrameCount(), input);
  if (input.kind == InputKind::kDialogResult) {
    CarryOutDialogResult(input.values[0]);
    return true;
  }
  return ApplyInput(*m_match, input);
}

// Call only while IsReplaying, since m_replay is read without a test. An input recorded at frame
// count 120 is applied when the count is 120 again, before the next frame is played, just as it
// came the first time.
bool CSoccer::ApplyDueReplayInputs() {
  const std::vector<InputRecording::Entry>& inputs = m_replay->inputs;
  while (m_replayNext < inputs.size() && inputs[m_replayNext].frame <= m_match->FrameCount()) {
    // The entry is copied and the index moved on before Take, so an input that ends the match has
    // already been used up.
    const MatchInput input = inputs[m_replayNext++].input;
    Take(input);
    // A dialog result can lead back to the front end and free the match, so the loop must not read
    // the frame count again.
    if (m_match == nullptr) return false;
  }
  // A negative endFrame marks a recording that was cut short. Its replay has no frame to stop at
  // and goes on after the last input.
  if (m_replay->endFrame >= 0 && m_match->FrameCount() >= m_replay->endFrame) {
    ReturnToFrontEnd(0);
    return false;
  }
  return true;
}

void CSoccer::StartRecording() {
  if (m_recordPath.empty() || m_match == nullptr) return;
  // The first match of the run is the one recorded.
  const std::string path = std::exchange(m_recordPath, std::string());
  // The recording notes inputs by frame number and holds a single step length, so frames of
  // varying length could not be played back the same. A step of 0 means that none is fixed. The
  // path has been taken by now, so a later match will not be recorded in its place.
  if (m_match->GetNetworkMode() != kNetworkLocal || m_fixedStep == 0) {
    Notice("soccer: only a match on this machine at a fixed frame step can be recorded\n");
    return;
  }
  InputRecording header;
  header.home = TeamText(0, 0);
  header.away = TeamText(0, 1);
  // Seconds of the whole match become minutes of one half: 60 seconds times two halves is 120, so
  // 600 seconds give 5.
  header.halfMinutes = static_cast<int>(m_match->m_realMatchSeconds / 120.0);
  header.seed = m_match->Seed();
  header.stepMs = m_fixedStep;
  header.humanTeam = m_match->GetHumanTeam();
  std::string error;
  // A file that cannot be opened does not stop the match; the recorder stays closed and Take skips
  // it.
  if (!m_recorder.Open(path, header, error)) Notice("soccer: the match is not recorded: %s\n", error.c_str());
}

// Needs a match; FinishRecordingAndReplay tests for one first. Both the recording and the replay
// take their result from here, so the two texts have the same form.
std::string CSoccer::ResultText() const {
  MatchRecord record = RecordOf(*m_match, true);
  record.checkpoints = m_checkpoints;
  return RecordingText(record);
}

void CSoccer::FinishRecordingAndReplay() {
  // Without a second team there is no result to write or compare.
  if (m_match == nullptr || m_match->m_teams[1] == nullptr) return;
  if (m_recorder.IsOpen()) {
    m_recorder.Finish(m_match->FrameCount(), ResultText());
    // Asked after Finish, so that a failure while writing the end is noticed too.
    if (m_recorder.Good()) {
      Notice("soccer: the match is recorded in %s\n", m_recorder.Path().c_str());
    } else {
      Notice("soccer: the recording %s could not be written whole\n", m_recorder.Path().c_str());
    }
  }
  // The verdict is given once: a text already there means that this replay has been judged.
  if (!IsReplaying() || !m_replayVerdict.empty()) return;
  const std::int64_t frame = m_match->FrameCount();
  if (m_replay->endFrame < 0) {
    m_replayVerdict = "the recording was cut short: there is no result to compare";
  } else if (frame < m_replay->endFrame) {
    m_replayVerdict = "the replay was left at frame " + std::to_string(frame) + " of " +
                      std::to_string(m_replay->endFrame);
  } else {
    std::vector<std::string> lines;
    const std::string text = ResultText();
    // Splits the text into lines without their line ends. "a\nb\n" gives "a" and "b", with no
    // empty line after the last break, because start has then reached the size. A last line
    // without a break is taken to the end of the text.
    for (std::size_t start = 0; start < text.size();) {
      const std::size_t end = text.find('\n', start);
      lines.push_back(text.substr(start, end - start));
      start = end == std::string::npos ? text.size() : end + 1;
    }
    // An empty difference means that the results agree; otherwise its text becomes part of the
    // verdict.
    const std::string difference = CompareRecordingResult(m_replay->result, lines);
    m_replayDiffers = !difference.empty();
    m_replayVerdict = m_replayDiffers ? "the replay differs from the recording: " + difference
                                      : "the replay gives the recorded match";
  }
  Notice("soccer: %s\n", m_replayVerdict.c_str());
}

// ---------------------------------------------------------------------------
// What the match asks of the program

void CSoccer::OnBallOwnerChanged() { RefreshCursor(); }

void CSoccer::FollowBall(double dt) {
  // The lowest bit of GetKeyState tells whether the key is toggled on, so the camera follows the
  // ball only while Scroll Lock is lit.
  if ((GetKeyState(VK_SCROLL) & 1) == 0) return;
  PicturePoint centre;
  if (CCamera::FollowBall(BallPicturePoint(), dt, centre)) CenterCameraOn(centre);
}

// Replaces any message still showing. With ms at 0 OnIdle never counts it down, and DrawFrame
// marks it as having no limit.
void CSoccer::ShowMessage(int number, int ms) {
  m_messageNumber = number;
  m_messageTime = ms;
}

void CSoccer::PlaySound(const Sound& sound) {
  PlayMatchSound(sound.name, sound.loop, sound.durationMs, sound.volume, sound.pan);
}

void CSoccer::OnMatchEvent(const std::string& line) { Trace("event %s\n", line.c_str()); }

// Answers kDialogPending on both paths: the real answer arrives later through OnDialogResult. The
// mode constants of the dialog serve as its result codes too.
int CSoccer::OpenStatisticsDialog(bool final) {
  if (ShowStatistics(final ? CStatisticsDialog::kFullTime : CStatisticsDialog::kHalfTime, false)) {
    return kDialogPending;
  }
  // Without the dialog (its pictures could not be loaded) the match goes on
  // as if it had been closed, once this frame is over (not inside it): the
  // second half starts, or after the final whistle the match ends. Either
  // comes as the dialog's answer would, so that a recording holds it.
  m_deferredDialogResult = final ? CStatisticsDialog::kFullTime : CStatisticsDialog::kHalfTime;
  return kDialogPending;
}

void CSoccer::ShowFormation(int index) { m_dialogs.m_strategy.ShowFormation(index); }

void CSoccer::FillFormationChooser() {
  CUIChooser& chooser = m_dialogs.m_strategy.Formations();
  chooser.Clear();
  const CTeam* team = HumanTeam();
  if (team == nullptr) return;
  const auto& table = BuiltInFormations();
  for (int i = 0; i < kBuiltInFormationCount; ++i) {
    const Formation& f = table[std::size_t(i)];
    // Each item carries its index in the built-in table, not its row, because formations for
    // another number of players are left out. If only entries 0 and 2 fit, rows 0 and 1 hold 0 and
    // 2, and ApplyStrategy can pass the value straight on.
    if (f.m_playerCount == team->PlayerCount()) chooser.AddItem(std::uint32_t(i), nullptr, f.m_name);
  }
}

void CSoccer::SetStatisticsTexts(const StatisticsLines& lines) { m_dialogs.m_statistics.SetTexts(lines); }

void CSoccer::AddScorer(int team, const std::string& text) { m_dialogs.m_statistics.AddScorer(team, text); }

void CSoccer::ClearScorerLists() { m_dialogs.m_statistics.ClearScorerLists(); }

// ---------------------------------------------------------------------------
// The in-game dialogs

CTeam* CSoccer::HumanTeam() const {
  return m_match != nullptr ? m_match->GetTeam(m_match->m_humanTeam) : nullptr;
}

bool CSoccer::DialogsAvailable() const { return m_match != nullptr && m_displayMode == kDisplayMatch; }

bool CSoccer::CanExecuteCommand(int command) {
  const CTeam* team = HumanTeam();
  switch (command) {
    case dialoglayout::kSubstitution:
      // A team that is not null proves that there is a match, so m_match needs no test of its own.
      // One request at a time: another is refused until the pending one is cleared.
      return team != nullptr && !m_match->m_substitutionRequested && m_match->m_substitutionsLeft != 0 &&
             team->ReserveCount() > 0;
    case dialoglayout::kStrategy:
      return team != nullptr;
    default:
      return true;
  }
}

int CSoccer::OnDialogCommand(int dialogId, int command) { return m_dialogs.OnDialogCommand(dialogId, command); }

void CSoccer::FillSubstitutionLists(CUIChooser* players, CUIChooser* reserves) {
  if (players == nullptr || reserves == nullptr) return;
  // Both lists are emptied before the team is looked up, so without a human team they end empty
  // instead of keeping old names.
  for (CUIChooser* chooser : {players, reserves}) {
    chooser->Clear();
    chooser->ResetState();
  }
  const CTeam* team = HumanTeam();
  if (team == nullptr) return;
  // The goalkeeper (index 0) stays on: he is never offered.
  for (int i = 1; i < team->PlayerCount(); ++i) {
    const CPlayer* player = team->m_players[std::size_t(i)];
    // The item's value is the index in m_players, which RequestSubstitution reads back; a player
    // with a booking gets the yellow card beside his name.
    players->AddItem(std::uint32_t(i), player->GetBookings() > 0 ? &g_YellowCard : nullptr, player->Name());
  }
  for (int i = 0; i < team->ReserveCount(); ++i) {
    reserves->AddItem(std::uint32_t(i), nullptr, team->m_reserves[std::size_t(i)]->Name());
  }
}

void CSoccer::RequestSubstitution(const UIItem* player, const UIItem* reserve) {
  if (m_match == nullptr || player == nullptr || reserve == nullptr) return;
  // The reserve's index goes before the player's. Both are the values FillSubstitutionLists stored
  // in the rows.
  TakeInput(MakeSubstitution(m_match->m_humanTeam, int(reserve->m_value), int(player->m_value)));
}

void CSoccer::ApplyStrategy() {
  if (m_match == nullptr) return;
  const auto& choosers = m_dialogs.m_strategy.m_choosers;
  const UIItem* chosen[dialoglayout::kStrategyChoosers];
  for (std::size_t i = 0; i < choosers.size(); ++i) {
    chosen[i] = choosers[i].Current();
    // Every chooser must have a choice before anything is sent, so a strategy is never handed over
    // in part.
    if (chosen[i] == nullptr) return;
  }
  const int team = m_match->m_humanTeam;
  // These are two separate inputs, formation first; a recording keeps them in this order.
  TakeInput(MakeFormationChoice(team, int(chosen[CStrategyDialog::kFormation]->m_value)));
  TakeInput(MakeTacticsChoice(team, int(chosen[CStrategyDialog::kTacticsOwnHalf]->m_value),
                              int(chosen[CStrategyDialog::kTacticsOpponentHalf]->m_value),
                              int(chosen[CStrategyDialog::kReaction]->m_value)));
}

void CSoccer::OpenMenu() {
  if (DialogsAvailable()) m_dialogs.OpenMenu();
}
void CSoccer::OpenHelp() {
  if (DialogsAvailable()) m_dialogs.OpenHelp();
}
void CSoccer::OpenSubstitution() {
  if (DialogsAvailable()) m_dialogs.OpenSubstitution();
}
void CSoccer::OpenStrategy() {
  if (DialogsAvailable()) m_dialogs.OpenStrategy();
}
void CSoccer::OpenStatistics() {
  if (DialogsAvailable()) m_dialogs.OpenStatistics();
}
void CSoccer::OpenCredits() {
  if (DialogsAvailable()) m_dialogs.OpenCredits();
}

void CSoccer::CloseDialog() { m_dialogs.CloseDialog(); }

bool CSoccer::ShowStatistics(int mode, bool pause) { return m_dialogs.ShowStatistics(mode, pause); }

// ---------------------------------------------------------------------------
// The match's operations

std::unique_ptr<CState> CSoccer::SetState(std::unique_ptr<CState> newState, bool deleteOld) {
  // Without a match the new state is destroyed along with the parameter, and the caller gets null.
  return m_match != nullptr ? m_match->SetState(std::move(newState), deleteOld) : nullptr;
}

void CSoccer::SetControlledPlayer(CPlayer* player) {
  if (m_match != nullptr) m_match->SetControlledPlayer(player);
}

void CSoccer::SetBallOwner(CPlayer* player, bool moveTeams) {
  if (m_match != nullptr) m_match->SetBallOwner(player, moveTeams);
}

void CSoccer::OnGoal(int goalLine) {
  if (m_match != nullptr) m_match->OnGoal(goalLine);
}

void CSoccer::OnBallOverGoalLine(int goalLine, const Vector3& crossingPoint) {
  if (m_match != nullptr) m_match->OnBallOverGoalLine(goalLine, crossingPoint);
}

void CSoccer::OnBallOverTouchLine(const Vector3& crossingPoint) {
  if (m_match != nullptr) m_match->OnBallOverTouchLine(crossingPoint);
}

void CSoccer::EndHalf() {
  if (m_match != nullptr) m_match->EndHalf();
}

void CSoccer::OnDialogResult(int code) { TakeInput(MakeDialogResult(code)); }

// Code 1 goes on to the match, 2 and 3 leave it, and any other code only closes the dialog. After
// a 2 or 3 m_match may be null, so callers have to test it before using it again.
void CSoccer::CarryOutDialogResult(int code) {
  // A replay's answer closes the statistics it answers; the person's came
  // from closing them.
  CloseDialog();
  switch (code) {
    case 1:
      if (m_match != nullptr) m_match->OnDialogResult(code);
      break;
    case 2:
      ReturnToFrontEnd(1);
      break;
    case 3:
      ReturnToFrontEnd(0);
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------
// Pause

bool CSoccer::CanPause(int reason) {
  PauseSituation situation;
  // Without a match the question is put as for team 0 in a local game, with no one holding the
  // ball and the ball out of play.
  situation.humanTeam = m_match != nullptr ? m_match->m_humanTeam : 0;
  situation.networkMode = m_match != nullptr ? m_match->m_networkMode : kNetworkLocal;
  const CPlayer* holder = BallOwner();
  situation.holderTeam = holder != nullptr ? holder->m_team : -1;
  situation.ballInPlay = m_match != nullptr && m_match->IsBallInPlay();
  // The :: picks the free function; without it the member of the same name would be found instead.
  return ::CanPause(reason, situation);
}

void CSoccer::Pause(int reason) {
  const int mode = m_match != nullptr ? m_match->m_networkMode : kNetworkLocal;
  // A network client asks the server instead; there is no network yet.
  if (mode == kNetworkClient && reason != kPauseFromServer) return;
  // Pauses are not counted. A second one changes nothing and is not reported, so a single Resume
  // ends them all.
  if (m_paused || !CanPause(reason)) return;
  m_paused = true;
  ClearScrolling();
  ShowCursorResource(kCursorNormal);
  OnPauseChanged(reason, true);
}

// The reason need not be the one the pause was made with, except that a network client resumes
// only on the server's word.
void CSoccer::Resume(int reason) {
  const int mode = m_match != nullptr ? m_match->m_networkMode : kNetworkLocal;
  if (mode == kNetworkClient && reason != kPauseFromServer) return;
  if (!m_paused) return;
  m_paused = false;
  ClearScrolling();
  // The pause must not be seen as elapsed time.
  m_lastFrameTime = TimeGetTime();
  OnPauseChanged(reason, false);
}

void CSoccer::OnPauseChanged(int, bool) {
  // A network server tells its client; a local match has nobody to tell.
}

// ---------------------------------------------------------------------------
// Queries

std::string CSoccer::TeamText(int which, int team) { return m_match != nullptr ? m_match->TeamText(which, team) : ""; }

// Like the queries around it, this gives a neutral value without a match, so callers need no test
// of their own.
int CSoccer::GetGoals(int team) { return m_match != nullptr ? m_match->GetGoals(team) : 0; }

std::int64_t CSoccer::GameTimeMs() { return m_match != nullptr ? m_match->GameTimeMs() : 0; }

CPlayer* CSoccer::HumanSelectedPlayer() { return m_match != nullptr ? m_match->HumanSelectedPlayer() : nullptr; }

CPlayer* CSoccer::BallOwner() { return m_match != nullptr ? m_match->GetBallOwner() : nullptr; }

void CSoccer::GetClockFlags(std::uint8_t* flags) {
  if (m_match != nullptr) {
    m_match->GetClockFlags(flags);
  } else {
    // Without a match the application's own flags are used, so the array is still handed to
    // someone who answers for it.
    CSoccerApp::GetClockFlags(flags);
  }
}
