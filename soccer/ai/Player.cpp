/*
 * Moves one player through a frame and turns his surroundings into numbers his actions can use.
 * PreUpdate refreshes the rating of his position and the timed network update; Update then settles
 * which action is current and lets it steer, choose its animation and advance the cursor that
 * moves him. State, human orders and own decisions meet in the action slots, guarded by the phase
 * counter and two flags. On a server SetAnimation and the timer both lead to SendUpdate, whose
 * message ApplyUpdate checks and installs on the other side. Many queries also work without a
 * match, using fallbacks.
 */
#include "soccer/ai/Player.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/base/Trace.h"
#include "soccer/ai/Action.h"
#include "soccer/ai/Ball.h"
#include "soccer/ai/Decision.h"
#include "soccer/ai/MovementActions.h"
#include "soccer/animation/MatchAnimations.h"
#include "soccer/geometry/Stadium.h"
#include "soccer/match/Match.h"
#include "soccer/match/Team.h"
#include "soccer/match/TeamParser.h"
#include "soccer/rules/State.h"

namespace {

// Off the pitch nobody should want to shoot from.
constexpr double kOffPitchCost = 1000000.0;
// Opponents within about this distance press the point almost fully.
constexpr double kPressureRange = 12.0;
constexpr double kPi = 3.1415926539;
// The pushes of team-mates and opponents; a ball holder keeps clear of
// opponents twice as hard.
constexpr double kMatePush = 0.3;
constexpr double kOpponentPush = 0.3;
constexpr double kHolderOpponentPush = 0.6;
// A facing change below this in x and y is not worth a network update.
constexpr double kFacingTolerance = 0.2;
// Near the ball updates go out every half second and with high priority;
// from kFarFromBall on once a second.
constexpr double kNearBall = 3.0;
constexpr double kFarFromBall = 10.0;
// The largest time scale a network update may set: a figure playing a
// hundred times slower than authored stands still anyway.
constexpr double kLargestTimeScale = 100.0;

// The unit vector of v; zero stays zero.
Vector3 Unit(const Vector3& v) { return v.Normalized(); }

}  // namespace

// The palette range decides the colours: a non-empty one gives him a table of his own, an empty
// one a plain copy of the team's table. Without a match the update timer belongs to no list.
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
  // The sprite reads its colours through this pointer into his own member, so the table must live
  // as long as he does and the pointer must be set again if its storage ever changes.
  m_colourMap = m_colourTable.data();

  // Record values are scaled in two steps. A stored speed of 60 gives 60 / 20 + 5 = 8, and the 1.3
  // below makes the limit 10.4 m/s; an acceleration of 60 gives 5, then 20.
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

  // The trace shows the speeds and the acceleration before their final factors, so they are lower
  // than the limits kept in the members.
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

CPlayer::~CPlayer() = default;

const Stadium& CPlayer::GetStadium() const { return m_match != nullptr ? m_match->GetStadium() : DefaultStadium(); }

std::string CPlayer::GetTooltip(int kind) const {
  if (kind == 0) return std::to_string(m_number);
  if (kind == 1) return m_name + " (" + std::to_string(m_number) + ")";
  return "Tip!";
}

// Without a match the local team is -1, which matches no team index, so he counts as not local.
bool CPlayer::IsNotLocalSide() const {
  const int local = m_match != nullptr ? m_match->GetHumanTeam() : -1;
  return m_team != local;
}

bool CPlayer::IsSelectable() const {
  if (m_match == nullptr || !m_match->AllowsControl()) return false;
  return m_action == nullptr || m_action->IsControllable();
}

void CPlayer::PreUpdate(std::int32_t) {
  // A frozen player keeps his last rating, but his network timer is still served.
  if (!m_frozen) m_positionCost = PositionCost(m_position);
  if (m_updateTimer.IsExpired()) SendUpdate();
}

// ---------------------------------------------------------------------------
// The action cycle

