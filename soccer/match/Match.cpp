/*
 * Runs one match from set-up to the final whistle. Start resets the figures, builds the ball,
 * referee and teams and sets the first state; after that Frame advances everything by the elapsed
 * milliseconds. Goals, balls over a line and fouls are counted and logged, and then SetState
 * replaces the current state with the one for the restart. The sprite list owns the ball and the
 * referee, so the pointers kept here must be cleared when it is emptied. Sounds, dialogs and
 * network messages go out through the host, and a network client sends its choices instead of
 * applying them.
 */
#include "soccer/match/Match.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "platform/base/Trace.h"
#include "soccer/ai/Ball.h"
#include "soccer/ai/Player.h"
#include "soccer/ai/Referee.h"
#include "soccer/animation/MatchAnimations.h"
#include "soccer/match/RefereeTeam.h"
#include "soccer/match/Team.h"
#include "soccer/match/TeamParser.h"
#include "soccer/rules/State.h"
#include "soccer/rules/StateCenterKick.h"
#include "soccer/rules/StateCorner.h"
#include "soccer/rules/StateEnd.h"
#include "soccer/rules/StateFreeKick.h"
#include "soccer/rules/StateOut.h"
#include "soccer/rules/StatePenaltyKick.h"
#include "soccer/rules/StateStart.h"
#include "soccer/rules/StateSubstitution.h"
#include "soccer/rules/StateThrowIn.h"
#include "soccer/sound/SoundTable.h"

namespace {

// Both periods are in seconds, the unit in which UpdateMatch advances the timers.
constexpr double kStatisticsPeriod = 3.0;
constexpr double kNetworkUpdatePeriod = 1.0;

PaletteRange MatchRange(const std::uint8_t* entries) {
  if (entries == nullptr) return PaletteRange{};
  return PaletteRange{entries, 0, 254};
}

}  // namespace

// A null host is replaced by the match's own m_nullHost, so m_host is never null and its calls
// need no check. All three timers are tied to m_timers and move together in AdvanceAll.
CMatch::CMatch(CMatchHost* host)
    : m_host(host != nullptr ? host : &m_nullHost),
      m_matchClock(&m_timers, FrameTimer::kIdle, FrameTimer::kCountUp, 0.0),
      m_statisticsTimer(&m_timers, FrameTimer::kIdle, FrameTimer::kCountDown, 0.0),
      m_networkUpdateTimer(&m_timers, FrameTimer::kIdle, FrameTimer::kCountDown, kNetworkUpdatePeriod) {}

CMatch::~CMatch() {
  ReleaseObjects();
  FreeMatch();
}

// ---------------------------------------------------------------------------
// Set-up and shutdown

void CMatch::ResetMatch(const MatchSettings& settings) {
  // Only figures and plain pointers are reset here; no object is freed. An earlier match has to be
  // taken down with ReleaseObjects and FreeMatch first, because InitSprites overwrites the
  // pointers to the ball and the teams.
  m_settings = settings;
  m_selectedPlayer[0] = m_selectedPlayer[1] = nullptr;
  m_ballOwner = nullptr;
  m_lastToucher = nullptr;
  for (int t = 0; t < 2; ++t) {
    m_goals[t] = 0;
    m_possessionSeconds[t] = 0.0;
    m_shots[t] = m_corners[t] = m_throwIns[t] = m_goalKicks[t] = m_freeKicks[t] = m_penalties[t] = 0;
    m_fouls[t] = m_yellowCards[t] = m_redCards[t] = m_substitutions[t] = 0;
    m_scorers[t].clear();
    m_scorerTexts[t].clear();
  }
  m_stateEntries.clear();
  for (double& third : m_ballInThirdSeconds) third = 0.0;
  m_matchClock.m_state = FrameTimer::kIdle;
  m_matchClock.m_value = 0.0;
  // UpdateMatch takes a timer that is not running as run out, so the first frame rebuilds the
  // statistics and, in a network match, sends an update at once.
  m_statisticsTimer.m_state = FrameTimer::kIdle;
  m_statisticsTimer.m_value = 0.0;
  m_networkUpdateTimer.m_state = FrameTimer::kIdle;
  m_statisticsLines = {};
  m_substitutionRequested = false;
  // Counts what the human team may still ask for. The substitutions made by either team are
  // counted apart, in m_substitutions.
  m_substitutionsLeft = 3;
  m_pendingSubstitutions[0] = m_pendingSubstitutions[1] = PendingSubstitution{};
  m_half = 1;
  m_claimDistance = kNoClaim;
  m_frames = 0;
  m_simulatedMs = 0;
  m_events.Clear();
  // The seed has to be set before the kick-off draw. That draw is the first of the match, so the
  // same seed gives the same kick-off team and leaves the generator at the same point.
  m_random.Seed(settings.seed);
  m_kickOffTeam = m_random.Below(2);
  m_host->ClearScorerLists();
}

