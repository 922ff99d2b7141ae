#include "soccer/ai/GoalKeeperActions.h"

#include <cmath>

#include "platform/base/Trace.h"
#include "soccer/ai/ActionSupport.h"
#include "soccer/ai/Ball.h"
#include "soccer/ai/Decision.h"
#include "soccer/ai/GoalKeeperRatings.h"
#include "soccer/ai/Player.h"
#include "soccer/animation/MatchAnimations.h"
#include "soccer/match/Match.h"
#include "soccer/rules/State.h"
#include "soccer/sound/SoundTable.h"

namespace {

// Standing guard: he is where he should be within this distance of the guard
// point, or when the ball is this near in time; he stands as soon as the
// point is level with him or the ball this near.
constexpr double kGuardReach = 3.0;
constexpr double kBallSoon = 0.5;
constexpr double kLevel = 1.0;
constexpr double kBallNear = 30.0;
// A guard point at the ball's height can stay out of his reach while he
// stands under it: this near on the grass he runs no more.
constexpr double kOnTheSpot = 0.5;
// The catches take a ball this near the hands; a dive one nearer than this.
constexpr double kCatchReach = 2.5;
constexpr double kDiveReach = 2.5;
// One save in ten is parried, one catch in five stays at his feet.
constexpr double kParry = 0.1;
constexpr double kAtFeet = 0.2;
// A parried or punched ball rises a little off his facing.
constexpr double kClearRise = 0.5;

bool IsMovementAnimation(std::int32_t id) {
  switch (id) {
    case kAnimIdle:
    case kAnimWalk:
    case kAnimSlowRun:
    case kAnimRun:
    case kAnimIdleWB:
    case kAnimIdleWBInHands:
    case kAnimWalkWB:
    case kAnimRunWithBall:
      return true;
    default:
      return false;
  }
}

bool InOpenPlay(const CPlayer& player) {
  CState* state = player.m_match != nullptr ? player.m_match->GetState() : nullptr;
  return state != nullptr && state->IsOpenPlay();
}

// The way out of his goal, straight up the pitch.
Vector3 OutOfGoal(const CPlayer& keeper) {
  return keeper.DefendsNearGoal() ? Vector3(0.0, 1.0, 0.0) : Vector3(0.0, -1.0, 0.0);
}

// The ball is the keeper's now: in his hands, or at his feet one time in
// five. False when another claim this frame was nearer.
bool Catch(CPlayer& keeper) {
  CMatch& match = *keeper.m_match;
  match.SetBallOwner(&keeper, true);
  if (!keeper.HoldsBall()) return false;
  keeper.m_ballInHands = !match.Random().Chance(kAtFeet);
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// CActionGKMove

CActionGKMove::CActionGKMove(CPlayer* player, std::int32_t mode) : CActionMovement(player), m_mode(mode) {}

std::int16_t CActionGKMove::StandingAnimation(std::int32_t mode) {
  switch (mode) {
    case kStand: return kAnimGKIdle;
    case kStepLeft: return kAnimLeftMove;
    case kStepRight: return kAnimRightMove;
    default: return 0;
  }
}

void CActionGKMove::Update(double dt) {
  CPlayer& keeper = *m_player;
  CMatch* match = keeper.m_match;
  if (match == nullptr || match->m_ball == nullptr) return;
  TakeLooseBall(keeper);
  const CBall& ball = *match->m_ball;
  const Vector3 guard = GuardPoint(keeper);
  const double toBall = Distance(keeper.m_position, ball.m_position);
  const bool placed = Distance(keeper.m_position, guard) <= kGuardReach || toBall / (ball.m_speed + 0.1) <= kBallSoon;
  const bool settle = std::fabs(guard.y - keeper.m_position.y) <= kLevel || toBall <= kBallNear;
  if ((settle && placed) || GroundDistance(keeper.m_position, guard) < kOnTheSpot) {
    // Facing out, stepping sideways along the line towards the point.
    const Vector3 out = OutOfGoal(keeper);
    keeper.Steer(dt, 0.0, out, false);
    const double side = Dot(Ground(guard - keeper.m_position), Vector3(-out.y, out.x, 0.0));
    m_mode = side > kSideTolerance ? kStepLeft : side < -kSideTolerance ? kStepRight : kStand;
    return;
  }
  m_mode = kRun;
  keeper.Steer(dt, keeper.m_maxSpeed, guard - keeper.m_position, false);
}

void CActionGKMove::SelectAnimation() {
  if (m_mode == kRun || (m_player->HoldsBall() && StandingAnimation(m_mode) != 0)) {
    CActionMovement::SelectAnimation();
    return;
  }
  const std::int16_t id = StandingAnimation(m_mode);
  if (id == 0) {
    platform::Trace("CActionGKMove::SelectAnimation() - unknown mode!");
    return;
  }
  m_animationId = id;
}

void CActionGKMove::UpdateAnimation() {
  // The mode changes in Update, after the decision point chose an animation:
  // the animation follows it at once.
  const std::int16_t standing = StandingAnimation(m_mode);
  if (m_mode == kRun || (m_player->HoldsBall() && standing != 0)) {
    if (!IsMovementAnimation(m_animationId)) m_animationId = MovementAnimation();
    CActionMovement::UpdateAnimation();
    return;
  }
  if (standing == 0) return;  // an unknown mode keeps the animation it has
  m_animationId = standing;
  const Vector3 h = GroundUnit(m_player->m_heading);
  m_player->SetAnimation(std::uint32_t(m_animationId), h.x, h.y, 1.0);
}

double CActionGKMove::Evaluate() const { return RateKeeperMove(*m_player); }

// ---------------------------------------------------------------------------
// The catches

CActionGKGetNear::CActionGKGetNear(CPlayer* player, const CatchShape& shape) : CActionGKGet(player), m_shape(shape) {
  m_animationId = shape.animation;
  m_reachPoint = player->m_position + Vector3(0.0, 0.0, shape.height);
  player->m_speed = 0.0;
}

void CActionGKGetNear::Update(double) { m_player->m_speed = 0.0; }

void CActionGKGetNear::SelectAnimation() { m_animationId = m_shape.animation; }

void CActionGKGetNear::UpdateAnimation() {
  const Vector3 h = GroundUnit(m_player->m_heading);
  m_player->SetAnimation(std::uint32_t(m_animationId), h.x, h.y, 1.0);
}

void CActionGKGetNear::OnJunction() {
  if (Shows(*m_player, m_animationId)) m_phase = kDone;
}

void CActionGKGetNear::OnBallContact() {
  CPlayer& keeper = *m_player;
  if (m_phase != 0 || !Shows(keeper, m_animationId) || keeper.HoldsBall()) return;
  const CBall& ball = *keeper.m_match->m_ball;
  m_reachPoint = keeper.m_position + Vector3(0.0, 0.0, m_shape.height);
  const bool reached = Distance(ball.NearestPointOnLastStep(m_reachPoint), m_reachPoint) <= kCatchReach;
  if (!reached || !InOpenPlay(keeper)) {
    m_phase = kDone;
    return;
  }
  keeper.m_match->PlaySound(kSoundMiss, 0, kNoLifetime);
  m_phase = Catch(keeper) ? 1 : kDone;
}

double CActionGKGetNear::Evaluate() const { return IsDone() ? -1.0 : RateCatch(*m_player, m_shape); }

CActionGKCatchUp::CActionGKCatchUp(CPlayer* player) : CActionGKGetNear(player, CatchUpShape()) {}

CActionGKCatchInBody::CActionGKCatchInBody(CPlayer* player) : CActionGKGetNear(player, CatchInBodyShape()) {}

// ---------------------------------------------------------------------------
// The dives

CActionGKJump::CActionGKJump(CPlayer* player, const DiveShape& shape)
    : CActionGKGet(player),
      m_dive(shape.dive),
      m_fall(shape.fall),
      m_fallWithBall(shape.fallWithBall),
      m_reachOffset(DiveReachOffset(*player, shape)),
      m_shape(shape) {
  Vector3 facing = GroundUnit(player->m_heading);
  if (facing.Length() == 0.0) facing = OutOfGoal(*player);
  m_facing[0] = facing.x;
  m_facing[1] = facing.y;
  m_animationId = m_dive;
  // The offset holds the dive's own displacement: it counts from where the
  // dive begins, as the rating that chose the dive counted it.
  m_reachPoint = player->m_position + m_reachOffset;
  player->m_speed = 0.0;
}

void CActionGKJump::Update(double) { m_player->m_speed = 0.0; }

void CActionGKJump::SelectAnimation() {
  const bool holds = m_player->HoldsBall();
  switch (m_phase) {
    case 0: m_animationId = m_dive; break;
    case 1: m_animationId = holds ? m_fallWithBall : m_fall; break;
    case 2: m_animationId = holds ? std::int16_t(kAnimStandWB) : std::int16_t(kAnimStandUp); break;
    case 3: break;
    default:
      platform::Trace("CActionGKJump::SelectAnimation() - unknown phase!\n");
      m_animationId = kAnimShakeLegs;
      break;
  }
}

void CActionGKJump::UpdateAnimation() {
  m_player->SetAnimation(std::uint32_t(m_animationId), m_facing[0], m_facing[1], 1.0);
}

void CActionGKJump::OnJunction() {
  CPlayer& keeper = *m_player;
  switch (m_phase) {
    case 0:
      if (!Shows(keeper, m_dive)) return;
      if (!m_shape.punch) SaveAtEndOfDive();
      m_phase = 1;
      break;
    case 1:
      if (!Shows(keeper, m_fall) && !Shows(keeper, m_fallWithBall)) return;
      m_phase = 2;
      break;
    case 2:
      if (!Shows(keeper, kAnimStandUp) && !Shows(keeper, kAnimStandWB)) return;
      m_phase = 3;
      break;
    default:
      UnknownPhase();
      break;
  }
}

void CActionGKJump::OnStrike() {
  CPlayer& keeper = *m_player;
  if (!m_shape.punch || m_phase != 0 || !Shows(keeper, m_dive) || keeper.HoldsBall()) return;
  if (InOpenPlay(keeper) && BallWithin(kDiveReach)) ClearBall();
}

bool CActionGKJump::BallWithin(double reach) const {
  const CBall& ball = *m_player->m_match->m_ball;
  return Distance(ball.NearestPointOnLastStep(m_reachPoint), m_reachPoint) < reach;
}

void CActionGKJump::ClearBall() {
  m_player->m_match->m_ball->Deflect(*m_player, Vector3(m_facing[0], m_facing[1], kClearRise), kParryAngle);
}

void CActionGKJump::SaveAtEndOfDive() {
  CPlayer& keeper = *m_player;
  if (keeper.HoldsBall() || !InOpenPlay(keeper) || !BallWithin(kDiveReach)) return;
  if (keeper.m_match->Random().Chance(kParry)) {
    ClearBall();
    return;
  }
  Catch(keeper);
}

void CActionGKJump::UnknownPhase() { platform::Trace("CActionGKJump::OnJunction() - unknown phase!\n"); }

double CActionGKJump::Evaluate() const { return IsDone() ? -1.0 : RateDive(*m_player, m_shape); }

CActionGKJumpLeft::CActionGKJumpLeft(CPlayer* player)
    : CActionGKJump(player, *DiveShapeOf(DecisionRecord::kDiveLeft)) {}

CActionGKJumpRight::CActionGKJumpRight(CPlayer* player)
    : CActionGKJump(player, *DiveShapeOf(DecisionRecord::kDiveRight)) {}

CActionGKJumpLeftLo::CActionGKJumpLeftLo(CPlayer* player)
    : CActionGKJump(player, *DiveShapeOf(DecisionRecord::kDiveLeftLow)) {}

CActionGKJumpRightLo::CActionGKJumpRightLo(CPlayer* player)
    : CActionGKJump(player, *DiveShapeOf(DecisionRecord::kDiveRightLow)) {}

CActionGKJumpLeftBeatOff::CActionGKJumpLeftBeatOff(CPlayer* player)
    : CActionGKJump(player, *DiveShapeOf(DecisionRecord::kPunchLeft)) {}

void CActionGKJumpLeftBeatOff::UnknownPhase() {
  platform::Trace("CActionGKJumpLeftBeatOff::OnJunction() - unknown phase!\n");
}

CActionGKJumpRightBeatOff::CActionGKJumpRightBeatOff(CPlayer* player)
    : CActionGKJump(player, *DiveShapeOf(DecisionRecord::kPunchRight)) {}

void CActionGKJumpRightBeatOff::UnknownPhase() {
  platform::Trace("CActionGKJumpRightBeatOff::OnJunction() - unknown phase!\n");
}
