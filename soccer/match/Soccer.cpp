#include "soccer/match/Soccer.h"

#include <cstdio>

#include "platform/base/Rand.h"
#include "platform/base/Trace.h"
#include "platform/window/Clock.h"
#include "platform/window/Window.h"
#include "soccer/ai/Ball.h"
#include "soccer/ai/Player.h"
#include "soccer/ai/Referee.h"
#include "soccer/ai/SoccerSprite.h"
#include "soccer/animation/MatchAnimations.h"
#include "soccer/animation/Sprite.h"
#include "soccer/animation/TeamColours.h"
#include "soccer/app/FrontEndSettings.h"
#include "soccer/match/MatchPictures.h"
#include "soccer/match/MatchView.h"
#include "soccer/match/RefereeTeam.h"
#include "soccer/match/Team.h"
#include "soccer/match/TeamParser.h"
#include "soccer/rules/State.h"
#include "soccer/sound/GameSounds.h"
#include "soccer/sound/SoundManager.h"

using namespace platform;

namespace {

// The palette is attached again after every flip for this long after the
// first frame, while the display may still be settling.
constexpr std::uint32_t kPaletteSettleMs = 4000;
constexpr double kStatisticsPeriod = 3.0;
constexpr std::int32_t kMouseOverHoldMs = 250;
// After this long on a figure the mouse brings up its full label.
constexpr std::uint32_t kLabelRestMs = 1000;
// Where the referee waits before the match.
constexpr double kRefereeStartX = -20.0;

PaletteRange MatchRange(const std::vector<std::uint8_t>& entries) {
  if (entries.size() < 1024) return PaletteRange{};
  return PaletteRange{entries.data(), 0, 254};
}

}  // namespace

CSoccer* Match() { return dynamic_cast<CSoccer*>(g_application); }

CSoccer::CSoccer()
    : m_matchClock(&m_timers, FrameTimer::kIdle, FrameTimer::kCountUp, 0.0),
      m_statisticsTimer(&m_timers, FrameTimer::kIdle, FrameTimer::kCountDown, 0.0),
      m_networkUpdateTimer(&m_timers, FrameTimer::kIdle, FrameTimer::kCountDown, 1.0) {}

// The sprites are the sprite list's: the program's shutdown (Terminate) has
// deleted them before the application object goes, and the list may be gone
// already when the static application object is destroyed.
CSoccer::~CSoccer() { FreeMatch(); }

// ---------------------------------------------------------------------------
// Set-up and shutdown

void CSoccer::ResetMatch() {
  ClearScrolling();
  m_selectedPlayer[0] = m_selectedPlayer[1] = nullptr;
  m_ballOwner = nullptr;
  m_lastToucher = nullptr;
  m_mouseOverTarget = nullptr;
  m_mouseOverHold = 0;
  for (int t = 0; t < 2; ++t) {
    m_goals[t] = 0;
    m_possessionSeconds[t] = 0.0;
    m_shots[t] = 0;
    m_corners[t] = 0;
    m_scorers[t].clear();
    m_scorerTexts[t].clear();
  }
  for (double& third : m_ballInThirdSeconds) third = 0.0;
  m_matchClock.m_state = FrameTimer::kIdle;
  m_matchClock.m_value = 0.0;
  m_statisticsTimer.m_state = FrameTimer::kIdle;
  m_statisticsTimer.m_value = 0.0;
  m_networkUpdateTimer.m_state = FrameTimer::kIdle;
  m_statisticsLines = {};
  m_substitutionRequested = false;
  m_substitutionsLeft = 3;
  m_half = 1;
  m_claimDistance = kNoClaim;
  m_paused = false;
  m_runningTime = 0;
  m_firstFrameSeen = false;
  m_rateFrames = 0;
  m_rateMilliseconds = 0;
  m_framesPerSecond = 0.0;
  m_messageNumber = 0;
  m_messageTime = 0;
  SRand(g_MatchSeed ? g_MatchSeed() : 0u);
  m_kickOffTeam = Rand() * 2 / (kRandMax + 1);
}

bool CSoccer::InitSurfaces() { return RegisterMatchSurfaces(); }

bool CSoccer::InitAnimations() { return LoadMatchAnimations(); }

void CSoccer::FreeAnimations() { FreeMatchAnimations(); }

void CSoccer::ReleaseSurfaces() { CSoccerApp::ReleaseSurfaces(); }