bool CMatch::CreateFixedSprites(const MatchLook& look) {
  // A sprite the list cannot take is deleted here; those it took are the list's.
  auto append = [this](std::unique_ptr<CSprite> sprite) {
    if (!m_sprites.Append(sprite.get())) return false;
    sprite.release();
    return true;
  };
  for (const Vector3& place : kCornerFlagPositions) {
    if (!append(std::make_unique<CSprite>(place, 0, nullptr, &g_FlagAnimation, kCornerFlagFacing.x,
                                          kCornerFlagFacing.y, 1.0))) {
      return false;
    }
  }
  const Vector3 goalPlaces[3] = {kNearGoalPosition, kFarGoalPosition, kFarGoalBackPosition};
  for (int i = 0; i < 3; ++i) {
    if (!append(std::make_unique<CGate>(goalPlaces[i], look.goalPictures[i]))) return false;
  }
  return true;
}

// Builds in the order of need: the stadium before the ball that is placed at half its length, both
// teams before their kits are compared. A false return can leave part of the match built;
// ReleaseObjects and FreeMatch, which the destructor also calls, clear that up.
bool CMatch::InitSprites(const MatchLook& look) {
  const PaletteRange range = MatchRange(look.paletteEntries);
  if (!CreateFixedSprites(look)) return false;

  // Real seconds for both halves together: 6 minutes give 360, and the second half starts with the
  // clock at 180.
  m_realMatchSeconds = m_settings.matchMinutes * 60.0;
  m_gameMatchSeconds = kGameMatchSeconds;
  m_networkMode = m_settings.networkMode;
  // The person plays team 0. With -1 no team index matches, so nobody is selected and no
  // substitution counts as local.
  m_humanTeam = m_settings.autoPlay ? -1 : 0;

  m_stadium = std::make_unique<Stadium>(DefaultStadium());
  const double halfway = m_stadium->m_length / 2;
  m_ball = new CBall(this, Vector3(0.0, halfway, 0.0));
  // Once the list has taken the ball it owns it, and m_ball only refers to it. A refused ball is
  // still ours, so it is deleted and the pointer cleared.
  if (!m_sprites.Append(m_ball)) {
    delete m_ball;
    m_ball = nullptr;
    return false;
  }

  // The referees come from the database, else from the program's own team.
  CTeamParser referees;
  if (!referees.Parse(m_settings.databasePath, sdb::kRefereeIdentifier) || referees.Players().empty()) {
    if (!referees.ParseResource(kRefereeTeamResource) || referees.Players().empty()) return false;
  }
  std::unique_ptr<CReferee> referee(CReferee::Create(this, referees, range));
  // The unique_ptr keeps the referee until the list has accepted him; release comes after that, so
  // a refusal deletes him.
  if (referee == nullptr || !m_sprites.Append(referee.get())) return false;
  m_referee = referee.release();

  // Both chosen teams, by their catalogue offsets.
  const std::uint32_t offsets[2] = {m_settings.homeTeam, m_settings.awayTeam};
  const std::int32_t goalLines[2] = {CTeam::kDefendsNearGoal, CTeam::kDefendsFarGoal};
  for (int t = 0; t < 2; ++t) {
    CTeamParser description;
    if (!description.ParseAt(m_settings.databasePath, offsets[t])) return false;
    m_teamChunks[t] = description.ChunkBytes();
    // The team is stored before it is checked, so that FreeMatch also deletes one that turns out
    // invalid or does not fit into the sprite list.
    m_teams[t] = new CTeam(this, description, t, goalLines[t], range);
    if (!m_teams[t]->IsValid() || !m_teams[t]->AddToSpriteList(m_sprites)) return false;
  }
  ResolveKitClash(*m_teams[0], *m_teams[1], range);

  // The strategy dialog lists the formations for the human team's players
  // before the teams choose theirs, so that it shows the one chosen.
  m_host->FillFormationChooser();
  m_teams[0]->SelectFormation();
  m_teams[1]->SelectFormation();
  m_host->ShowMessage(8, 0);
  return true;
}

void CMatch::BeginMatch() {
  // The teams were built frozen at their starting places beside the pitch:
  // nobody would ever take a step unless the match lets them go now.
  for (CTeam* team : m_teams) {
    if (team == nullptr) continue;
    for (CPlayer* player : team->m_players) player->m_frozen = false;
  }
  if (m_referee != nullptr) m_referee->m_frozen = false;
  // Team drawn in ResetMatch kicks off now; the other one gets the second half in OnDialogResult.
  SetState(MakeState<CStateStart>(this, m_kickOffTeam), true);
}

bool CMatch::Start(const MatchSettings& settings, const MatchLook& look) {
  ResetMatch(settings);
  if (!InitSprites(look)) return false;
  BeginMatch();
  return true;
}

