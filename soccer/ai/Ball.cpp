/*
 * Moves the ball, finds out when it leaves play and predicts where it will go. Step saves the old
 * position, follows the holder or integrates the free motion, then tests the segment between both
 * positions against lines and goals. An exit found there waits in m_outState until the next Step
 * hands it to the match. Kick, SetPosition and the rebound off the goal frame end in SendUpdate,
 * which acts only on a server with a running session. The predictions repeat Integrate's model in
 * closed form, so a change to the motion has to be carried into them.
 */
#include "soccer/ai/Ball.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Trace.h"
#include "soccer/ai/Player.h"
#include "soccer/animation/MatchAnimations.h"
#include "soccer/geometry/Stadium.h"
#include "soccer/match/Match.h"
#include "soccer/match/MatchRules.h"
#include "soccer/rules/State.h"
#include "soccer/sound/SoundTable.h"

namespace {

constexpr double kPi = 3.1415926539;
// Beyond these lines (the field and 0.3 m) the ball is out.
constexpr double kMargin = Stadium::kOutMargin;
// Within this of a post or the crossbar the ball hits the frame.
constexpr double kFrameWidth = 0.4;
// How far inside the goal plane a ball off the frame is put back.
constexpr double kOffTheFrame = 0.1;
// Only a ball kicked this recently and this fast rebounds off a player.
constexpr double kDeflectTime = 0.5;
constexpr double kDeflectSpeed = 3.0;
// A player reaches the ball this high and this near.
constexpr double kTakeHeight = 3.0;
constexpr double kTakeDistance = 1.0;

// (x, y) turned by `angle` radians counter-clockwise.
void Rotate(double& x, double& y, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  const double rx = x * c - y * s;
  const double ry = x * s + y * c;
  x = rx;
  y = ry;
}

// The crossing of the segment s → e with the plane where the coordinate
// `along` (x or y) is c, within a ≤ `across` ≤ b (both included), when there
// is one.
bool Crosses(const Vector3& s, const Vector3& e, double Vector3::*along, double Vector3::*across, double c,
             double a, double b, Vector3& p) {
  const Vector3 d = e - s;
  // A segment parallel to the plane has no single crossing, and the division below would be by
  // zero.
  if (d.*along == 0.0) return false;
  // The fraction of the segment at which the plane is met: from 99 to 101 with c = 100 it is 0.5,
  // and the other two coordinates are taken at that same fraction.
  const double t = (c - s.*along) / d.*along;
  if (t < 0.0 || t > 1.0) return false;
  const double at = s.*across + t * d.*across;
  if (!(a <= at && at <= b)) return false;
  p.*along = c;
  p.*across = at;
  p.z = s.z + t * d.z;
  return true;
}

bool CrossesY(const Vector3& s, const Vector3& e, double c, double a, double b, Vector3& p) {
  return Crosses(s, e, &Vector3::y, &Vector3::x, c, a, b, p);
}
bool CrossesX(const Vector3& s, const Vector3& e, double c, double a, double b, Vector3& p) {
  return Crosses(s, e, &Vector3::x, &Vector3::y, c, a, b, p);
}

}  // namespace

CBall::CBall(CMatch* match, const Vector3& position)
    : CSprite(position, 0, nullptr, MatchAnimation(kAnimBall), 0.0, 1.0, 1.0),
      m_match(match),
      m_updateTimer(match != nullptr ? &match->Timers() : nullptr, FrameTimer::kRunning, FrameTimer::kCountDown,
                    kUpdatePeriod),
      m_sinceKickTimer(match != nullptr ? &match->Timers() : nullptr, FrameTimer::kIdle, FrameTimer::kCountUp, 0.0) {
  // The ball's picture only turns while it moves.
  m_cursor.m_stopped = 1;
}

void CBall::Update(std::int32_t) {}

const Stadium& CBall::GetStadium() const { return m_match != nullptr ? m_match->GetStadium() : DefaultStadium(); }