bool CSoccer::InitSprites(const std::uint8_t* paletteEntries) {
  SetMatchContext(this);
  // The fixed sprites and the palette the figures' colours are searched in.
  m_paletteEntries.assign(paletteEntries, paletteEntries + (paletteEntries != nullptr ? 1024 : 0));
  const PaletteRange range = MatchRange(m_paletteEntries);
  if (!CreateFixedSprites(g_Sprites)) return false;

  m_realMatchSeconds = g_FrontEndSettings.m_matchMinutes * 60.0;
  m_gameMatchSeconds = kGameMatchSeconds;
  m_networkMode = kNetworkLocal;
  m_humanTeam = g_FrontEndSettings.m_autoPlay ? -1 : 0;

  m_stadium = std::make_unique<Stadium>(DefaultStadium());
  const double halfway = m_stadium->m_length / 2;
  m_ball = new CBall(Vector3(0.0, halfway, 0.0));
  if (!g_Sprites.Append(m_ball)) {
    delete m_ball;
    m_ball = nullptr;
    return false;
  }

  // The referees come from the database, else from the program's own team.
  CTeamParser referees;
  if (!referees.Parse(g_DatabasePath, sdb::kRefereeIdentifier) || referees.Players().empty()) {
    if (!referees.ParseResource(kRefereeTeamResource) || referees.Players().empty()) return false;
  }
  const TeamKits refereeKits{
      Kit{referees.KitBytes(CTeamParser::kHomeKit)[0], referees.KitBytes(CTeamParser::kHomeKit)[1],
          referees.KitBytes(CTeamParser::kHomeKit)[2], referees.KitBytes(CTeamParser::kHomeKit)[3]},
      {}, {}, {}};
  const ColourTable refereeTable = range.entries != nullptr ? BuildRefereeTable(refereeKits, range) : IdentityTable();
  const std::size_t count = referees.Players().size();
  const std::size_t chosen = static_cast<std::size_t>(Rand()) * count / (kRandMax + 1);
  auto referee = std::make_unique<CReferee>(static_cast<std::int32_t>(chosen), referees.Players()[chosen],
                                            refereeTable, range);
  referee->PlaceAt(Vector3(kRefereeStartX, halfway, 0.0));
  referee->SetFormationPosition(Vector3(0.0, halfway, 0.0));
  referee->m_flags &= ~kSpriteHidden;
  if (!g_Sprites.Append(referee.get())) return false;
  m_referee = referee.release();

  // Both chosen teams, by their catalogue offsets.
  const std::uint32_t offsets[2] = {g_FrontEndSettings.m_homeTeam, g_FrontEndSettings.m_awayTeam};
  const std::int32_t goalLines[2] = {CTeam::kDefendsNearGoal, CTeam::kDefendsFarGoal};
  for (int t = 0; t < 2; ++t) {
    CTeamParser description;
    if (!description.ParseAt(g_DatabasePath, offsets[t])) return false;
    m_teamChunks[t] = description.ChunkBytes();
    m_teams[t] = new CTeam(description, t, goalLines[t], range);
    if (!m_teams[t]->IsValid() || !m_teams[t]->AddToSpriteList(g_Sprites)) return false;
  }
  ResolveKitClash(*m_teams[0], *m_teams[1], range);

  // The strategy dialog's choosers come with the in-game dialogs.
  m_teams[0]->SelectFormation();
  m_teams[1]->SelectFormation();
  // The start state walks the teams on; until it exists they wait at their
  // starting places.
  ShowMessage(8, 0);
  return true;
}

void CSoccer::ReleaseObjects() {
  g_Sprites.DeleteAll();
  m_ball = nullptr;
  m_referee = nullptr;
  m_ballOwner = nullptr;
  m_lastToucher = nullptr;
  m_selectedPlayer[0] = m_selectedPlayer[1] = nullptr;
  m_mouseOverTarget = nullptr;
}

void CSoccer::FreeMatch() {
  for (int t = 0; t < 2; ++t) {
    m_teamChunks[t].clear();
    delete m_teams[t];
    m_teams[t] = nullptr;
    m_scorers[t].clear();
  }
  m_stadium.reset();
  delete m_state;
  m_state = nullptr;
  if (MatchContext() == this) SetMatchContext(nullptr);
}