// The list deletes its sprites, so every pointer to one of them is cleared with it. The CTeam
// objects are not in the list and stay until FreeMatch.
void CMatch::ReleaseObjects() {
  m_sprites.DeleteAll();
  m_ball = nullptr;
  m_referee = nullptr;
  m_ballOwner = nullptr;
  m_lastToucher = nullptr;
  m_selectedPlayer[0] = m_selectedPlayer[1] = nullptr;
}

// Frees what the sprite list does not own. Pointers are null and lists empty afterwards, so a
// second call changes nothing. GetStadium answers the default stadium from then on.
void CMatch::FreeMatch() {
  for (int t = 0; t < 2; ++t) {
    m_teamChunks[t].clear();
    delete m_teams[t];
    m_teams[t] = nullptr;
    m_scorers[t].clear();
  }
  m_stadium.reset();
  m_state.reset();
  m_retiredStates.clear();
}

// ---------------------------------------------------------------------------
// The frame

void CMatch::Frame(std::uint32_t elapsed) {
  UpdateMatch(elapsed);
  UpdateSprites(elapsed);
}

// The order within a frame matters: timers first, so that the state sees the new clock, then the
// state, the ball and the teams, and the counting last. The elapsed time is in milliseconds; 20
// becomes a dt of 0.02 seconds.
void CMatch::UpdateMatch(std::uint32_t elapsed) {
  ++m_frames;
  m_simulatedMs += elapsed;
  const double dt = elapsed * 0.001;
  m_timers.AdvanceAll(dt);
  if (m_state != nullptr) m_state->Update(dt);
  // A state that replaced itself is gone once its Update has returned.
  m_retiredStates.clear();

  // The contest for the ball opens anew in each frame. SetBallOwner measures a claim against the
  // last one granted, and a distance left over from the frame before would still count against the
  // players now.
  m_claimDistance = kNoClaim;
  if (m_ball != nullptr) m_ball->Step(static_cast<std::int32_t>(elapsed));
  for (CTeam* team : m_teams) {
    if (team != nullptr) team->Update(static_cast<std::int32_t>(elapsed));
  }

  if (IsBallInPlay() && m_ball != nullptr) {
    // The thirds are counted from the far goal line: far, middle, near.
    const int third = GetStadium().ThirdOf(m_ball->m_position);
    // ThirdOf counts from the near goal line, the array from the far one, so third 0 goes to entry
    // 2 and third 2 to entry 0. A negative answer lies in no third and is not counted.
    if (third >= 0) m_ballInThirdSeconds[2 - third] += dt;
    // A loose ball adds to nobody's possession, and an owner who belongs to neither team is passed
    // over.
    if (m_ballOwner != nullptr && m_ballOwner->m_team >= 0 && m_ballOwner->m_team < 2) {
      m_possessionSeconds[m_ballOwner->m_team] += dt;
      ApplyRandomPhaseChanges();
    }
  }

  if (m_networkMode != kNetworkLocal && m_networkUpdateTimer.m_state != FrameTimer::kRunning) {
    m_host->SendPeriodicUpdate();
    m_networkUpdateTimer.Restart(kNetworkUpdatePeriod);
  }

  if (m_statisticsTimer.m_state != FrameTimer::kRunning) {
    RebuildStatistics();
    if (m_networkMode == kNetworkServer) m_host->SendStatistics();
    m_statisticsTimer.Restart(kStatisticsPeriod);
  }

  m_host->FollowBall(dt);
}

void CMatch::UpdateSprites(std::uint32_t elapsed) {
  // The sort follows the update, so that the order fits the places the sprites have at the end of
  // the frame.
  m_sprites.UpdateAll(static_cast<std::int32_t>(elapsed));
  m_sprites.DepthSort();
}

// While a team holds the ball in an outer third, the defenders may fall back to phase 0 and the
// holders may go up to phase 3. The chance is 1 in 100 per call and UpdateMatch calls once a
// frame, so a change takes about 100 frames on average: 2 seconds at a 20 ms step, longer at a
// coarser one.
void CMatch::ApplyRandomPhaseChanges() {
  if (m_ball == nullptr || m_ballOwner == nullptr) return;
  const Stadium& stadium = GetStadium();
  const double y = m_ball->m_position.y;
  const bool middleThird = stadium.ThirdOf(m_ball->m_position) == 1;
  if (middleThird) return;
  for (int t = 0; t < 2; ++t) {
    CTeam* team = m_teams[t];
    if (team == nullptr) continue;
    // The half depends on the goal a team defends, not on its number, so this stays right after
    // ChangeEnds. On a pitch of length 100, a ball at 80 is in the own half of the side defending
    // the far goal.
    const bool inOwnHalf = team->DefendsNearGoal() ? y < stadium.m_length / 2 : y >= stadium.m_length / 2;
    const bool ours = m_ballOwner->m_team == t;
    // The random number is drawn only when the phase would really change. Another order of these
    // tests would use up other numbers and alter the rest of a seeded match.
    if (!ours && inOwnHalf && team->m_phase != 0) {
      if (m_random.Chance(0.01)) team->SetPhase(0, false, true);
    } else if (ours && !inOwnHalf && team->m_phase != 3) {
      if (m_random.Chance(0.01)) team->SetPhase(3, false, true);
    }
  }
}