platform::RandomGenerator& CBall::Random() { return m_match != nullptr ? m_match->Random() : m_spareRandom; }

bool CBall::IsRolling() const {
  return m_position.z < kRollingHeight && std::fabs(m_direction.z * m_speed) < kRollingVerticalSpeed;
}

// ---------------------------------------------------------------------------
// The frame

void CBall::Step(std::int32_t ms) {
  // Saved before the ball moves, because the crossing test and NearestPointOnLastStep both work on
  // the segment from here to the new position.
  m_previousPosition = m_position;
  Integrate(ms * 0.001);
  CheckIntersections(m_previousPosition, m_position);
  UpdateAnimation();
  m_cursor.Advance(ms, m_position);
  if (m_updateTimer.IsExpired()) SendUpdate();
}

void CBall::Integrate(double dt) {
  const CPlayer* holder = m_match != nullptr ? m_match->GetBallOwner() : nullptr;
  if (holder != nullptr) {
    // The ball goes with him; his own updates show where, so moving it sends
    // nothing.
    m_speed = holder->m_speed;
    // Speed and heading are copied each frame, so a ball released without a kick moves on as its
    // holder last did.
    m_direction = holder->m_heading;
    if (IsFinite(holder->m_position)) PlaceAt(holder->m_position);
    return;
  }
  const Stadium& stadium = GetStadium();
  const Vector3 v = Velocity();
  // Decided once from the state before the step, so that the velocity and the height below are
  // treated by the same case.
  const bool rolling = IsRolling();
  Vector3 next = v;
  if (rolling) {
    next.x -= m_direction.x * stadium.m_rollingDeceleration * dt;
    next.y -= m_direction.y * stadium.m_rollingDeceleration * dt;
  } else {
    next.z -= stadium.m_gravity * dt;
  }
  // Friction slows the ball down to rest, never backwards.
  if (next.x * v.x < 0.0) next.x = 0.0;
  if (next.y * v.y < 0.0) next.y = 0.0;

  Vector3 p = m_position;
  if (rolling) {
    p.z = 0.0;
    next.z = 0.0;
  } else {
    // Uses the vertical speed already reduced by this step's gravity, not the one the step began
    // with.
    p.z += next.z * dt;
    if (p.z < 0.0) {
      // The depth below the grass is mirrored and damped like the speed: with a factor of 0.5, a
      // height of -0.2 becomes 0.1 and a fall of 4 m/s a rise of 2 m/s.
      p.z = -p.z * stadium.m_bounceFactor;
      next.z = -next.z * stadium.m_bounceFactor;
    }
  }
  p.x += next.x * dt;
  p.y += next.y * dt;
  if (!IsFinite(p) || !IsFinite(next)) return;  // a step that cannot be taken keeps the ball as it was
  m_position = p;
  m_speed = next.Length();
  // Keeps the direction a unit vector, or zero at rest, which Velocity and the predictions rely
  // on.
  m_direction = m_speed > 0.0 ? next * (1.0 / m_speed) : Vector3();
}

void CBall::UpdateAnimation() {
  double hx = m_direction.x, hy = m_direction.y;
  const double length = std::sqrt(hx * hx + hy * hy);
  if (length > 0.0) {
    hx /= length;
    hy /= length;
  } else {
    hx = hy = 0.0;
  }
  // A ball moving straight up or down has hx = hy = 0 here, so its picture stops as it does at
  // rest.
  if (m_speed <= 0.0 || std::fabs(hx * hx + hy * hy - 1.0) >= 0.01) {
    if (m_cursor.m_stopped == 0) m_cursor.m_stopped = 1;
    return;
  }
  const CAnimationBase* animation = MatchAnimation(kAnimBall);
  if (m_cursor.m_animation != animation) {
    m_cursor = CAnimPos(animation, hx, hy, 0, m_cursor.m_timeScale);
  }
  m_cursor.m_direction = {hx, hy};
  m_cursor.m_directionIndex = animation != nullptr ? animation->FindDirection(hx, hy) : -1;
  const double ground = std::hypot(m_direction.x * m_speed, m_direction.y * m_speed);
  // The time scale falls as the ground speed grows: 1.0 at 4 m/s, 0.5 at 9 m/s. The added 1 keeps
  // the divisor above zero.
  m_cursor.m_timeScale = 5.0 / (ground + 1.0);
  m_cursor.m_stopped = 0;
}

