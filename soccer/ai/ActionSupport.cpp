/*
 * Gives the player actions shared helpers for geometry, chance and claiming the ball. Angles,
 * offsets and contact points are worked out from the arguments, with nothing kept between calls.
 * The opponent search and the area test read the player's team and stadium. TakeLooseBall is the
 * helper that changes the match, going through the ball's own tests and then the match's record of
 * the holder.
 */
#include "soccer/ai/ActionSupport.h"

#include <algorithm>
#include <cmath>

#include "soccer/ai/AnimationPath.h"
#include "soccer/ai/Ball.h"
#include "soccer/ai/Player.h"
#include "soccer/animation/MatchAnimations.h"
#include "soccer/geometry/Stadium.h"
#include "soccer/match/Match.h"
#include "soccer/match/Team.h"

namespace {

// An opponent farther behind a player than this cosine of his heading does
// not count as the one in front of him.
constexpr double kBehindCosine = -0.4;

}  // namespace

double Sigmoid(double x) { return 1.0 / (1.0 + std::exp(-x)); }

double Uniform(platform::RandomGenerator& random, double a, double b) {
  return a + (b - a) * random.Next() / 32768.0;
}

double WrapAngle(double a) {
  // The remainder of an infinity is NaN, so an angle that is not finite is taken as 0.
  if (!std::isfinite(a)) return 0.0;
  a = std::remainder(a, 2.0 * kPi);  // [-π, π]
  // Moves -π to π, so that a half turn has a single value.
  return a <= -kPi ? a + 2.0 * kPi : a;
}

double AngleBetween(const Vector3& from, const Vector3& to) {
  return WrapAngle(std::atan2(to.y, to.x) - std::atan2(from.y, from.x));
}

Vector3 RotateGround(const Vector3& v, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return Vector3(v.x * c - v.y * s, v.x * s + v.y * c, v.z);
}

Vector3 ContactPoint(const CPlayer& player, std::uint32_t animationId, int frame, double dx, double dy,
                     double height) {
  Vector3 k = player.m_position + OffsetUntilFrame(MatchAnimation(animationId), dx, dy, frame);
  k.z = player.m_position.z + height;
  return k;
}

bool Shows(const CPlayer& player, std::int32_t animationId) {
  return animationId > 0 && player.m_cursor.m_animation == MatchAnimation(std::uint32_t(animationId));
}

CPlayer* NearestOpponentAhead(const CPlayer& player) {
  const CTeam* other = player.OtherTeam();
  if (other == nullptr) return nullptr;
  const Vector3 heading = player.m_heading.Normalized();
  CPlayer* nearest = nullptr;
  double best = 0.0;
  for (CPlayer* q : other->m_players) {
    const Vector3 towards = q->m_position - player.m_position;
    const double d = towards.Length();
    // The cosine -0.4 lies about 114 degrees off the heading, so an opponent level with him still
    // counts.
    if (Dot(towards.Normalized(), heading) < kBehindCosine) continue;
    if (nearest == nullptr || d < best) {
      nearest = q;
      best = d;
    }
  }
  return nearest;
}

bool InAttackedPenaltyArea(const CPlayer& player, const Vector3& p) {
  return player.GetStadium().InPenaltyArea(!player.DefendsNearGoal(), p);
}

bool TakeLooseBall(CPlayer& player) {
  CMatch* match = player.m_match;
  if (match == nullptr || match->m_ball == nullptr || player.HoldsBall()) return false;
  CBall& ball = *match->m_ball;
  // CanTakeBall comes first because TryDeflect changes the ball's motion when it returns true: a
  // ball out of reach must not rebound.
  if (!ball.CanTakeBall(player) || ball.TryDeflect(player)) return false;
  match->SetBallOwner(&player, true);
  return player.HoldsBall();
}