void CMatch::RebuildStatistics() {
  MatchStatistics s;
  for (int t = 0; t < 2; ++t) {
    s.names[t] = m_teams[t] != nullptr ? std::string(m_teams[t]->m_name) : std::string();
    s.goals[t] = m_goals[t];
    s.possessionSeconds[t] = m_possessionSeconds[t];
    s.shots[t] = m_shots[t];
    s.corners[t] = m_corners[t];
  }
  m_statisticsLines = BuildStatisticsLines(s);
  m_host->SetStatisticsTexts(m_statisticsLines);
}

// ---------------------------------------------------------------------------
// States, the ball, goals and lines

void CMatch::LogEvent(const char* format, ...) {
  // A longer text is cut to 255 characters by vsnprintf. Names are passed as arguments and not as
  // the format, so a percent sign in one does no harm. The event carries the frame number and the
  // game time of the call.
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  m_host->OnMatchEvent(m_events.Add(m_frames, GameTimeMs(), text));
}

// Gives the log a printable word for the referee's team number or a team that was not built.
const char* CMatch::TeamId(int team) const {
  return team >= 0 && team < 2 && m_teams[team] != nullptr ? m_teams[team]->m_identifier : "?";
}

// Makes newState the current one and stops what the old one had ordered. With deleteOld false the
// old state is handed back, so that a substitution can keep it for later; otherwise the answer is
// null. A null newState changes nothing.
std::unique_ptr<CState> CMatch::SetState(std::unique_ptr<CState> newState, bool deleteOld) {
  if (newState == nullptr) {
    platform::Trace("CMatch::SetState() - no new state, the current one stays\n");
    return nullptr;
  }
  std::unique_ptr<CState> old = std::move(m_state);
  m_state = std::move(newState);
  // Counts every change, so two states of the same kind in a row still have different numbers.
  ++m_stateSerial;
  for (CTeam* team : m_teams) {
    if (team != nullptr) team->ResetActions();
  }
  if (m_referee != nullptr) m_referee->ClearQueue();
  const std::string name = m_state->Name();
  ++m_stateEntries[name];
  LogEvent("state %s", name.c_str());
  if (m_networkMode == kNetworkServer) m_host->SendStateChange();
  if (deleteOld) {
    // The call may come from inside the old state's own Update, and deleting it here would destroy
    // an object whose method is still running. It waits in the list until UpdateMatch clears it
    // after the state's Update.
    if (old != nullptr) m_retiredStates.push_back(std::move(old));
    return nullptr;
  }
  return old;
}

void CMatch::SetControlledPlayer(CPlayer* player) {
  if (m_humanTeam < 0 || m_humanTeam > 1) return;
  m_selectedPlayer[m_humanTeam] = player;
  // A network client's server keeps its selection too.
  if (m_networkMode == kNetworkClient) m_host->SendSelectPlayer(player);
}

// A player makes a claim that can be refused; null lets the ball go. A granted claim holds the
// ball, selects the player if he is on the human team and becomes the measure for later claims in
// the same frame.
void CMatch::SetBallOwner(CPlayer* player, bool moveTeams) {
  if (player != nullptr) {
    const int team = player->m_team;
    const double distance = m_ball != nullptr ? Distance(m_ball->m_position, player->m_position) : 0.0;
    if (!IsClaimRefused(distance, m_claimDistance)) {
      // Only a claim that gets the ball moves the teams: a refused one would
      // send the side that did not get it forward.
      if (moveTeams && team >= 0 && team < 2 && m_teams[team] != nullptr && m_teams[1 - team] != nullptr) {
        // Phases are only moved as far as needed: with the winners at 0 and the losers at 3 they
        // become 2 and 1, while winners already at 3 stay there.
        if (m_teams[team]->m_phase < 2) m_teams[team]->SetPhase(2, false, true);
        if (m_teams[1 - team]->m_phase > 1) m_teams[1 - team]->SetPhase(1, false, true);
      }
      m_claimDistance = distance;
      if (m_ball != nullptr) m_ball->SetHeld(true);
      m_lastToucher = player;
      if (team == m_humanTeam) SetControlledPlayer(player);
      m_ballOwner = player;
    }
  } else {
    // The last toucher is kept when the ball is let go: goals, corners and throw-ins are judged by
    // him after the ball has left his feet.
    if (m_ball != nullptr) m_ball->SetHeld(false);
    m_ballOwner = nullptr;
    m_claimDistance = kNoClaim;
  }
  m_host->OnBallOwnerChanged();
  if (m_ball != nullptr) m_ball->SendUpdate();
}