// ---------------------------------------------------------------------------
// Lines and goals

void CBall::CheckIntersections(const Vector3& previous, const Vector3& current) {
  if (m_match != nullptr && m_match->GetNetworkMode() == kNetworkClient) return;
  const Stadium& stadium = GetStadium();
  const double xmin = -stadium.m_width / 2 - kMargin, xmax = stadium.m_width / 2 + kMargin;
  const double ymin = -kMargin, ymax = stadium.m_length + kMargin;
  // Each range includes its lower bound and excludes its upper one, so a ball exactly on xmax or
  // ymax is already out. ReportBeyondLine compares the same way.
  auto inside = [&](const Vector3& p) { return xmin <= p.x && p.x < xmax && ymin <= p.y && p.y < ymax; };

  const bool inPlay = m_match != nullptr && m_match->IsBallInPlay();
  // This also drops an exit still waiting for delivery when the ball is back inside or play has
  // stopped in the meantime.
  if (!inPlay || inside(current)) {
    m_outState = kInPlay;
    m_eventDelivered = false;
    return;
  }
  // Delivers the exit that the previous step recorded. The state is reset before the call, and
  // m_eventDelivered keeps the ball lying outside from being reported again.
  if (m_outState != kInPlay) {
    const std::int32_t pending = m_outState;
    m_outState = kInPlay;
    m_eventDelivered = true;
    switch (pending) {
      case kGoal: m_match->OnGoal(m_outSide); break;
      case kOverGoalLine: m_match->OnBallOverGoalLine(m_outSide, m_crossingPoint); break;
      case kOverTouchLine: m_match->OnBallOverTouchLine(m_crossingPoint); break;
      default: platform::Trace("CBall::CheckIntersections() - unknown ball state!"); break;
    }
    return;
  }
  if (!inside(previous)) {
    // Once told, the match has its restart to make: the ball lying outside
    // is not reported again until it has been back in play.
    if (!m_eventDelivered) ReportBeyondLine(current);
    return;
  }

  const double farHalf = stadium.m_farGoalBox.m_width / 2, nearHalf = stadium.m_nearGoalBox.m_width / 2;
  Vector3 p;
  // The goal mouths are tried before the full goal lines, whose wider range would also accept a
  // crossing between the posts. The touch lines come last, so a crossing at a corner counts as
  // over the goal line.
  if (CrossesY(previous, current, ymax, -farHalf, farHalf, p)) {
    m_outSide = kFarGoalLine;
    m_crossingPoint = p;
    TestGoalMouth(p, farHalf, stadium.m_farGoalBox.m_height, -1.0);
  } else if (CrossesY(previous, current, ymin, -nearHalf, nearHalf, p)) {
    m_outSide = kNearGoalLine;
    m_crossingPoint = p;
    TestGoalMouth(p, nearHalf, stadium.m_nearGoalBox.m_height, 1.0);
  } else if (CrossesY(previous, current, ymax, xmin, xmax, p)) {
    m_outSide = kFarGoalLine;
    m_crossingPoint = p;
    m_outState = kOverGoalLine;
  } else if (CrossesY(previous, current, ymin, xmin, xmax, p)) {
    m_outSide = kNearGoalLine;
    m_crossingPoint = p;
    m_outState = kOverGoalLine;
  } else if (CrossesX(previous, current, xmax, ymin, ymax, p)) {
    m_outSide = kRightTouchLine;
    m_crossingPoint = p;
    m_outState = kOverTouchLine;
  } else if (CrossesX(previous, current, xmin, ymin, ymax, p)) {
    m_outSide = kLeftTouchLine;
    m_crossingPoint = p;
    m_outState = kOverTouchLine;
  } else {
    // Only rounding can leave a segment from inside to outside without a
    // crossing; the line it is beyond decides.
    ReportBeyondLine(current);
  }
}