void CPlayer::Update(std::int32_t ms) {
  if (m_frozen) return;
  const double dt = ms * 0.001;

  // From here on an action must exist, since the rest of the frame uses it unchecked. The state is
  // asked first; standing is the fallback that cannot fail.
  if (m_action == nullptr) {
    TakeStateAction();
    if (m_action == nullptr) SetAction(std::make_unique<CActionIdle>(this, Vector3()));
  }

  // The marks are read once, before the action or its animation can change. The events sent below
  // therefore belong to the frame he was showing when the update began, even if another animation
  // has been chosen since.
  const CFrame* frame = m_cursor.CurrentFrame();
  const std::uint32_t flags = frame != nullptr ? frame->m_flags : 0;
  const bool junction = (flags & kFrameJunction) != 0;
  if (junction || m_action->IsDone() || m_forcedAction != nullptr) {
    if (junction) m_action->OnJunction();
    if (m_forcedAction != nullptr) {
      // Moving the action out empties the slot, so it is forced only once. Neither the state nor
      // the queue is consulted this time; a waiting order stays for a later decision point.
      SetAction(std::move(m_forcedAction));
    } else {
      // With a phase counter other than 0 the state is not asked again until the action is done,
      // even if it could be interrupted. A finished action with an order waiting skips this block
      // in that case and goes straight to the order.
      if ((m_action->IsInterruptible() && m_phaseCounter == 0) ||
          (m_action->IsDone() && m_queuedAction == nullptr)) {
        // The human's order is over: his own decisions come back. A newer
        // order already waiting is kept for NextAction below, or the click
        // that gave it would be lost.
        if (m_inQueuedAction) {
          m_phaseCounter = 0;
          m_mayDecide = false;
          m_inQueuedAction = false;
        }
        // The state goes first; only when it has nothing for him may he think for himself in
        // NextAction.
        if (!TakeStateAction()) m_mayDecide = true;
      }
      if (m_action->IsInterruptible() || m_action->IsDone()) {
        if (std::unique_ptr<CAction> next = NextAction()) SetAction(std::move(next));
      }
    }
    // The choice is repeated at each decision point, also when the action stays the same, because
    // his speed or the ball may have changed.
    m_action->SelectAnimation();
  } else if (m_action->m_animationId == 0) {
    // An action installed from outside the cycle (a state, a test) chooses
    // its animation before it first plays.
    m_action->SelectAnimation();
  }

  // The order counts: the action's hooks and Update set heading and speed, UpdateAnimation carries
  // them to the cursor, and only then does Advance move him by the frame's displacement.
  DispatchFrameEvents(flags);
  m_action->Update(dt);
  m_action->UpdateAnimation();
  m_cursor.Advance(ms, m_position);
}

bool CPlayer::TakeStateAction() {
  CState* state = m_match != nullptr ? m_match->GetState() : nullptr;
  if (state == nullptr) return false;
  CAction* action = state->GetAction(this, m_phaseCounter);
  // The raw pointer passes into his ownership below, so unless it is the current action it must be
  // a heap object that nobody else owns, the forced and queued slots included.
  if (action == nullptr) return false;
  // A state may answer with the action he already has: he keeps it.
  if (action != m_action.get()) SetAction(std::unique_ptr<CAction>(action));
  return true;
}

void CPlayer::DispatchFrameEvents(std::uint32_t frameFlags) {
  const bool contact = (frameFlags & kFrameEvent2) != 0;
  const bool kick = (frameFlags & kFrameEvent3) != 0;
  // A frame with both marks is a strike of its own and calls neither of the two single hooks.
  if (contact && kick) {
    m_action->OnStrike();
  } else if (contact) {
    m_action->OnBallContact();
  } else if (kick) {
    m_action->OnKick();
  }
}

std::unique_ptr<CAction> CPlayer::NextAction() {
  if (m_queuedAction != nullptr) {
    // While this flag is set his own decisions stay blocked, so the human's order is not
    // overruled. Update clears it at a decision point once the order gives way, and ClearQueue
    // clears it at once.
    m_inQueuedAction = true;
    return std::move(m_queuedAction);
  }
  CState* state = m_match != nullptr ? m_match->GetState() : nullptr;
  if (!m_inQueuedAction && state != nullptr && state->AllowsFreeMovement() && m_mayDecide) {
    DecisionRecord record;
    Think(record);
    return CreateNewAction(record);
  }
  return nullptr;
}