void CMatch::PlaySound(int index, std::uint32_t flags, std::int32_t lifetime) {
  // An index without a name in the table plays nothing. Of the flags only the looping bit reaches
  // the host.
  const char* name = SoundTableName(index);
  if (name == nullptr) return;
  // The host takes a duration of 0 for "no lifetime".
  m_host->PlaySound(CMatchHost::Sound{name, (flags & DSBPLAY_LOOPING) != 0, lifetime < 0 ? 0 : lifetime, 0, 0});
}

void CMatch::PlayKick() {
  // The draw comes from the match's own random numbers, so each kick sound moves the sequence on.
  // Leaving the call out, even with sound turned off, would change what follows from the same
  // seed.
  const SoundRequest kick = KickSound(m_random.Next());
  PlaySound(kick.index, kick.flags, kick.lifetime);
}

void CMatch::PlayChant() {
  const SoundRequest chant = ChantSound(m_random.Next());
  PlaySound(chant.index, chant.flags, chant.lifetime);
}

void CMatch::PlayOoh() { PlaySound(kOohSound.index, kOohSound.flags, kOohSound.lifetime); }

// The goal counts for the side that does not defend the crossed line, whoever touched the ball
// last. A ball over team 0's line gives team 1 the goal and team 0 the kick-off. The last toucher
// is named as scorer, with an empty name when there is none.
void CMatch::OnGoal(int goalLine) {
  if (m_teams[0] == nullptr || m_teams[1] == nullptr) return;
  const int scoring = goalLine == m_teams[0]->m_goalLine ? 1 : 0;
  ++m_goals[scoring];
  const int second = GoalSecond(m_matchClock.m_value, m_realMatchSeconds, m_half);
  const std::string name = m_lastToucher != nullptr ? m_lastToucher->Name() : std::string();
  m_scorers[scoring].push_back(GoalRecord{name, second});
  SetBallOwner(nullptr, false);
  PlaySound(kSoundGoal, DSBPLAY_LOOPING, 4000);
  char text[64];
  // The minute has at least two digits, as in "Name (07)". A long name is cut with the rest of the
  // text at 63 characters.
  std::snprintf(text, sizeof text, "%s (%02d)", name.c_str(), GoalMinute(second));
  m_scorerTexts[scoring].push_back(text);
  m_host->AddScorer(scoring, text);
  LogEvent("goal %s %s", TeamId(scoring), text);
  if (m_networkMode == kNetworkServer) m_host->SendScorer(scoring);
  SetState(MakeState<CStateCenterKick>(this, 1 - scoring), true);
}

void CMatch::OnBallOverGoalLine(int goalLine, const Vector3& crossingPoint) {
  if (m_teams[0] == nullptr || m_teams[1] == nullptr) return;
  const int defending = goalLine == m_teams[0]->m_goalLine ? 0 : 1;
  // A corner only when a defender played the ball out; after an attacker,
  // nobody or the referee it is a goal kick.
  if (m_lastToucher != nullptr && m_lastToucher->m_team == defending) {
    // A crossing at a negative x takes flag side 1, logged as "left"; zero and above take side 0,
    // "right".
    AwardCorner(1 - defending, crossingPoint.x < 0.0 ? 1 : 0);
  } else {
    AwardGoalKick(defending, crossingPoint.x);
  }
}

void CMatch::OnBallOverTouchLine(const Vector3& crossingPoint) {
  // The throw-in goes to the team that did not touch the ball last (team 0
  // when nobody of either team did).
  const int team = m_lastToucher != nullptr && m_lastToucher->m_team == 0 ? 1 : 0;
  // The height of the crossing is dropped, since the throw is taken from the ground.
  AwardThrowIn(team, Vector3(crossingPoint.x, crossingPoint.y, 0.0));
}

// Like the other awards, this ignores a team other than 0 or 1, then counts, logs and changes the
// state last, so that the log shows the reason before the new state.
void CMatch::AwardCorner(int attackingTeam, int flagSide) {
  if (attackingTeam != 0 && attackingTeam != 1) return;
  ++m_corners[attackingTeam];
  LogEvent("corner %s %s", TeamId(attackingTeam), flagSide == 0 ? "right" : "left");
  SetState(MakeState<CStateCorner>(this, attackingTeam, flagSide), true);
}

// The side only appears in the log; the state is given the team alone.
void CMatch::AwardGoalKick(int team, double x) {
  if (team != 0 && team != 1) return;
  ++m_goalKicks[team];
  LogEvent("goal-kick %s %s", TeamId(team), x >= 0.0 ? "right" : "left");
  SetState(MakeState<CStateOut>(this, team), true);
}