// Sorts a crossing of the goal plane into three cases: outside the mouth it is over the goal line,
// well inside it is a goal, and in the strip along the posts and the bar it rebounds. Only the
// rebound changes the ball; the other two just set m_outState for the next step.
void CBall::TestGoalMouth(const Vector3& p, double halfWidth, double height, double intoField) {
  const double plane = intoField < 0.0 ? GetStadium().m_length + kMargin : -kMargin;
  const bool inMouth = std::fabs(p.y - plane) < 0.01 && -halfWidth <= p.x && p.x <= halfWidth && 0.0 <= p.z &&
                       p.z <= height;
  if (!inMouth) {
    m_outState = kOverGoalLine;
    return;
  }
  // The strip lies within the mouth: with a half width of 4.0, inner is 3.6, so a low crossing at
  // x = 3.5 is a goal and one at x = 3.8 hits the post.
  const double inner = halfWidth - kFrameWidth;
  if (-inner < p.x && p.x < inner && p.z < height - kFrameWidth) {
    m_outState = kGoal;
    return;
  }
  // Off the post or the crossbar: back into the field, turned a little.
  m_direction.y = -m_direction.y;
  Rotate(m_direction.x, m_direction.y, 0.1 * Random().Normal());
  // The turn must not send it out again.
  if (m_direction.y * intoField < 0.0) m_direction.y = -m_direction.y;
  // Put back at the crossing point just inside the plane, so that the next
  // step starts inside and any later crossing is seen.
  PlaceAt(Vector3(p.x, plane + intoField * kOffTheFrame, p.z));
  m_speed *= 0.5;
  if (m_match != nullptr) {
    m_match->PlayKick();
    m_match->PlaySound(kSoundMiss, 0, kNoLifetime);
  }
  m_outState = kInPlay;
  // Sent only now, when position, direction and halved speed are all set, so that one update
  // carries the whole rebound.
  SendUpdate();
}

void CBall::ReportBeyondLine(const Vector3& current) {
  const Stadium& stadium = GetStadium();
  const double xmin = -stadium.m_width / 2 - kMargin, xmax = stadium.m_width / 2 + kMargin;
  const double ymin = -kMargin, ymax = stadium.m_length + kMargin;
  // Clamped so that the crossing point stays on the field's rectangle even when the ball is beyond
  // two lines at once.
  const Vector3 onLine(std::clamp(current.x, xmin, xmax), std::clamp(current.y, ymin, ymax), current.z);
  // The goal lines are tested first, so a ball beyond a corner counts as over the goal line. No
  // goal is ever given here, since the path through the mouth was not seen.
  if (current.y >= ymax || current.y < ymin) {
    m_outSide = current.y >= ymax ? kFarGoalLine : kNearGoalLine;
    m_crossingPoint = Vector3(onLine.x, current.y >= ymax ? ymax : ymin, current.z);
    m_outState = kOverGoalLine;
  } else {
    m_outSide = current.x >= xmax ? kRightTouchLine : kLeftTouchLine;
    m_crossingPoint = Vector3(current.x >= xmax ? xmax : xmin, onLine.y, current.z);
    m_outState = kOverTouchLine;
  }
}

// ---------------------------------------------------------------------------
// Kicks, placing, deflections

bool CBall::Kick(const Vector3& velocity) {
  // Finite components may still have a length that overflows: no ball is
  // that fast.
  const double speed = velocity.Length();
  if (!IsFinite(velocity) || !std::isfinite(speed)) return false;
  // Restarts the kick's age from zero, which TryDeflect reads to tell a fresh kick from an old
  // one.
  m_sinceKickTimer.m_state = FrameTimer::kRunning;
  m_sinceKickTimer.m_mode = FrameTimer::kCountUp;
  m_sinceKickTimer.m_value = 0.0;
  m_speed = speed;
  // A zero velocity is accepted and stops the ball; the zero direction avoids dividing by its
  // length.
  m_direction = speed > 0.0 ? velocity * (1.0 / speed) : Vector3();
  SendUpdate();
  return true;
}

