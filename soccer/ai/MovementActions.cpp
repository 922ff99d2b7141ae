/*
 * Moves a player by plain animations: standing idle, or running to a target with feints past an
 * opponent. Update sets speed and heading through Steer, SelectAnimation turns them into
 * m_animationId, and UpdateAnimation hands that to the figure with a matching time scale.
 * m_animationId is also the state of the action, since it tells whether he is shaking his legs or
 * turning. A turn changes his heading only in OnJunction, so Update leaves the heading alone until
 * then.
 */
#include "soccer/ai/MovementActions.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Trace.h"
#include "soccer/ai/ActionSupport.h"
#include "soccer/ai/AnimationPath.h"
#include "soccer/ai/Ball.h"
#include "soccer/ai/Player.h"
#include "soccer/animation/MatchAnimations.h"
#include "soccer/geometry/Stadium.h"
#include "soccer/match/Match.h"

namespace {

// Below this speed a moving animation keeps its rate: re-timing it for a
// near stop would freeze the figure mid-stride.
constexpr double kRetimeSpeed = 2.0;

// The player's heading on the ground as a unit vector ((0, 0) for none).
GroundDirection GroundHeading(const CPlayer& player) {
  return MakeGroundDirection(player.m_heading.x, player.m_heading.y);
}

// The angle of (x, y) minus the angle of (hx, hy), in (-π, π].
double AngleBetween(double x, double y, double hx, double hy) {
  // Each atan2 lies in [-π, π], so the difference can be almost a full turn off: 170° minus -170°
  // gives 340°, which wraps to -20°.
  double a = std::atan2(y, x) - std::atan2(hy, hx);
  while (a > kPi) a -= 2.0 * kPi;
  while (a <= -kPi) a += 2.0 * kPi;
  return a;
}

}  // namespace

// Adds the whole displacement of the animation, turned to his heading, to his position and keeps a
// 1 m margin to the lines. x counts from the middle of the pitch and y from the near goal line, so
// a width of 68 allows x from -33 to 33.
bool TurnEndsInsidePitch(const CPlayer& player, std::uint32_t animationId) {
  const GroundDirection h = GroundHeading(player);
  const Vector3 end = player.m_position + OffsetOfAnimation(MatchAnimation(animationId), h.x, h.y);
  const Stadium& stadium = player.GetStadium();
  return end.x >= -stadium.m_width / 2 + 1.0 && end.x <= stadium.m_width / 2 - 1.0 && end.y >= 1.0 &&
         end.y <= stadium.m_length - 1.0;
}

// ---------------------------------------------------------------------------
// CActionMovement

std::int16_t CActionMovement::MovementAnimation() const {
  const double speed = m_player->m_speed;
  // At speed 5.0 the band is 2: a slow run without the ball. With the ball only band 0 differs
  // from the rest, so the same speed gives the walk with it in his hands and the run with it at
  // his feet.
  const int band = speed < 1.0 ? 0 : speed < 4.0 ? 1 : speed < 6.0 ? 2 : 3;
  if (!m_player->HoldsBall()) {
    static constexpr std::int16_t kLoose[4] = {kAnimIdle, kAnimWalk, kAnimSlowRun, kAnimRun};
    return kLoose[band];
  }
  if (m_player->m_ballInHands) return band == 0 ? std::int16_t(kAnimIdleWBInHands) : std::int16_t(kAnimWalkWB);
  return band == 0 ? std::int16_t(kAnimIdleWB) : std::int16_t(kAnimRunWithBall);
}

double CActionMovement::TimeScaleFor(std::int32_t animationId, double speed) {
  double nominal = 0.0;
  switch (animationId) {
    case kAnimSlowRun: nominal = 4.0; break;
    case kAnimWalk: nominal = 3.0; break;
    case kAnimWalkWB: nominal = 2.0; break;
    case kAnimRun: nominal = 8.0; break;
    case kAnimRunWithBall: nominal = 5.0; break;
    default: return 1.0;
  }
  // A slower player gets a larger scale, which stretches the stride: the run at speed 6 gives 8 /
  // 6 = 1.33. The test keeps a standing player from dividing by zero.
  return speed > 0.0 ? nominal / speed : 1.0;
}

void CActionMovement::SelectAnimation() { m_animationId = MovementAnimation(); }

void CActionMovement::UpdateAnimation() {
  const GroundDirection h = GroundHeading(*m_player);
  const double speed = m_player->m_speed;
  switch (m_animationId) {
    case kAnimSlowRun:
    case kAnimRun:
    case kAnimWalk:
    case kAnimWalkWB:
    case kAnimRunWithBall:
      if (speed < kRetimeSpeed) return;
      break;
    case kAnimIdle:
    case kAnimIdleWB:
    case kAnimIdleWBInHands:
      break;
    default:
      platform::Trace("CActionMovement::UpdateAnimation() - unknown animation");
      break;
  }
  m_player->SetAnimation(std::uint32_t(m_animationId), h.x, h.y, TimeScaleFor(m_animationId, speed));
}