void CMatch::AwardThrowIn(int team, const Vector3& crossingPoint) {
  if (team != 0 && team != 1) return;
  ++m_throwIns[team];
  LogEvent("throw-in %s %.1f %.1f", TeamId(team), crossingPoint.x, crossingPoint.y);
  SetState(MakeState<CStateThrowIn>(this, team, crossingPoint), true);
}

// Counts the foul against the offender's team and picks the restart: after a foul by team 0 a free
// kick goes to team 1. The card is only passed on here, and the card counts rise in OnCardShown.
void CMatch::OnFoul(CPlayer& offender, CPlayer& fouled, const Vector3& point, FoulRestart restart, int card) {
  const int team = offender.m_team;
  if (team != 0 && team != 1) return;
  ++m_fouls[team];
  LogEvent("foul %s %s", TeamId(team), offender.Name().c_str());
  const int fouledTeam = fouled.m_team == 0 || fouled.m_team == 1 ? fouled.m_team : 1 - team;
  if (restart == FoulRestart::kPenaltyKick) {
    ++m_penalties[fouledTeam];
    LogEvent("penalty %s", TeamId(fouledTeam));
    SetState(MakeState<CStatePenaltyKick>(this, fouledTeam), true);
  } else {
    ++m_freeKicks[1 - team];
    LogEvent("free-kick %s %.1f %.1f", TeamId(1 - team), point.x, point.y);
    SetState(MakeState<CStateFreeKick>(this, &offender, point, card), true);
  }
}

void CMatch::OnCardShown(const CPlayer& player, bool red) {
  const int team = player.m_team;
  if (team != 0 && team != 1) return;
  // The condition picks the array and the index then picks the team, so exactly one count goes up.
  ++(red ? m_redCards : m_yellowCards)[team];
  LogEvent("%s %s %s", red ? "red" : "yellow", TeamId(team), player.Name().c_str());
}

void CMatch::OnSubstitution(int team, const CPlayer& out, const CPlayer& in) {
  if (team != 0 && team != 1) return;
  ++m_substitutions[team];
  LogEvent("substitution %s %s %s", TeamId(team), out.Name().c_str(), in.Name().c_str());
  ReleaseSelection(team, out);
}

void CMatch::ReleaseSelection(int team, const CPlayer& leaving) {
  // Nothing is to be done unless the leaving player is the one selected; only his address is
  // compared.
  if ((team != 0 && team != 1) || m_selectedPlayer[team] != &leaving) return;
  m_selectedPlayer[team] = nullptr;
  // Only this machine's person gets a new player at once: the other side's
  // selection is the network client's, which sends its own. The team's search
  // answers the goalkeeper when nobody may be selected; then nobody is taken.
  if (team != m_humanTeam || m_teams[team] == nullptr || m_ball == nullptr) return;
  CPlayer* next = m_teams[team]->NearestSelectablePlayer(m_ball->m_position, &leaving);
  SetControlledPlayer(next != nullptr && next != &leaving && next->IsSelectable() ? next : nullptr);
}

// Starts at most one waiting substitution per call and returns true when it did; a request of the
// other team waits for a later call. An invalid request is cancelled, while one the current state
// does not allow yet stays pending.
bool CMatch::CheckPendingSubstitutions() {
  if (m_state == nullptr) return false;
  for (int t = 0; t < 2; ++t) {
    const PendingSubstitution pending = m_pendingSubstitutions[t];
    if (!pending.IsPending() || m_teams[t] == nullptr) continue;
    CTeam& team = *m_teams[t];
    // The record may have come over the network: every index is checked
    // before it is used.
    const bool valid = pending.benchIndex >= 0 && pending.benchIndex < team.ReserveCount() &&
                       pending.fieldIndex >= 1 && pending.fieldIndex < team.PlayerCount() &&
                       team.m_players[std::size_t(pending.fieldIndex)]->m_bookings < 2 &&
                       m_substitutions[t] < kMaxSubstitutions;
    if (!valid) {
      CancelPendingSubstitution(t);
      continue;
    }
    if (!m_state->AllowsSubstitution(team.m_players[std::size_t(pending.fieldIndex)])) continue;
    auto substitution = std::unique_ptr<CStateSubstitution>(
        new (std::nothrow) CStateSubstitution(this, team, pending.benchIndex, pending.fieldIndex));
    if (substitution == nullptr) return false;
    // Ownership moves into SetState below, but the object lives on as the current state, so this
    // plain pointer can still be used to store the interrupted one.
    CStateSubstitution* current = substitution.get();
    // Everybody's place in the interrupted script is kept for its return.
    for (CTeam* side : m_teams) {
      if (side == nullptr) continue;
      for (CPlayer* player : side->m_players) {
        // The player coming on had no part in the interrupted script, so he has no place to keep.
        // All this happens before SetState clears the teams' actions and the referee's queue.
        if (player != current->m_inPlayer) player->SaveCounter();
      }
    }
    if (m_referee != nullptr) m_referee->SaveCounter();
    // With false the interrupted state is not retired: the substitution owns it from here on.
    current->m_interruptedState = SetState(std::move(substitution), false);
    return true;
  }
  return false;
}