bool CBall::SetPosition(const Vector3& position) {
  if (!IsFinite(position)) return false;
  // The jump is not tested for a line crossing, because the next Step starts its segment at the
  // new position.
  PlaceAt(position);
  SendUpdate();
  return true;
}

void CBall::Deflect(CPlayer& player, Vector3 n, double maxAngle) {
  platform::RandomGenerator& random = Random();
  // With the ball almost on the player's position the normal has no useful direction, so the ball
  // goes back the way it came.
  if (n.Length() < 0.1) n = -m_direction;
  // For draws from 0 to 32767 the factor runs from -0.5 to just under 1.5, so the rebound may be
  // flattened, steepened or turned over vertically.
  n.z *= random.Next() / 16384.0 - 0.5;
  n = n.Normalized();
  // Spread evenly around zero: a draw of 0 gives -maxAngle and one of 16384 gives no turn.
  const double angle = 2.0 * maxAngle * random.Next() / 32768.0 - maxAngle;
  Rotate(n.x, n.y, angle);
  // This is a divisor, from 1.2 to just under 3: a ball at 12 m/s leaves at between 10 and about 4
  // m/s.
  const double keep = random.Next() * 1.8 / 32768.0 + 1.2;
  // Going through Kick restarts the time since the kick, so a rebound that is still fast enough
  // can rebound again off the next player.
  Kick(m_speed * n * (1.0 / keep));
  if (m_match != nullptr) {
    // Named as owner and released at once: the first call records his touch, the second leaves the
    // ball loose.
    m_match->SetBallOwner(&player, false);
    m_match->SetBallOwner(nullptr, false);
  }
  if (random.Chance(0.5) && m_match != nullptr) m_match->PlayKick();
}

bool CBall::TryDeflect(CPlayer& player) {
  if (player.IsReferee()) return false;
  // Both limits are strict: a ball kicked exactly 0.5 s ago, or moving at exactly 3 m/s, does not
  // rebound.
  if (m_sinceKickTimer.m_value >= kDeflectTime || m_speed <= kDeflectSpeed) return false;
  Deflect(player, m_position - player.m_position, 0.9 * kPi);
  return true;
}

bool CBall::CanTakeBall(const CPlayer& player) const {
  if (player.IsReferee() || m_match == nullptr) return false;
  if (m_match->GetBallOwner() != nullptr) return false;
  CState* state = m_match->GetState();
  if (state == nullptr || !state->IsOpenPlay()) return false;
  if (m_position.z > kTakeHeight) return false;
  // Only the ground distance counts here, since the height has its own limit above.
  const Vector3 towards(player.m_position.x - m_position.x, player.m_position.y - m_position.y, 0.0);
  if (towards.Length() >= kTakeDistance) return false;
  // The product is the ball's speed towards the player. A ball leaving him at 3 m/s gives -3 and
  // is refused, one passing sideways gives 0 and may be taken, and so may a ball at rest.
  return Dot(towards.Normalized(), Velocity()) > -1.0;
}

// ---------------------------------------------------------------------------
// Predictions

Vector3 CBall::VelocityToReach(const Vector3& target, double time) const {
  // The lower bound keeps the divisions by t finite, and a time that is not finite falls back to
  // it.
  const double t = std::isfinite(time) ? std::max(time, kMinFlightTime) : kMinFlightTime;
  const Vector3 d = target - m_position;
  const double u = std::hypot(d.x, d.y) / t;
  const Vector3 n = d.Normalized();
  // The vertical part is the climb per second plus half of what gravity takes away: with gravity
  // 10, one second and a target at the same height it is 5 m/s, and 5 - 10 / 2 = 0.
  return Vector3(n.x * u, n.y * u, d.z / t + GetStadium().m_gravity * t * 0.5);
}