void CPlayer::SetAction(std::unique_ptr<CAction> action) {
  // Assigning a second owner of the same object would delete it and leave the member pointing at
  // freed memory, hence the release. The forced and queued slots need the same guard.
  if (action.get() == m_action.get()) {
    (void)action.release();  // the same object: he already owns it
    return;
  }
  // The old action dies here. An action that calls this from one of its own methods must not touch
  // its members afterwards.
  m_action = std::move(action);
}

void CPlayer::SetForcedAction(std::unique_ptr<CAction> action) {
  if (action.get() == m_forcedAction.get()) {
    (void)action.release();
    return;
  }
  m_forcedAction = std::move(action);
}

void CPlayer::SetQueuedAction(std::unique_ptr<CAction> action) {
  if (action.get() == m_queuedAction.get()) {
    (void)action.release();
    return;
  }
  m_queuedAction = std::move(action);
}

void CPlayer::ClearQueue() {
  // The current action, a forced one and the saved counter are left alone.
  m_phaseCounter = 0;
  m_mayDecide = false;
  m_inQueuedAction = false;
  m_queuedAction.reset();
}

// ---------------------------------------------------------------------------
// Motion

void CPlayer::SetAnimation(std::uint32_t animationId, double dx, double dy, double timeScale) {
  SetAnimation(MatchAnimation(animationId), dx, dy, timeScale);
}

void CPlayer::SetAnimation(const CAnimationBase* animation, double dx, double dy, double timeScale) {
  if (animation == nullptr || !std::isfinite(dx) || !std::isfinite(dy) || !std::isfinite(timeScale)) return;
  // Must be worked out before the cursor is overwritten. The facing is compared with the last one
  // set, not the last one sent, so a turn in small steps is passed on by the timer's updates
  // instead.
  const bool same = animation == m_cursor.m_animation && timeScale == m_cursor.m_timeScale &&
                    std::fabs(dx - m_cursor.m_direction[0]) <= kFacingTolerance &&
                    std::fabs(dy - m_cursor.m_direction[1]) <= kFacingTolerance;
  m_cursor.m_timeScale = timeScale;
  m_cursor.m_direction = {dx, dy};
  if (animation != m_cursor.m_animation) {
    m_cursor.m_animation = animation;
    m_cursor.m_frame = 0;
    m_cursor.m_stopped = 0;
    m_cursor.m_loops = 0;
    m_cursor.m_directionIndex = animation->FindDirection(dx, dy);
    // Taken last, when the cursor already holds the new animation, frame and time scale.
    m_cursor.m_timeLeft = m_cursor.FrameDuration();
  } else {
    // The same animation plays on from its current frame; only the direction it is drawn and moved
    // in changes.
    m_cursor.m_directionIndex = animation->FindDirection(dx, dy);
  }
  if (!same) SendUpdate();
}

