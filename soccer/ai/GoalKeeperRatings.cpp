#include "soccer/ai/GoalKeeperRatings.h"

#include <cmath>

#include "soccer/ai/ActionSupport.h"
#include "soccer/ai/AnimationPath.h"
#include "soccer/ai/Ball.h"
#include "soccer/ai/Decision.h"
#include "soccer/ai/Player.h"
#include "soccer/animation/MatchAnimations.h"
#include "soccer/geometry/Stadium.h"
#include "soccer/match/Match.h"
#include "soccer/rules/State.h"

namespace {

constexpr double kImpossible = -1.0;
// A catch takes a ball passing this near his hands; a dive one this near its
// reach point, this much rated.
constexpr double kCatchReach = 2.0;
constexpr double kDiveReach = 2.5;
constexpr double kDiveRating = 0.9;
// The dive is chosen only for a ball due at its reach point within this long
// of the hands. Its save is decided when the dive is over, from the ball's
// last step: a ball due there much sooner has gone past (or into the goal)
// by then, so a dive chosen for it could never save.
constexpr double kDiveEarliest = 0.02;
constexpr double kDiveLatest = 0.02;
// He guards from the line this far in front of his goal line, across the
// goal box widened by this much on either side.
constexpr double kGuardLine = 1.0;
constexpr double kGuardWidening = 1.0;
// A ball beyond this x whose bisector misses the goal mouth draws him to the
// near post.
constexpr double kWing = 20.0;
constexpr double kBisectorReach = 300.0;

const CatchShape kCatchUp{DecisionRecord::kCatchUp, kAnimCatchUp, 3.0, 0.25, 0.45};
const CatchShape kCatchInBody{DecisionRecord::kCatchInBody, kAnimCatchInBody, 1.0, 0.3, 0.5};

// The whole high and low dives reach 2.5 m beyond where they carry him, 4 m
// and 1 m up; a punch reaches as far as its strike frame carries him, 4.5 m
// up. The punches fall as the high dives do.
const DiveShape kDives[] = {
    {DecisionRecord::kDiveLeft, kAnimLeftJump, kAnimLeftJumpF, kAnimLeftJumpFWB, true, 2.5, 4.0, -1, 0.7, false},
    {DecisionRecord::kDiveRight, kAnimRightJump, kAnimRightJumpF, kAnimRightJumpFWB, false, 2.5, 4.0, -1, 0.7,
     false},
    {DecisionRecord::kDiveLeftLow, kAnimLeftJumpLo, kAnimLeftJumpLoF, kAnimLeftJumpLoFWB, true, 2.5, 1.0, -1, 0.32,
     false},
    {DecisionRecord::kDiveRightLow, kAnimRightJumpLo, kAnimRightJumpLoF, kAnimRightJumpLoFWB, false, 2.5, 1.0, -1,
     0.32, false},
    {DecisionRecord::kPunchLeft, kAnimLeftJumpBeatOff, kAnimLeftJumpF, kAnimLeftJumpFWB, true, 0.0, 4.5, 19, 0.76,
     true},
    {DecisionRecord::kPunchRight, kAnimRightJumpBeatOff, kAnimRightJumpF, kAnimRightJumpFWB, false, 0.0, 4.5, 19,
     0.76, true},
};

const CBall* BallOf(const CPlayer& keeper) { return keeper.m_match != nullptr ? keeper.m_match->m_ball : nullptr; }

// The ball, when nobody holds it and the state lets the keeper react to
// shots; null otherwise.
const CBall* BallToReactTo(const CPlayer& keeper) {
  const CMatch* match = keeper.m_match;
  if (match == nullptr || match->m_ball == nullptr || match->GetBallOwner() != nullptr) return nullptr;
  CState* state = match->GetState();
  return state != nullptr && state->AllowsShots() ? match->m_ball : nullptr;
}

}  // namespace

const CatchShape& CatchUpShape() { return kCatchUp; }
const CatchShape& CatchInBodyShape() { return kCatchInBody; }

const DiveShape* DiveShapeOf(std::int32_t kind) {
  for (const DiveShape& dive : kDives)
    if (dive.kind == kind) return &dive;
  return nullptr;
}

double PassingPoint(const CBall& ball, const Vector3& q, Vector3& at) {
  const Vector3 velocity = Ground(ball.Velocity());
  const double speed = velocity.Length();
  if (!(speed > 1.0e-6)) return -1.0;
  const double along = Dot(Ground(q - ball.m_position), velocity) / speed;
  if (!(along >= 0.0)) return -1.0;
  double t = along / speed;
  if (ball.IsRolling()) {
    const double r = ball.GetStadium().m_rollingDeceleration;
    if (r > 0.0) {
      const double discriminant = speed * speed - 2.0 * r * along;
      if (discriminant < 0.0) return -1.0;  // it stops short
      t = (speed - std::sqrt(discriminant)) / r;
    }
  }
  at = ball.PositionAfter(t);
  return t;
}