Vector3 CBall::RollVelocityTo(const Vector3& target) const {
  const Vector3 d = target - m_position;
  const double length = d.Length();
  // From v² = 2 · deceleration · distance: with a deceleration of 2 and 9 m to go, the speed is 6
  // m/s.
  return d.Normalized() * std::sqrt(2.0 * GetStadium().m_rollingDeceleration * length);
}

double CBall::RangeFor(double speed, double angle) const {
  const double g = GetStadium().m_gravity;
  if (g <= 0.0) return 0.0;
  const double w = speed * std::cos(angle);
  const double z = std::max(0.0, m_position.z);
  return w * (w + std::sqrt(w * w + 2.0 * g * z)) / g;
}

Vector3 CBall::PositionAfter(double time) const {
  const Stadium& stadium = GetStadium();
  const double t = std::max(0.0, time);
  if (IsRolling()) {
    const double r = stadium.m_rollingDeceleration;
    // The time is capped at the moment of rest, or the square term would bring the ball back. At 4
    // m/s and a deceleration of 2 it stops after 2 s and 4 m, and any later time gives that same
    // point.
    const double until = r > 0.0 ? std::min(t, m_speed / r) : t;
    const double travel = m_speed * until - r * until * until * 0.5;
    return Vector3(m_position.x + m_direction.x * travel, m_position.y + m_direction.y * travel, 0.0);
  }
  const Vector3 v = Velocity();
  const double z = m_position.z + v.z * t - stadium.m_gravity * t * t * 0.5;
  // The flight formula knows no bounce: past the landing the height is held at 0 while x and y run
  // on at the flight speed.
  return Vector3(m_position.x + v.x * t, m_position.y + v.y * t, std::max(0.0, z));
}

Vector3 CBall::LandingPoint(double height) const {
  const double g = GetStadium().m_gravity;
  const Vector3 v = Velocity();
  double t = 0.0;
  if (g > 0.0) {
    const double q = v.z * v.z + 2.0 * g * (m_position.z - height);
    // A ball that never comes up to the height lands below the top of its
    // flight.
    t = q >= 0.0 ? (v.z + std::sqrt(q)) / g : std::max(0.0, v.z / g);
  }
  return Vector3(m_position.x + v.x * t, m_position.y + v.y * t, height);
}

double CBall::TimeToReach(const Vector3& point) const {
  const Vector3 d(point.x - m_position.x, point.y - m_position.y, 0.0);
  const double dist = d.Length();
  if (dist < 1.0) return 0.0;
  const Vector3 v = Velocity();
  const Vector3 vh(v.x, v.y, 0.0);
  const double speed = vh.Length();
  if (speed < 0.1) return -1.0;
  if (Dot(d.Normalized(), m_direction.Normalized()) < 0.0) return -1.0;
  // The cross product divided by the speed is the point's distance from the line of motion. A
  // point 20 m ahead but 3 m to the side is therefore missed.
  if (std::fabs(vh.x * d.y - vh.y * d.x) / speed > 2.0) return -1.0;
  if (IsRolling()) {
    const double r = GetStadium().m_rollingDeceleration;
    if (r <= 0.0) return dist / speed;
    // Negative when the ball stops short. At 6 m/s and a deceleration of 2, a point 8 m away gives
    // q = 4 and a time of 2 s, while one 10 m away gives q = -4 and is never reached.
    const double q = speed * speed - 2.0 * r * dist;
    if (q < 0.0) return -1.0;
    return (speed - std::sqrt(q)) / r;
  }
  // In the air the model does not slow the ground speed; the height at which the ball passes the
  // point is not considered.
  return dist / speed;
}