void CPlayer::Steer(double dt, double targetSpeed, const Vector3& desired, bool avoid) {
  const bool holds = HoldsBall();
  // The ball stays in his hands only while he holds it in his own penalty
  // area (a goalkeeper), or while the ball is dead (a throw-in).
  const bool ballDead = m_match == nullptr || !m_match->IsBallInPlay();
  // The flag is only ever cleared here, and before the early return below, so that it also drops
  // when no direction is wanted.
  if (IsReferee() || !((holds && InOwnPenaltyArea(m_position)) || ballDead)) m_ballInHands = false;

  Vector3 d(desired.x, desired.y, 0.0);
  if (!IsFinite(d)) d = Vector3();
  // Below this speed he goes straight for his aim. If the pushes cancel the wanted direction
  // almost completely, that direction is kept, as there would be nothing sensible to normalise.
  if (avoid && m_speed > 2.0) {
    const Vector3 away = d - AvoidanceVector();
    const Vector3 flat(away.x, away.y, 0.0);
    if (IsFinite(flat) && flat.Length() > 0.01) d = Unit(flat);
  }
  const double length = d.Length();
  if (!(length > 0.0) || !std::isfinite(targetSpeed)) {
    // No direction wanted: he keeps his heading and takes up the speed.
    m_speed = std::isfinite(targetSpeed) ? std::max(0.0, targetSpeed) : 0.0;
    return;
  }
  const Vector3 heading = Unit(Vector3(m_heading.x, m_heading.y, 0.0));
  const double cosine = Dot(heading, d) / length;
  // The speed follows the heading he has before this turn. Asked for 6 m/s at 60 degrees off, he
  // gets 0.5 * 6 = 3; at 90 degrees or more he gets 0 and turns on the spot at the full rate.
  m_speed = std::max(0.0, cosine) * targetSpeed;

  // The difference of two angles can pass half a circle, so it is wrapped to take the short way
  // round: 170 less -170 degrees is 340, which becomes -20.
  double a = std::atan2(d.y, d.x) - std::atan2(heading.y, heading.x);
  while (a > kPi) a -= 2.0 * kPi;
  while (a <= -kPi) a += 2.0 * kPi;
  // The faster he runs, the less he turns; a dribbler allowed above his
  // running speed turns as one at his own top speed, never backwards.
  const double cap = std::max(m_maxSpeed, holds ? m_maxDribbleSpeed : 0.0);
  // With a top speed of 10, running at 5 for 0.02 s allows 4π * 0.5 * 0.02, about 0.126 radians or
  // 7 degrees. At top speed the limit is 0 and he runs straight on.
  const double limit = cap > 0.0 ? std::max(0.0, kTurnRate * (1.0 - m_speed / cap) * dt) : 0.0;
  Vector3 turned;
  if (std::fabs(a) >= limit) {
    const double step = a > 0.0 ? limit : -limit;
    const double c = std::cos(step), s = std::sin(step);
    turned = Vector3(heading.x * c - heading.y * s, heading.x * s + heading.y * c, 0.0);
  } else {
    // The aim is within reach, so he takes it exactly instead of turning past it. Dividing by the
    // length matters because the wanted direction need not be a unit vector.
    turned = d * (1.0 / length);
  }
  turned = Unit(turned);
  if (turned.Length() > 0.0) m_heading = turned;
}

Vector3 CPlayer::AvoidanceVector() const {
  Vector3 sum;
  int count = 0;
  if (m_match == nullptr) return sum;
  const bool holds = HoldsBall();
  auto push = [&](const CPlayer& q, double weight) {
    Vector3 r;
    if (!AvoidancePush(q, weight, r)) return;
    // The pool keeps pushes of about the same strength; a clearly stronger
    // one starts it anew. The first push starts it.
    if (count == 0) {
      sum = r;
      count = 1;
      return;
    }
    // The order of players matters, since each push is measured against the pool so far. A push is
    // at most twice its weight, so only a ball holder, with up to 1.2 from an opponent, can reach
    // a difference of 1.0: a pool averaging 0.1 gives way to a push of 1.15.
    const double mean = sum.Length() / count;
    const double difference = r.Length() - mean;
    if (std::fabs(difference) < 1.0) {
      sum += r;
      ++count;
    } else if (difference > 0.0) {
      sum = r;
      count = 1;
    }
  };
  const CTeam* own = OwnTeam();
  const CTeam* other = OtherTeam();
  if (own != nullptr)
    for (const CPlayer* q : own->m_players) push(*q, kMatePush);
  if (other != nullptr)
    for (const CPlayer* q : other->m_players) push(*q, holds ? kHolderOpponentPush : kOpponentPush);
  return sum;
}