Vector3 DiveReachOffset(const CPlayer& keeper, const DiveShape& dive) {
  const Vector3 facing = GroundUnit(keeper.m_heading);
  const CAnimationBase* animation = MatchAnimation(std::uint32_t(dive.dive));
  Vector3 offset = dive.reachFrame < 0 ? OffsetOfAnimation(animation, facing.x, facing.y)
                                       : OffsetUntilFrame(animation, facing.x, facing.y, dive.reachFrame);
  // His left is a quarter turn anticlockwise of his facing.
  const Vector3 side = dive.left ? Vector3(-facing.y, facing.x, 0.0) : Vector3(facing.y, -facing.x, 0.0);
  offset += side * dive.across;
  offset.z += dive.up;
  return offset;
}

double RateKeeperMove(const CPlayer& keeper) {
  const CMatch* match = keeper.m_match;
  if (match == nullptr) return kImpossible;
  const CPlayer* holder = match->GetBallOwner();
  if (holder != nullptr && holder->m_team == keeper.m_team) return kImpossible;  // he or a team-mate
  CState* state = match->GetState();
  if (state == nullptr || !state->AllowsShots()) return kImpossible;
  return 0.5;
}

double RateCatch(const CPlayer& keeper, const CatchShape& shape) {
  const CBall* ball = BallToReactTo(keeper);
  if (ball == nullptr) return kImpossible;
  const Vector3 hands(keeper.m_position.x, keeper.m_position.y, shape.height);
  Vector3 p;
  const double t = PassingPoint(*ball, hands, p);
  if (!(t >= shape.earliest && t < shape.latest) || !(Distance(p, hands) < kCatchReach)) return 0.0;
  const double dz = p.z - shape.height;
  return std::exp(-0.01 * dz * dz);
}

double RateDive(const CPlayer& keeper, const DiveShape& dive) {
  const CBall* reacting = BallToReactTo(keeper);
  if (reacting == nullptr) return kImpossible;
  const CBall& ball = *reacting;
  if (Dot(Ground(ball.m_direction), Ground(ball.m_position - keeper.m_position)) > 0.0) return kImpossible;
  const Vector3 reach = keeper.m_position + DiveReachOffset(keeper, dive);
  Vector3 p;
  const double t = PassingPoint(ball, reach, p);
  if (!(t > dive.time - kDiveEarliest && t < dive.time + kDiveLatest)) return 0.0;
  if (!keeper.InOwnPenaltyArea(p) || !(Distance(p, reach) < kDiveReach)) return 0.0;
  return kDiveRating;
}

Vector3 GuardPoint(const CPlayer& keeper) {
  const Stadium& stadium = keeper.GetStadium();
  const bool nearGoal = keeper.DefendsNearGoal();
  const double w = nearGoal ? stadium.m_nearGoalBox.m_width : stadium.m_farGoalBox.m_width;
  const double g = nearGoal ? 0.0 : stadium.m_length;
  const double yg = nearGoal ? g + kGuardLine : g - kGuardLine;
  const double low = -w / 2 - kGuardWidening, high = w / 2 + kGuardWidening;
  const CBall* ball = BallOf(keeper);
  if (ball == nullptr) return Vector3(0.0, yg, 0.0);

  // Where the segment from the ball along the unit direction u, `length`
  // long, meets the guard line within the widened goal mouth.
  auto crosses = [&](const Vector3& u, double length, double& x) {
    if (u.y == 0.0) return false;
    const double s = (yg - ball->m_position.y) / u.y;
    if (!(s >= 0.0 && s <= length)) return false;
    x = ball->m_position.x + u.x * s;
    return x >= low && x <= high;
  };

  double x = 0.0;
  const Vector3 flat = Ground(ball->m_direction);
  if (keeper.m_match->GetBallOwner() == nullptr && flat.Length() > 0.1 &&
      crosses(flat.Normalized(), 2.0 * ball->m_speed, x))
    return Vector3(x, yg, 0.0);

  const Vector3 foot = Ground(ball->m_position);
  const Vector3 v1 = Vector3(-w / 2, g, 0.0) - foot;
  const Vector3 v2 = Vector3(w / 2, g, 0.0) - foot;
  const double l1 = v1.Length(), l2 = v2.Length();
  const Vector3 bisector = l1 + l2 > 0.0 ? (v1 * l2 + v2 * l1) * (1.0 / (l1 + l2)) : Vector3();
  if (bisector.Length() < 0.1) return foot;
  if (crosses(bisector.Normalized(), kBisectorReach, x)) return Vector3(x, yg, ball->m_position.z);
  if (ball->m_position.x < -kWing) return Vector3(low, yg, 0.0);
  if (ball->m_position.x > kWing) return Vector3(high, yg, 0.0);
  return Vector3(0.0, yg, 0.0);
}
