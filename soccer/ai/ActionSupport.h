#pragma once
// Small pieces of geometry and chance that the ball-playing, defending and
// positioning actions and their ratings share: where an animation carries a
// figure, the opponent in front of a player, the areas at the goals, and the
// uniform and logistic helpers of the ratings.
#include <cstdint>

#include "platform/base/Rand.h"
#include "soccer/geometry/Vector3.h"

class CPlayer;
class CTeam;
struct Stadium;

// π as the whole program takes it.
inline constexpr double kPi = 3.1415926539;

// The ground part of v (z = 0) and its unit vector ((0, 0, 0) for a zero one).
inline Vector3 Ground(const Vector3& v) { return Vector3(v.x, v.y, 0.0); }
inline Vector3 GroundUnit(const Vector3& v) { return Ground(v).Normalized(); }
inline double GroundDistance(const Vector3& a, const Vector3& b) { return Ground(a - b).Length(); }

// The logistic curve 1 / (1 + e^-x).
double Sigmoid(double x);

// a + (b - a) × rand()/32768.
double Uniform(platform::RandomGenerator& random, double a, double b);

// The angle a in (-π, π].
double WrapAngle(double a);
// The ground angle from `from` to `to` (both directions), in (-π, π]:
// positive when `to` lies anticlockwise of `from`.
double AngleBetween(const Vector3& from, const Vector3& to);
// (x, y) turned anticlockwise by `angle`; z is kept.
Vector3 RotateGround(const Vector3& v, double angle);

// The height of a player's head: a header meets the ball there.
inline constexpr double kHeadHeight = 3.22;
// The frames on which the header and the strike on the run meet the ball.
inline constexpr int kHeaderStrikeFrame = 21;
inline constexpr int kRunningShotStrikeFrame = 22;

// Where animation `animationId`, played facing (dx, dy) from the player's
// position, has carried him when frame `frame` begins, `height` above the
// grass: the point where his head or foot meets the ball.
Vector3 ContactPoint(const CPlayer& player, std::uint32_t animationId, int frame, double dx, double dy,
                     double height);

// Whether the player's figure is showing animation `animationId` now. A
// junction counts for an action only on its own animation: one installed in
// the middle of another animation must not take that one's junction for its
// own.
bool Shows(const CPlayer& player, std::int32_t animationId);

// The opponent nearest to `player` among those not behind him beyond the
// cosine -0.4 of his heading (the earlier on equal distances); null when there
// is none.
CPlayer* NearestOpponentAhead(const CPlayer& player);

// The penalty area at the goal `player` attacks.
bool InAttackedPenaltyArea(const CPlayer& player, const Vector3& p);

// A player without the ball takes a loose one that comes to him (the ball's
// CanTakeBall), unless it rebounds off him; true when he holds it then.
bool TakeLooseBall(CPlayer& player);