// ---------------------------------------------------------------------------
// CActionIdle

CActionIdle::CActionIdle(CPlayer* player, const Vector3& faceDirection)
    : CActionMovement(player),
      m_idleTimer(player->m_match != nullptr ? &player->m_match->Timers() : nullptr, FrameTimer::kRunning,
                  FrameTimer::kCountDown, 5.0),
      m_faceDirection(faceDirection) {
  // Replaces the fixed 5.0 of the initialiser with a random wait; without a match the draw is 0
  // and the wait stays 5 seconds.
  RestartIdleTimer();
}

void CActionIdle::RestartIdleTimer() {
  // Five to ten seconds until he loosens his legs again.
  const int draw = m_player->m_match != nullptr ? m_player->m_match->Random().Next() : 0;
  m_idleTimer.m_state = FrameTimer::kRunning;
  // A draw of 16384 gives 7.5 seconds; the range holds for draws from 0 to 32767.
  m_idleTimer.m_value = 5.0 + draw * 5.0 / 32768.0;
}

// The direction given to the constructor wins if it is longer than 0.1 on the ground, so a zero
// vector leaves the choice open. Then a holder faces the goal he attacks and anyone else the ball.
// Closer than 0.1 to that point the direction means nothing, and he keeps his heading.
Vector3 CActionIdle::FacingWanted() const {
  const Vector3 given(m_faceDirection.x, m_faceDirection.y, 0.0);
  if (given.Length() > 0.1) return given;
  Vector3 towards;
  if (m_player->HoldsBall()) {
    towards = m_player->AttackedGoalCentre() - m_player->m_position;
  } else if (m_player->m_match != nullptr && m_player->m_match->m_ball != nullptr) {
    towards = m_player->m_match->m_ball->m_position - m_player->m_position;
  }
  towards.z = 0.0;
  if (towards.Length() >= 0.1) return towards;
  return m_player->m_heading;
}

void CActionIdle::Update(double dt) {
  TakeLooseBall(*m_player);
  m_player->Steer(dt, 0.0, FacingWanted(), false);
}

void CActionIdle::SelectAnimation() {
  if (m_animationId == kAnimShakeLegs) {
    // Once started, the legs are shaken through one whole loop.
    const CAnimPos& cursor = m_player->m_cursor;
    if (cursor.m_animation == MatchAnimation(kAnimShakeLegs) && cursor.m_loops == 0) return;
    // Must come before the choice below: with the timer still expired, the idle animation would
    // turn straight back into another shake.
    RestartIdleTimer();
  }
  CActionMovement::SelectAnimation();
  // Only the idle animation without the ball gives way to the shake; if the timer runs out while
  // he shows another, the shake waits until he is idle again.
  if (m_animationId == kAnimIdle && m_idleTimer.IsExpired()) m_animationId = kAnimShakeLegs;
}

void CActionIdle::UpdateAnimation() {
  // The base class does not know the shake and would trace it as unknown.
  if (m_animationId != kAnimShakeLegs) {
    CActionMovement::UpdateAnimation();
    return;
  }
  const GroundDirection h = GroundHeading(*m_player);
  m_player->SetAnimation(std::uint32_t(kAnimShakeLegs), h.x, h.y, 1.0);
}

// ---------------------------------------------------------------------------
// CActionRunTo

CActionRunTo::CActionRunTo(CPlayer* player, double targetX, double targetY, double speed, double arrivalRadius,
                           bool stopAtTarget)
    : CActionMovement(player),
      m_target(targetX, targetY, 0.0),
      m_speed(speed),
      m_arrivalRadius(arrivalRadius),
      m_stopAtTarget(stopAtTarget) {
  const bool holds = player->HoldsBall();
  // The limit is taken once, here, so gaining or losing the ball later does not change m_speed.
  m_speed = std::min(m_speed, holds ? player->m_maxDribbleSpeed : player->m_maxSpeed);
  if (holds && player->m_ballInHands) m_speed = 2.0;
  // NaN passes through std::min unchanged; as 0.0 it is raised to kMinRunSpeed in Update.
  if (!std::isfinite(m_speed)) m_speed = 0.0;
}

double CActionRunTo::DistanceToTarget() const {
  return std::hypot(m_target.x - m_player->m_position.x, m_target.y - m_player->m_position.y);
}

bool CActionRunTo::IsTurnAnimation(std::int32_t animationId) {
  return animationId == kAnimTurnLeft || animationId == kAnimTurnRight || animationId == kAnimRunAndFint;
}

bool CActionRunTo::IsTurning() const { return IsTurnAnimation(m_animationId); }