Vector3 CBall::InterceptPoint(const Vector3& position) const {
  const Vector3 vh(m_direction.x * m_speed, m_direction.y * m_speed, 0.0);
  // A ball in the air is met where it comes down. For a slow rolling one the same call gives a
  // point close to where it lies.
  if (!IsRolling() || vh.Length() < 2.0) return LandingPoint(0.0);
  const Vector3 u = vh.Normalized();
  const Vector3 d(position.x - m_position.x, position.y - m_position.y, 0.0);
  const double along = Dot(d, u);
  const Vector3 ground(m_position.x, m_position.y, 0.0);
  // The ball is level with the player or already past him, so he goes for the spot where it is
  // now.
  if (along <= 0.0) return ground;
  // The foot of the perpendicular from the player to the ball's path: for a ball at (0, 0) rolling
  // along x and a player at (8, 5) it is (8, 0).
  const Vector3 foot = ground + u * along;
  // If the ball would stop before that foot, the player aims for where it will be in one second.
  if (TimeToReach(foot) >= 0.0) return foot;
  return PositionAfter(1.0);
}

Vector3 CBall::NearestPointOnLastStep(const Vector3& point) const {
  const Vector3 step = m_position - m_previousPosition;
  const double length2 = Dot(step, step);
  if (std::sqrt(length2) < 0.01) return m_position;
  // Clamped so that the result stays between the step's two ends: for a step from (0, 0) to (2, 0)
  // and a point at (1.5, 1), t is 0.75 and the result (1.5, 0).
  const double t = std::clamp(Dot(point - m_previousPosition, step) / length2, 0.0, 1.0);
  return m_previousPosition + step * t;
}

// ---------------------------------------------------------------------------
// Network

BallUpdate CBall::MakeUpdate() const {
  BallUpdate update;
  const Vector3 v = Velocity();
  update.position = {float(m_position.x), float(m_position.y), float(m_position.z)};
  update.velocity = {float(v.x), float(v.y), float(v.z)};
  const CPlayer* owner = m_match != nullptr ? m_match->GetBallOwner() : nullptr;
  if (owner != nullptr) {
    update.ownerTeam = std::uint8_t(owner->m_team);
    update.ownerIndex = owner->IsReferee() ? 0 : std::uint8_t(owner->m_indexInTeam);
  }
  return update;
}

void CBall::SendUpdate() {
  if (m_match == nullptr || m_match->GetNetworkMode() != kNetworkServer || !m_match->Host().IsSessionRunning())
    return;
  m_match->Host().SendBallUpdate(MakeUpdate());
  // Each send puts off the periodic one: after a kick the next timed update is due a full period
  // later.
  m_updateTimer.Restart(kUpdatePeriod);
}

bool CBall::ApplyUpdate(const BallUpdate& update) {
  // Only older numbers are refused; an update with the same number as the last one is applied
  // again.
  if (update.sequence < m_lastUpdateSequence) return false;
  const Vector3 position(static_cast<double>(update.position[0]), static_cast<double>(update.position[1]),
                         static_cast<double>(update.position[2]));
  const Vector3 velocity(static_cast<double>(update.velocity[0]), static_cast<double>(update.velocity[1]),
                         static_cast<double>(update.velocity[2]));
  if (!IsPlausibleUpdateValue(position) || !IsPlausibleUpdateValue(velocity)) return false;
  CPlayer* owner = nullptr;
  const bool nobody = update.ownerTeam == kNoPlayerByte || update.ownerIndex == kNoPlayerByte;
  if (!nobody) {
    if (m_match == nullptr) return false;
    owner = m_match->FindPlayer(update.ownerTeam, update.ownerIndex);
    if (owner == nullptr) return false;
  }
  // Everything that can refuse the update comes before this line, so a refused one neither moves
  // the ball nor raises the sequence number.
  m_lastUpdateSequence = update.sequence;
  SetPosition(position);
  Kick(velocity);
  // Also called with null, which clears the holder when the server's ball is loose.
  if (m_match != nullptr) m_match->SetBallOwner(owner, false);
  return true;
}

// Changes only whether the ball is drawn; Integrate asks the match for the holder, not this flag.
void CBall::SetHeld(bool held) {
  if (held) {
    m_flags |= kSpriteHidden;
  } else {
    m_flags &= ~kSpriteHidden;
  }
}