bool CPlayer::AvoidancePush(const CPlayer& q, double weight, Vector3& push) const {
  if (&q == this) return false;
  const Vector3 towards = q.m_position - m_position;
  if (towards.Length() <= 0.01) return false;
  // A cosine of -0.5 leaves out players more than 120 degrees off his heading.
  if (Dot(Unit(towards), Unit(m_heading)) <= -0.5) return false;  // behind him
  const Vector3 d = m_position - q.m_position;
  const Vector3 dv = q.Velocity() - Velocity();
  // The gap between them one second from now if both keep their velocities.
  const Vector3 ahead = d - dv;
  // The exponent is 0 at most, and nears it when the two are about to meet. Closing at 4 m/s from
  // 5 m leaves a gap of 1 m: 0.3 * (4 - 5 - 1) = -0.6, a push of about 0.33. The leading minus
  // points it towards q, and Steer subtracts it, so both signs must change together.
  const Vector3 r =
      -weight * std::exp(weight * (dv.Length() - d.Length() - ahead.Length())) * (Unit(ahead) + Unit(d));
  if (!IsFinite(r)) return false;
  push = r;
  return true;
}

// ---------------------------------------------------------------------------
// Ratings

double CPlayer::PositionCost(const Vector3& p) const {
  const Stadium& stadium = GetStadium();
  const double w = stadium.m_width, l = stadium.m_length;
  // Written as a negated test so that a position that is not a number also counts as off the
  // pitch.
  if (!(p.x >= -w / 2 && p.x < w / 2 && p.y >= 0.0 && p.y < l)) return kOffPitchCost;

  double pressure = 0.0;
  if (const CTeam* other = OtherTeam()) {
    // Each opponent adds nearly 1 when close, 0.5 at 12 m and about 0.002 at 18 m.
    for (const CPlayer* q : other->m_players)
      pressure += 1.0 / (1.0 + std::exp(Distance(q->m_position, p) - kPressureRange));
  }
  // The factor runs from 0.9 unmarked towards 1.9 in a crowd. With one opponent close it is about
  // 1.53, so 20 m from goal costs 18 when free and about 30.6 when marked.
  double factor = 1.9 - std::exp(-pressure);
  if (HoldsBall()) factor -= 0.2;
  return factor * Distance(p, AttackedGoalCentre());
}

double CPlayer::Closeness(const Vector3& point) const {
  const double v = std::exp(-0.2 * Distance(m_position, point));
  // Doubling below 0.5 joins the flat part without a jump, near 3.5 m. At 10 m the result is about
  // 0.27.
  return v < 0.5 ? 2.0 * v : 1.0;
}

// ---------------------------------------------------------------------------
// What the actions ask

bool CPlayer::HoldsBall() const { return m_match != nullptr && m_match->GetBallOwner() == this; }

CTeam* CPlayer::OwnTeam() const { return m_match != nullptr ? m_match->GetTeam(m_team) : nullptr; }

CTeam* CPlayer::OtherTeam() const {
  // The referee has no opponents, so callers must expect null.
  return m_match != nullptr && (m_team == 0 || m_team == 1) ? m_match->GetTeam(1 - m_team) : nullptr;
}

bool CPlayer::DefendsNearGoal() const {
  if (const CTeam* own = OwnTeam()) return own->DefendsNearGoal();
  // Without a team: team 0 starts at the near goal.
  return m_team != 1;
}

Vector3 CPlayer::AttackedGoalCentre() const {
  const Stadium& stadium = GetStadium();
  return DefendsNearGoal() ? Vector3(0.0, stadium.m_length, stadium.m_farGoalBox.m_height / 2)
                           : Vector3(0.0, 0.0, stadium.m_nearGoalBox.m_height / 2);
}

Vector3 CPlayer::OwnGoalCentre() const {
  const Stadium& stadium = GetStadium();
  return DefendsNearGoal() ? Vector3(0.0, 0.0, stadium.m_nearGoalBox.m_height / 2)
                           : Vector3(0.0, stadium.m_length, stadium.m_farGoalBox.m_height / 2);
}

bool CPlayer::InOwnPenaltyArea(const Vector3& p) const { return GetStadium().InPenaltyArea(DefendsNearGoal(), p); }