// Takes a player out of his team and mends all that referred to him: the ball, a pending
// substitution and the selection. The index is found before the removal, because those behind him
// move up, and the network client is sent that old index.
void CMatch::RemovePlayer(CPlayer& player, bool sentOff) {
  const int t = player.m_team;
  if ((t != 0 && t != 1) || m_teams[t] == nullptr) return;
  CTeam& team = *m_teams[t];
  const auto found = std::find(team.m_players.begin(), team.m_players.end(), &player);
  if (found == team.m_players.end()) return;
  const int index = int(found - team.m_players.begin());
  if (m_ballOwner == &player) SetBallOwner(nullptr, false);
  team.DeletePlayer(index);
  OnPlayerRemoved(t, index);
  ReleaseSelection(t, player);
  if (m_networkMode == kNetworkServer) m_host->SendDeletePlayer(t, index);
  if (sentOff) {
    // A man short, the team plays the formation that fits best.
    if (t == m_humanTeam) m_host->FillFormationChooser();
    team.SelectFormation();
  }
}

// Serves both half-time and full time. The log is written while m_half still names the half that
// ended; after the increment it is 2 at half-time and 3 at the end, so m_half > 2 tells the dialog
// that the match is over, and m_half - 1 is the half sent to the client.
void CMatch::EndHalf() {
  SetState(MakeState<CStateEnd>(this), true);
  for (CTeam* team : m_teams) {
    if (team != nullptr) team->ChangeEnds();
  }
  LogEvent("end-of-half %d", m_half);
  ++m_half;
  if (m_networkMode == kNetworkServer) {
    m_host->SendStatistics();
    m_host->SendHalf(m_half - 1);
  }
  // The dialog shows the figures as they stand at the whistle.
  RebuildStatistics();
  const int answer = m_host->OpenStatisticsDialog(m_half > 2);
  // A pending dialog gives its answer later through OnDialogResult; any other answer is handled at
  // once.
  if (answer != CMatchHost::kDialogPending) OnDialogResult(answer);
}

void CMatch::OnDialogResult(int code) {
  // Only code 1 goes on to the second half, and after the last half no answer starts another.
  if (code != 1 || IsOver()) return;
  // Sets the clock to exactly half time, whatever it had reached at the whistle.
  m_matchClock.m_value = m_realMatchSeconds / 2;
  // A network client's states and statistics are the server's.
  if (m_networkMode == kNetworkClient) return;
  SetState(MakeState<CStateStart>(this, 1 - m_kickOffTeam), true);
  // The thirds start again with the second half, while possession, shots and corners run on
  // through the match.
  for (double& third : m_ballInThirdSeconds) third = 0.0;
}

// ---------------------------------------------------------------------------
// Substitutions and strategy

bool CMatch::RequestSubstitution(int team, int benchIndex, int fieldIndex) {
  // Only records the request; CheckPendingSubstitutions carries it out when the state allows.
  // False means that nothing was stored, sent or counted.
  if ((team != 0 && team != 1) || m_teams[team] == nullptr) return false;
  const CTeam& side = *m_teams[team];
  if (benchIndex < 0 || benchIndex >= side.ReserveCount()) return false;
  // The goalkeeper stays on: the dialog never offers him.
  if (fieldIndex < 1 || fieldIndex >= side.PlayerCount()) return false;
  const bool local = team == m_humanTeam;
  // The human team may have one request under way at a time, within its allowance.
  if (local && (m_substitutionRequested || m_substitutionsLeft <= 0)) return false;
  if (m_networkMode == kNetworkClient && local) {
    // The server keeps the client's request and carries it out.
    m_host->SendSubstitutionRequest(benchIndex, fieldIndex);
  } else {
    if (m_pendingSubstitutions[team].IsPending()) return false;
    m_pendingSubstitutions[team] = PendingSubstitution{benchIndex, fieldIndex};
  }
  if (local) {
    m_substitutionRequested = true;
    // The allowance is charged when the request is made: 3 becomes 2 now, and
    // CancelPendingSubstitution brings it back to 3 if the substitution falls through.
    --m_substitutionsLeft;
  }
  return true;
}

void CMatch::CancelPendingSubstitution(int team) {
  m_pendingSubstitutions[team] = PendingSubstitution{};
  // The flag guards the refund, so cancelling twice gives back only one. The team number is used
  // as an index unchecked and must be 0 or 1.
  if (team == m_humanTeam && m_substitutionRequested) {
    m_substitutionRequested = false;
    ++m_substitutionsLeft;
  }
}