PicturePoint CSoccer::MatchStartPoint() { return BallPicturePoint(); }

PicturePoint CSoccer::BallPicturePoint() const {
  if (m_ball != nullptr) return PitchToPicture(m_ball->m_position);
  return PitchToPicture(Vector3(0.0, GetStadium().m_length / 2, 0.0));
}

// ---------------------------------------------------------------------------
// The frame

void CSoccer::CountFrameRate(std::uint32_t now, std::uint32_t elapsed) {
  if (!m_firstFrameSeen) {
    m_firstFrameSeen = true;
    m_firstFrameTime = now;
  }
  ++m_rateFrames;
  m_rateMilliseconds += elapsed;
  if (m_rateMilliseconds > 1000) {
    m_framesPerSecond = m_rateFrames * 1000.0 / m_rateMilliseconds;
    m_rateFrames = 0;
    m_rateMilliseconds = 0;
  }
}

void CSoccer::OnIdle(std::uint32_t now, std::uint32_t elapsed) {
  if (m_displayMode != kDisplayMatch) return;
  CountFrameRate(now, elapsed);
  ReceiveNetwork();
  g_soundManager.Update(elapsed);
  if (!m_paused) {
    m_runningTime += elapsed;
    ShowCursorResource(Scroll(elapsed, m_openDialog != nullptr));
    UpdateMatch(elapsed);
    AdvanceMarkers(static_cast<std::int32_t>(elapsed));
    if (m_messageNumber != 0 && m_messageTime > 0) {
      m_messageTime -= static_cast<std::int32_t>(elapsed);
      if (m_messageTime < 1) {
        m_messageNumber = 0;
        m_messageTime = 0;
      }
    }
    g_Sprites.UpdateAll(static_cast<std::int32_t>(elapsed));
    Hook1();
  }
  TrackMouseOver(now, elapsed);
  DrawFrame(now, elapsed);
}

void CSoccer::UpdateMatch(std::uint32_t elapsed) {
  const double dt = elapsed * 0.001;
  m_timers.AdvanceAll(dt);
  if (m_state != nullptr) m_state->Update(dt);

  m_claimDistance = kNoClaim;
  if (m_ball != nullptr) m_ball->Step(static_cast<std::int32_t>(elapsed), m_ballOwner);
  for (CTeam* team : m_teams) {
    if (team != nullptr) team->Update(static_cast<std::int32_t>(elapsed));
  }

  if (m_state != nullptr && m_state->IsBallInPlay() && m_ball != nullptr) {
    // The thirds are counted from the far goal line: far, middle, near.
    const int third = GetStadium().ThirdOf(m_ball->m_position);
    if (third >= 0) m_ballInThirdSeconds[2 - third] += dt;
    if (m_ballOwner != nullptr && m_ballOwner->m_team >= 0 && m_ballOwner->m_team < 2) {
      m_possessionSeconds[m_ballOwner->m_team] += dt;
      ApplyRandomPhaseChanges();
    }
  }

  if (m_statisticsTimer.m_state != FrameTimer::kRunning) {
    RebuildStatistics();
    m_statisticsTimer.Restart(kStatisticsPeriod);
  }

  if ((GetKeyState(VK_SCROLL) & 1) != 0) FollowBall(dt);
}

void CSoccer::ApplyRandomPhaseChanges() {
  if (m_ball == nullptr || m_ballOwner == nullptr) return;
  const Stadium& stadium = GetStadium();
  const double y = m_ball->m_position.y;
  const bool middleThird = stadium.ThirdOf(m_ball->m_position) == 1;
  if (middleThird) return;
  for (int t = 0; t < 2; ++t) {
    CTeam* team = m_teams[t];
    if (team == nullptr) continue;
    const bool inOwnHalf = team->DefendsNearGoal() ? y < stadium.m_length / 2 : y >= stadium.m_length / 2;
    const bool ours = m_ballOwner->m_team == t;
    if (!ours && inOwnHalf && team->m_phase != 0) {
      if (Rand() / 32768.0 < 0.01) team->SetPhase(0, false, true);
    } else if (ours && !inOwnHalf && team->m_phase != 3) {
      if (Rand() / 32768.0 < 0.01) team->SetPhase(3, false, true);
    }
  }
}

