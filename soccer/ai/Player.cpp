#include "soccer/ai/Player.h"

#include <cmath>
#include <string>

#include "platform/base/Trace.h"
#include "soccer/ai/Action.h"
#include "soccer/animation/MatchAnimations.h"
#include "soccer/match/Match.h"
#include "soccer/geometry/Stadium.h"
#include "soccer/match/Team.h"
#include "soccer/match/TeamParser.h"

namespace {

// Off the pitch nobody should want to shoot from.
constexpr double kOffPitchCost = 1000000.0;
// Opponents within about this distance press the point almost fully.
constexpr double kPressureRange = 12.0;

}  // namespace

CPlayer::CPlayer(CMatch* match, std::int32_t team, std::int32_t indexInTeam, const SdbPlayerRecord& record,
                 const ColourTable& teamTable, const PaletteRange& range)
    : CSoccerSprite(Vector3(), kSpritePickable, nullptr, MatchAnimation(kAnimIdle),
                    kDefaultHeading.x, kDefaultHeading.y, 1.0),
      m_match(match),
      m_indexInTeam(indexInTeam),
      m_team(team),
      m_colourTable(range.entries != nullptr && range.first < range.end
                        ? BuildPlayerTable(teamTable, range, record.m_skin, record.m_hair)
                        : teamTable),
      m_name(record.Name()),
      m_number(record.m_number),
      m_updateTimer(match != nullptr ? &match->Timers() : nullptr, FrameTimer::kRunning, FrameTimer::kCountDown, 1.0) {
  m_flags |= kSpriteHidden;
  m_colourMap = m_colourTable.data();

  const double speed = record.m_speed / 20.0 + 5.0;
  const double acceleration = record.m_acceleration / 20.0 + 2.0;
  const double dribbleSpeed = record.m_dribbleSpeed / 20.0 + 5.0;
  m_maxSpeed = speed * 1.3;
  m_maxAcceleration = acceleration * 4.0;
  m_maxDribbleSpeed = dribbleSpeed * 1.3;
  m_shootAccuracy = record.m_shootingAccuracy / 100.0;
  m_groundPassAccuracy = record.m_groundPassAccuracy / 100.0;
  m_airPassAccuracy = record.m_airPassAccuracy / 100.0;
  m_dribble = record.m_dribbling / 100.0;
  m_defence = record.m_defence / 100.0;

  platform::Trace("Name: %s, Number: %d\n", m_name.c_str(), int(m_number));
  platform::Trace("MaxSpeed: %6.2f\n", speed);
  platform::Trace("MaxAcceleration: %6.2f\n", acceleration);
  platform::Trace("MaxDribbleSpeed: %6.2f\n", dribbleSpeed);
  platform::Trace("ShootAccuracy: %6.2f\n", m_shootAccuracy);
  platform::Trace("GroundPassAccuracy: %6.2f\n", m_groundPassAccuracy);
  platform::Trace("AirPassAccuracy: %6.2f\n", m_airPassAccuracy);
  platform::Trace("Dribble: %6.2f\n", m_dribble);
  platform::Trace("Defence: %6.2f\n", m_defence);
}

CPlayer::~CPlayer() {
  delete m_action;
  delete m_forcedAction;
  delete m_queuedAction;
}

void CPlayer::Update(std::int32_t ms) {
  if (m_frozen) return;
  CSoccerSprite::Update(ms);
}

std::string CPlayer::GetTooltip(int kind) const {
  if (kind == 0) return std::to_string(m_number);
  if (kind == 1) return m_name + " (" + std::to_string(m_number) + ")";
  return "Tip!";
}

bool CPlayer::IsNotLocalSide() const {
  const int local = m_match != nullptr ? m_match->GetHumanTeam() : -1;
  return m_team != local;
}

bool CPlayer::IsSelectable() const {
  if (m_match == nullptr || !m_match->AllowsControl()) return false;
  return m_action == nullptr || m_action->IsControllable();
}

void CPlayer::PreUpdate(std::int32_t) {
  if (!m_frozen) m_positionCost = PositionCost(m_position);
}

void CPlayer::SetAction(CAction* action) {
  if (action == m_action) return;
  delete m_action;
  m_action = action;
}

void CPlayer::SetForcedAction(CAction* action) {
  if (action == m_forcedAction) return;
  delete m_forcedAction;
  m_forcedAction = action;
}

void CPlayer::SetQueuedAction(CAction* action) {
  if (action == m_queuedAction) return;
  delete m_queuedAction;
  m_queuedAction = action;
}

void CPlayer::ClearQueue() {
  m_phaseCounter = 0;
  m_mayDecide = false;
  m_inQueuedAction = false;
  delete m_queuedAction;
  m_queuedAction = nullptr;
}

double CPlayer::PositionCost(const Vector3& p) const {
  const Stadium& stadium = m_match != nullptr ? m_match->GetStadium() : DefaultStadium();
  const double w = stadium.m_width, l = stadium.m_length;
  if (!(p.x >= -w / 2 && p.x < w / 2 && p.y >= 0.0 && p.y < l)) return kOffPitchCost;

  const CMatch* match = m_match;
  double pressure = 0.0;
  bool holdsBall = false;
  // The goal he attacks is the one his team does not defend.
  bool attacksFarGoal = m_team != 1;
  if (match != nullptr) {
    holdsBall = match->GetBallOwner() == this;
    if (m_team == 0 || m_team == 1) {
      if (const CTeam* own = match->GetTeam(m_team)) attacksFarGoal = own->DefendsNearGoal();
      if (const CTeam* other = match->GetTeam(1 - m_team)) {
        for (const CPlayer* q : other->m_players)
          pressure += 1.0 / (1.0 + std::exp(Distance(q->m_position, p) - kPressureRange));
      }
    }
  }
  double factor = 1.9 - std::exp(-pressure);
  if (holdsBall) factor -= 0.2;
  const Vector3 goal = attacksFarGoal ? Vector3(0.0, l, stadium.m_farGoalBox.m_height / 2)
                                      : Vector3(0.0, 0.0, stadium.m_nearGoalBox.m_height / 2);
  return factor * Distance(p, goal);
}