void CMatch::SubstitutionCarriedOut(int team) {
  if (team != 0 && team != 1) return;
  m_pendingSubstitutions[team] = PendingSubstitution{};
  // The allowance is not given back here, since the substitution took place.
  if (team == m_humanTeam) m_substitutionRequested = false;
}

void CMatch::OnPlayerRemoved(int team, int fieldIndex) {
  if (team != 0 && team != 1) return;
  PendingSubstitution& pending = m_pendingSubstitutions[team];
  if (!pending.IsPending()) return;
  if (pending.fieldIndex == fieldIndex) {
    // Without this the request would stay under way for the rest of the
    // match, the dialog closed and the substitution used up.
    CancelPendingSubstitution(team);
  } else if (pending.fieldIndex > fieldIndex) {
    // The players behind the removed one have moved up. A request for player 7 means 6 after
    // player 4 has gone, and is unchanged after player 9 has.
    --pending.fieldIndex;
  }
}

bool CMatch::ChooseFormation(int team, int formation) {
  if ((team != 0 && team != 1) || m_teams[team] == nullptr) return false;
  if (formation < 0 || formation >= kBuiltInFormationCount) return false;
  const Formation& chosen = BuiltInFormations()[std::size_t(formation)];
  // After a sending-off only formations for the smaller number fit, so one for the full side is
  // refused.
  if (chosen.m_playerCount != m_teams[team]->PlayerCount()) return false;
  if (m_networkMode == kNetworkClient && team == m_humanTeam) {
    m_host->SendFormation(formation);
  } else {
    m_teams[team]->SetFormation(chosen);
  }
  return true;
}

bool CMatch::ChooseTactics(int team, int tacticsOwnHalf, int tacticsOpponentHalf, int reaction) {
  if ((team != 0 && team != 1) || m_teams[team] == nullptr) return false;
  auto valid = [](int value) { return value == 0 || value == 1; };
  // All three values are checked before the first is stored, so a refused choice leaves the
  // tactics whole.
  if (!valid(tacticsOwnHalf) || !valid(tacticsOpponentHalf) || !valid(reaction)) return false;
  if (m_networkMode == kNetworkClient && team == m_humanTeam) {
    m_host->SendStrategy(tacticsOwnHalf, tacticsOpponentHalf, reaction);
  } else {
    CTeam& side = *m_teams[team];
    side.m_tacticsOwnHalf = tacticsOwnHalf;
    side.m_tacticsOpponentHalf = tacticsOpponentHalf;
    side.m_reaction = reaction;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Queries

const Stadium& CMatch::GetStadium() const { return m_stadium ? *m_stadium : DefaultStadium(); }

// The state's method takes a player that is not const, hence the cast. Without a state nobody is
// free.
bool CMatch::IsPlayerFree(const CPlayer& player) const {
  return m_state != nullptr && m_state->IsPlayerFree(const_cast<CPlayer*>(&player));
}

CPlayer* CMatch::FindPlayer(int team, int index) const {
  // The referee is found by his team number alone and the index is ignored. He is null after
  // ReleaseObjects.
  if (team == CPlayer::kRefereeTeam) return m_referee;
  const CTeam* side = GetTeam(team);
  if (side == nullptr || index < 0 || index >= side->PlayerCount()) return nullptr;
  return side->m_players[std::size_t(index)];
}

bool CMatch::AllowsControl() const { return m_state != nullptr && m_state->AllowsControl(); }

bool CMatch::IsBallInPlay() const { return m_state != nullptr && m_state->IsBallInPlay(); }

std::string CMatch::TeamText(int which, int team) const {
  if (team < 0 || team > 1 || m_teams[team] == nullptr) return {};
  switch (which) {
    case 0: return m_teams[team]->m_identifier;
    case 1: return m_teams[team]->m_name;
    case 2: return m_teams[team]->m_displayName;
    default: return {};
  }
}

std::int64_t CMatch::GameTimeMs() const {
  // The leading colons are needed: inside the class the plain name finds this method, which hides
  // the free function of the same name.
  return ::GameTimeMs(m_matchClock.m_value, m_realMatchSeconds, m_gameMatchSeconds);
}

CPlayer* CMatch::HumanSelectedPlayer() const {
  return m_humanTeam == 0 || m_humanTeam == 1 ? m_selectedPlayer[m_humanTeam] : nullptr;
}

void CMatch::GetClockFlags(std::uint8_t* flags) const {
  // From flags 0x13 a running clock makes 0x17 and a stopped one 0x10. Without a place to write
  // nothing is done.
  if (flags == nullptr) return;
  // A running clock sets its bit and leaves the rest; a stopped one clears the
  // three low bits.
  if (m_matchClock.IsRunning()) {
    *flags = static_cast<std::uint8_t>(*flags | 0x04u);
  } else {
    *flags = static_cast<std::uint8_t>(*flags & 0xF8u);
  }
}