void CSoccer::RebuildStatistics() {
  MatchStatistics s;
  for (int t = 0; t < 2; ++t) {
    s.names[t] = m_teams[t] != nullptr ? std::string(m_teams[t]->m_name) : std::string();
    s.goals[t] = m_goals[t];
    s.possessionSeconds[t] = m_possessionSeconds[t];
    s.shots[t] = m_shots[t];
    s.corners[t] = m_corners[t];
  }
  m_statisticsLines = BuildStatisticsLines(s);
}

void CSoccer::FollowBall(double dt) {
  PicturePoint centre;
  if (CCamera::FollowBall(BallPicturePoint(), dt, centre)) CenterCameraOn(centre);
}

void CSoccer::TrackMouseOver(std::uint32_t now, std::uint32_t elapsed) {
  const PicturePoint point{m_cursorPosition.x + OriginX(), m_cursorPosition.y + OriginY()};
  CSoccerSprite* candidate = dynamic_cast<CSoccerSprite*>(g_Sprites.HitTest(point));
  if (candidate != nullptr) {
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
  frame.originX = OriginX();
  frame.originY = OriginY();
  frame.viewWidth = static_cast<std::int32_t>(m_viewWidth);
  frame.viewHeight = static_cast<std::int32_t>(m_viewHeight);
  frame.selected = HumanSelectedPlayer();
  frame.mouseOver = m_mouseOverTarget;
  frame.mouseOverIsOpponent = m_mouseOverTarget != nullptr && m_mouseOverTarget->IsNotLocalSide();
  frame.owner = m_ballOwner;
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
  frame.reattachPalette = now - m_firstFrameTime < kPaletteSettleMs;
  frame.flip = m_flipFrames;
  DrawMatchFrame(frame);
}

void CSoccer::OnKeyDown(std::uint32_t key) {
  if (key == VK_SPACE) {
    CenterCameraOn(BallPicturePoint());
    return;
  }
  CSoccerApp::OnKeyDown(key);
}

// ---------------------------------------------------------------------------
// Ball, goals and lines

void CSoccer::SetState(CState* newState, bool deleteOld) {
  if (m_state != nullptr && deleteOld) delete m_state;
  m_state = newState;
  for (CTeam* team : m_teams) {
    if (team != nullptr) team->ResetActions();
  }
  if (m_referee != nullptr) m_referee->ClearQueue();
}

void CSoccer::SetControlledPlayer(CPlayer* player) {
  if (m_humanTeam >= 0 && m_humanTeam < 2) m_selectedPlayer[m_humanTeam] = player;
}

void CSoccer::SetBallOwner(CPlayer* player, bool moveTeams) {
  if (player != nullptr) {
    const int team = player->m_team;
    if (moveTeams && team >= 0 && team < 2 && m_teams[team] != nullptr && m_teams[1 - team] != nullptr) {
      if (m_teams[team]->m_phase < 2) m_teams[team]->SetPhase(2, false, true);
      if (m_teams[1 - team]->m_phase > 1) m_teams[1 - team]->SetPhase(1, false, true);
    }
    const double distance = m_ball != nullptr ? Distance(m_ball->m_position, player->m_position) : 0.0;
    if (!IsClaimRefused(distance, m_claimDistance)) {
      m_claimDistance = distance;
      if (m_ball != nullptr) m_ball->SetHeld(true);
      m_lastToucher = player;
      if (team == m_humanTeam) SetControlledPlayer(player);
      m_ballOwner = player;
    }
  } else {
    if (m_ball != nullptr) m_ball->SetHeld(false);
    m_ballOwner = nullptr;
    m_claimDistance = kNoClaim;
  }
  // The cursor may change with the owner (a shot is possible or not).
  RefreshCursor();
}

void CSoccer::OnGoal(int goalLine) {
  if (m_teams[0] == nullptr || m_teams[1] == nullptr) return;
  const int scoring = goalLine == m_teams[0]->m_goalLine ? 1 : 0;
  ++m_goals[scoring];
  const int second = GoalSecond(m_matchClock.m_value, m_realMatchSeconds, m_half);
  const std::string name = m_lastToucher != nullptr ? m_lastToucher->Name() : std::string();
  m_scorers[scoring].push_back(GoalRecord{name, second});
  SetBallOwner(nullptr, false);
  char text[64];
  std::snprintf(text, sizeof text, "%s (%02d)", name.c_str(), GoalMinute(second));
  m_scorerTexts[scoring].push_back(text);
  PlayMatchSound(kSoundGoal, DSBPLAY_LOOPING, 4000);
  // The kick-off for the team that conceded is the state machine's.
}

void CSoccer::OnBallOverGoalLine(int goalLine, const Vector3& crossingPoint) {
  if (m_teams[0] == nullptr || m_teams[1] == nullptr) return;
  const int defending = goalLine == m_teams[0]->m_goalLine ? 0 : 1;
  const int attacking = 1 - defending;
  const bool attackerTouchedLast = m_lastToucher != nullptr && m_lastToucher->m_team == attacking;
  if (!attackerTouchedLast) ++m_corners[attacking];
  // The goal kick, or the corner from the side of crossingPoint.x, is a
  // restart state of the state machine.
  (void)crossingPoint;
}

void CSoccer::OnBallOverTouchLine(const Vector3&) {
  // The throw-in for the team that did not touch the ball last is a restart
  // state of the state machine.
}

void CSoccer::EndHalf() {
  for (CTeam* team : m_teams) {
    if (team != nullptr) team->ChangeEnds();
  }
  ++m_half;
  // The end state and the half-time statistics dialog come with the state
  // machine and the in-game dialogs.
}

void CSoccer::OnDialogResult(int code) {
  switch (code) {
    case 1:
      m_matchClock.m_value = m_realMatchSeconds / 2;
      for (double& third : m_ballInThirdSeconds) third = 0.0;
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
  situation.humanTeam = m_humanTeam;
  situation.networkMode = m_networkMode;
  situation.holderTeam = m_ballOwner != nullptr ? m_ballOwner->m_team : -1;
  situation.ballInPlay = m_state != nullptr && m_state->IsBallInPlay();
  return ::CanPause(reason, situation);
}

void CSoccer::Pause(int reason) {
  // A network client asks the server instead; there is no network yet.
  if (m_networkMode == kNetworkClient && reason != kPauseFromServer) return;
  if (m_paused || !CanPause(reason)) return;
  m_paused = true;
  ClearScrolling();
  ShowCursorResource(kCursorNormal);
  OnPauseChanged(reason, true);
}

void CSoccer::Resume(int reason) {
  if (m_networkMode == kNetworkClient && reason != kPauseFromServer) return;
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

std::string CSoccer::TeamText(int which, int team) {
  if (team < 0 || team > 1 || m_teams[team] == nullptr) return {};
  switch (which) {
    case 0: return m_teams[team]->m_identifier;
    case 1: return m_teams[team]->m_name;
    case 2: return m_teams[team]->m_displayName;
    default: return {};
  }
}

int CSoccer::GetGoals(int team) { return team == 0 || team == 1 ? m_goals[team] : 0; }

std::int64_t CSoccer::GameTimeMs() { return ::GameTimeMs(m_matchClock.m_value, m_realMatchSeconds, m_gameMatchSeconds); }

CPlayer* CSoccer::HumanSelectedPlayer() {
  return m_humanTeam == 0 || m_humanTeam == 1 ? m_selectedPlayer[m_humanTeam] : nullptr;
}

CPlayer* CSoccer::BallOwner() { return m_ballOwner; }

void CSoccer::GetClockFlags(std::uint8_t* flags) {
  if (flags == nullptr) return;
  // A running clock sets its bit and leaves the rest; a stopped one clears the
  // three low bits.
  if (m_matchClock.IsRunning()) {
    *flags = static_cast<std::uint8_t>(*flags | 0x04u);
  } else {
    *flags = static_cast<std::uint8_t>(*flags & 0xF8u);
  }
}

const Stadium& CSoccer::GetStadium() const { return m_stadium ? *m_stadium : DefaultStadium(); }

CTeam* CSoccer::GetTeam(int index) const { return index == 0 || index == 1 ? m_teams[index] : nullptr; }

bool CSoccer::IsPlayerFree(const CPlayer& player) const {
  return m_state != nullptr && m_state->IsPlayerFree(const_cast<CPlayer*>(&player));
}

bool CSoccer::AllowsControl() const { return m_state != nullptr && m_state->AllowsControl(); }

void CSoccer::ShowMessage(int number, int ms) {
  m_messageNumber = number;
  m_messageTime = ms;
}

void CSoccer::SendIconMessage(int, int) {}

void CSoccer::ShowFormation(int) {}