CPlayer* CPlayer::NearestOpponent() const {
  const CTeam* other = OtherTeam();
  if (other == nullptr) return nullptr;
  CPlayer* nearest = nullptr;
  double best = 0.0;
  for (CPlayer* q : other->m_players) {
    const double d = Distance(q->m_position, m_position);
    if (nearest == nullptr || d < best) {
      nearest = q;
      best = d;
    }
  }
  return nearest;
}

// ---------------------------------------------------------------------------
// Network

PlayerUpdate CPlayer::MakeUpdate() const {
  PlayerUpdate update;
  update.position = {float(m_position.x), float(m_position.y), float(m_position.z)};
  update.direction = {float(m_cursor.m_direction[0]), float(m_cursor.m_direction[1])};
  update.timeScale = float(m_cursor.m_timeScale);
  // The message has one byte for the frame, so larger numbers are held at 255 instead of wrapping
  // round.
  update.frame = std::uint8_t(std::clamp(m_cursor.m_frame, 0, 255));
  const auto* animation = dynamic_cast<const CAnimationID*>(m_cursor.m_animation);
  update.animationId = animation != nullptr ? std::uint8_t(animation->m_id) : 0;
  update.team = std::uint8_t(m_team);
  // The referee's index carries no meaning; ApplyUpdate leaves it unchecked for him.
  update.playerIndex = IsReferee() ? 0 : std::uint8_t(m_indexInTeam);
  update.bookings = std::uint8_t(std::clamp(m_bookings, 0, 255));
  return update;
}

void CPlayer::SendUpdate() {
  if (m_match == nullptr || m_match->GetNetworkMode() != kNetworkServer || !m_match->Host().IsSessionRunning())
    return;
  // Without a ball the distance counts as 0, which gives the high priority and the short interval.
  const double d = m_match->m_ball != nullptr ? Distance(m_position, m_match->m_ball->m_position) : 0.0;
  const bool near = d < kNearBall;
  m_match->Host().SendPlayerUpdate(MakeUpdate(), near);
  double next = 1.0;
  if (near) {
    next = 0.5;
  } else if (d < kFarFromBall) {
    // Rises evenly between the two distances: at 6.5 m it is 0.5 + 3.5 / 7 * 0.5 = 0.75 s.
    next = 0.5 + (d - kNearBall) / (kFarFromBall - kNearBall) * 0.5;
  }
  // An update caused by a change of animation also restarts the wait, so the timer only fills
  // quiet stretches.
  m_updateTimer.Restart(next);
}

bool CPlayer::ApplyUpdate(const PlayerUpdate& update) {
  // An equal sequence number is still accepted. All the checks come before the first assignment,
  // so a refused message leaves him untouched.
  if (update.sequence < m_lastUpdateSequence) return false;
  if (update.team != m_team) return false;
  if (!IsReferee() && update.playerIndex != m_indexInTeam) return false;
  const Vector3 position(static_cast<double>(update.position[0]), static_cast<double>(update.position[1]),
                         static_cast<double>(update.position[2]));
  if (!IsPlausibleUpdateValue(position)) return false;
  const double dx = static_cast<double>(update.direction[0]), dy = static_cast<double>(update.direction[1]);
  if (!std::isfinite(dx) || !std::isfinite(dy)) return false;
  const double scale = static_cast<double>(update.timeScale);
  if (!std::isfinite(scale) || scale <= 0.0 || scale > kLargestTimeScale) return false;
  const CAnimationBase* animation = MatchAnimation(update.animationId);
  if (animation == nullptr || !animation->IsValid() || update.frame >= animation->GetFrameCount()) return false;
  if (update.bookings > 2) return false;

  m_lastUpdateSequence = update.sequence;
  PlaceAt(position);
  const GroundDirection facing = MakeGroundDirection(dx, dy);
  // The whole cursor is rebuilt, so he takes the server's frame even when the same animation is
  // already playing.
  m_cursor = CAnimPos(animation, facing.x, facing.y, update.frame, scale);
  SetBookings(update.bookings);
  return true;
}