void CActionRunTo::Update(double dt) {
  double s = std::max(m_speed, kMinRunSpeed);
  TakeLooseBall(*m_player);
  if (m_stopAtTarget) {
    const double d = DistanceToTarget();
    const double acceleration = std::max(m_player->m_maxAcceleration, 1e-6);
    // With m_speed 8, acceleration 4 and radius 2 he starts braking at 1 + 64 / 8 = 9 m.
    const double braking = m_arrivalRadius * 0.5 + m_speed * m_speed / (2.0 * acceleration);
    // A fast runner inside his braking distance slows down as he comes in,
    // to the speed from which he could still stop short of the middle of his
    // radius, but never below a walk: he moves only by his animation, so
    // stopping there would leave him short of the target for good.
    if (d < braking && s > 5.0) {
      // With those numbers, 5 m from the target leaves 4 m of room and a speed of √32, about 5.7.
      // std::clamp needs its lower bound no higher than s, so kBrakingSpeed must not exceed 5.0.
      const double room = std::max(0.0, d - m_arrivalRadius * 0.5);
      s = std::clamp(std::sqrt(2.0 * acceleration * room), kBrakingSpeed, s);
    }
    if (d <= m_arrivalRadius) s = 0.0;
  }
  const Vector3 towards(m_target.x - m_player->m_position.x, m_target.y - m_player->m_position.y, 0.0);
  // During a turn he is steered along his present heading, because OnJunction rotates that heading
  // and aiming at the target would disturb it.
  const bool aim = towards.Length() >= 0.1 && !IsTurning();
  m_player->Steer(dt, s, aim ? towards : m_player->m_heading, aim);
  // Without the ball a feint or a dribbling run no longer fits, so he changes at once instead of
  // waiting for the next decision point.
  if (!m_player->HoldsBall() && (IsTurning() || m_animationId == kAnimRunWithBall)) SelectAnimation();
}

std::int16_t CActionRunTo::ChooseFeint() {
  CPlayer& player = *m_player;
  if (!player.HoldsBall() || DistanceToTarget() <= kFeintRange || player.m_match == nullptr) return 0;
  const CPlayer* opponent = player.NearestOpponent();
  // Drawn before the tests below, so a number is used up even when no feint follows; moving it
  // would shift the later draws.
  const double r = player.m_match->Random().Normal();
  if (opponent == nullptr || IsTurning()) return 0;
  const Vector3 towards = opponent->m_position - player.m_position;
  const GroundDirection h = GroundHeading(player);
  const double a = AngleBetween(towards.x, towards.y, h.x, h.y);
  // The better the dribbler, the lower the draw he needs: m_dribble 0.8 asks for r of at least
  // 0.6, and 1.0 for any r from 0 up. The opponent must also be in front of him.
  if (!(towards.Length() < kFeintRange && 1.0 - player.m_dribble <= r / 3.0 && std::fabs(a) < kPi / 2)) return 0;

  if (std::fabs(a) > kPi / 4 && TurnEndsInsidePitch(player, kAnimRunAndFint)) return kAnimRunAndFint;
  // A positive angle means the opponent is to his left, so he turns right, away from him. If that
  // would carry him off the pitch, the left turn is tried instead.
  if (a > 0.0 && TurnEndsInsidePitch(player, kAnimTurnRight)) return kAnimTurnRight;
  if (TurnEndsInsidePitch(player, kAnimTurnLeft)) return kAnimTurnLeft;
  return 0;
}

void CActionRunTo::SelectAnimation() {
  // ChooseFeint still sees the previous m_animationId, so a turn is followed by plain movement,
  // never directly by another turn.
  const std::int16_t feint = ChooseFeint();
  m_animationId = feint != 0 ? feint : MovementAnimation();
}

void CActionRunTo::UpdateAnimation() {
  if (!IsTurning()) {
    CActionMovement::UpdateAnimation();
    return;
  }
  const GroundDirection h = GroundHeading(*m_player);
  m_player->SetAnimation(std::uint32_t(m_animationId), h.x, h.y, kTurnTimeScale);
}

void CActionRunTo::OnJunction() {
  // The turn's heading change comes at its junction, and only once: the
  // figure must really be showing the turn.
  if (m_player->m_cursor.m_animation != MatchAnimation(std::uint32_t(m_animationId))) return;
  Vector3& h = m_player->m_heading;
  if (m_animationId == kAnimTurnLeft) {
    // A quarter turn anticlockwise: (0, 1) becomes (-1, 0). kAnimRunAndFint matches neither branch
    // and leaves the heading as it was.
    h = Vector3(-h.y, h.x, 0.0);
  } else if (m_animationId == kAnimTurnRight) {
    h = Vector3(h.y, -h.x, 0.0);
  }
}

bool CActionRunTo::IsDone() const {
  // Ending in mid-turn would lose the heading change that comes at the junction.
  if (IsTurning()) return false;
  const double d = DistanceToTarget();
  // When he is to stop, being inside the radius is not enough: Update must first have brought him
  // below 2.0.
  if (m_stopAtTarget) return d <= m_arrivalRadius && m_player->m_speed < 2.0;
  return d <= m_arrivalRadius;
}
