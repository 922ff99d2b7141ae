/*
 * Scores what a player could do next, so that a pass, a tackle or a run can be weighed against
 * each other as plain numbers. A rating first rules out what cannot be played, answering -1.0, and
 * then grades the rest from distances, flight times, position costs and fixed ceilings. Helpers in
 * the unnamed namespace fetch the ball, its holder and the match, and the two that return
 * references rely on the caller having checked for null. Players and ball are only read, but the
 * tackle, evade and support ratings draw from the match's shared generator, so asking twice may
 * give two answers.
 */
#include "soccer/ai/Ratings.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "soccer/ai/ActionSupport.h"
#include "soccer/ai/Ball.h"
#include "soccer/ai/GoalKeeper.h"
#include "soccer/ai/Player.h"
#include "soccer/animation/MatchAnimations.h"
#include "soccer/geometry/Stadium.h"
#include "soccer/match/Match.h"
#include "soccer/match/Team.h"
#include "soccer/rules/State.h"

namespace {

// Kept apart from 0.0, which still means playable but worth nothing; RateReceive returns both.
constexpr double kImpossible = -1.0;
CState* StateOf(const CPlayer& player) { return player.m_match != nullptr ? player.m_match->GetState() : nullptr; }
bool IsBallInPlay(const CPlayer& player) {
  CState* state = StateOf(player);
  return state != nullptr && state->IsBallInPlay();
}
CPlayer* Holder(const CPlayer& player) { return player.m_match != nullptr ? player.m_match->GetBallOwner() : nullptr; }
// Dereferences match and ball unchecked, so HasBall must have been true first.
const CBall& BallOf(const CPlayer& player) { return *player.m_match->m_ball; }
bool HasBall(const CPlayer& player) { return player.m_match != nullptr && player.m_match->m_ball != nullptr; }
// Needs a match. The callers know there is one because HasBall passed or because the player turned
// out to be the holder, which Holder reports only with a match.
platform::RandomGenerator& RandomOf(const CPlayer& player) { return player.m_match->Random(); }

bool IsGoalkeeper(const CPlayer& player) { return dynamic_cast<const CGoalKeeper*>(&player) != nullptr; }
// A player counts as his own team-mate, so ratings that refuse when a team-mate has the ball
// refuse when he has it himself too. A loose ball (null) belongs to nobody's team-mate.
bool IsTeamMate(const CPlayer& player, const CPlayer* other) { return other != nullptr && other->m_team == player.m_team; }

// The cosine between two directions on the grass (0 when one has no length).
double GroundCosine(const Vector3& a, const Vector3& b) { return Dot(GroundUnit(a), GroundUnit(b)); }

// The posts of the goal `player` attacks, on its plane beyond the line.
void AttackedPosts(const CPlayer& player, Vector3& left, Vector3& right) {
  const Stadium& stadium = player.GetStadium();
  // Whoever defends the near goal attacks the far one; width and plane must come from the same
  // end.
  const bool attacksFar = player.DefendsNearGoal();
  const double width = attacksFar ? stadium.m_farGoalBox.m_width : stadium.m_nearGoalBox.m_width;
  const double plane = attacksFar ? stadium.FarGoalPlane() : stadium.NearGoalPlane();
  left = Vector3(-width / 2, plane, 0.0);
  right = Vector3(width / 2, plane, 0.0);
}

// How much of the goal mouth `from` sees (the distance between the unit
// vectors to the posts, at most `cap`), divided down by every player standing
// near the path from `from` to `aim`.
double OpenGoal(const CPlayer& player, const Vector3& from, const Vector3& aim, double scale) {
  Vector3 left, right;
  AttackedPosts(player, left, right);
  // The length between two unit vectors depends only on the angle between the posts: 60 degrees
  // gives 1.0, 29 degrees about 0.5. It is multiplied by `scale` first and capped at 1.0
  // afterwards.
  double v = std::min(1.0, scale * ((left - from).Normalized() - (right - from).Normalized()).Length());
  const Vector3 path = aim - from;
  const double length2 = Dot(path, path);
  for (int t = 0; t < 2; ++t) {
    const CTeam* team = player.m_match->GetTeam(t);
    if (team == nullptr) continue;
    for (const CPlayer* q : team->m_players) {
      const Vector3 toQ = q->m_position - from;
      // Players level with or behind the start do not count. This also drops the shooter when
      // `from` is his own position, as the product is then 0.
      if (!(Dot(path, toQ) > 0.0)) continue;
      // Clamping measures a player beyond the aim to the aim itself, not to the line prolonged
      // behind the goal.
      const double s = length2 > 0.0 ? std::clamp(Dot(toQ, path) / length2, 0.0, 1.0) : 0.0;
      const double d = Distance(q->m_position, from + path * s);
      // Players of both teams obstruct alike. One right on the path divides the value by 2.4, one
      // 1 m away by about 1.5, and one just under 4 m by about 1.03, so the cut-off causes hardly
      // any jump.
      if (d < 4.0) v /= 1.0 + 1.4 * std::exp(-d);
    }
  }
  return v;
}

// A given target must lie inside the pitch shrunk by 5 % of its width and
// length on every side.
bool InsideShrunkPitch(const Stadium& stadium, const Vector3& p) {
  const double w = stadium.m_width, l = stadium.m_length;
  // x runs from the middle of the pitch, y from the near goal line. On a pitch 70 wide and 100
  // long, x must lie in -31.5 to 31.5 and y in 5 to 95, the upper ends excluded.
  return p.x >= -w / 2 + 0.05 * w && p.x < w / 2 - 0.05 * w && p.y >= 0.05 * l && p.y < 0.95 * l;
}

// Whether some player of either team other than `passer` and `receiver`
// stands ahead of the passer within 2 m of the pass line to `target`,
// measured where his perpendicular meets the line between its ends.
bool PassLineBlocked(const CPlayer& passer, const CPlayer& receiver, const Vector3& target) {
  const Vector3 line = Ground(target - passer.m_position);
  const double length2 = Dot(line, line);
  // A target on the passer's own spot has no line to block, and the division below would fail.
  if (length2 <= 0.0) return false;
  for (int t = 0; t < 2; ++t) {
    const CTeam* team = passer.m_match->GetTeam(t);
    if (team == nullptr) continue;
    for (const CPlayer* q : team->m_players) {
      if (q == &passer || q == &receiver) continue;
      const Vector3 toQ = Ground(q->m_position - passer.m_position);
      if (!(Dot(line, toQ) > 0.0)) continue;
      const double s = Dot(toQ, line) / length2;
      if (!(s > 0.0 && s < 1.0)) continue;  // the nearest point is an end of the line
      if ((toQ - line * s).Length() < 2.0) return true;
    }
  }
  return false;
}

// The team-mate nearest to `foe` among those the user could take over (the
// earlier on equal distances), or null.
const CPlayer* NearestSelectableMate(const CPlayer& player, const CPlayer& foe) {
  // The result may be `player` himself if he is selectable; RateMark relies on that to recognise
  // the nearest man.
  const CTeam* team = player.OwnTeam();
  if (team == nullptr) return nullptr;
  const CPlayer* nearest = nullptr;
  double best = 0.0;
  for (const CPlayer* q : team->m_players) {
    if (!q->IsSelectable()) continue;
    const double d = Distance(q->m_position, foe.m_position);
    if (nearest == nullptr || d < best) {
      nearest = q;
      best = d;
    }
  }
  return nearest;
}

}  // namespace

bool MayChaseBall(const CPlayer& player) {
  CState* state = StateOf(player);
  if (state == nullptr || !(state->IsOpenPlay() || state->AllowsChallenge())) return false;
  const CPlayer* holder = Holder(player);
  // A ball held by his own side, himself included, is not chased.
  return holder == nullptr || (holder->m_team != player.m_team && !IsGoalkeeper(*holder));
}

Vector3 GoalAimPoint(const CPlayer& player, int which) {
  const Stadium& stadium = player.GetStadium();
  const bool attacksFar = player.DefendsNearGoal();
  const GoalBox& box = attacksFar ? stadium.m_farGoalBox : stadium.m_nearGoalBox;
  const double line = attacksFar ? stadium.FarGoalPlane() : stadium.NearGoalPlane();
  switch (which) {
    // The sign of x picks the post: with a goal 8 m wide, 2 aims at x = -2 and 3 at x = 2.
    case 2: return Vector3(2.0 - box.m_width / 2, line, 2.0);
    case 3: return Vector3(box.m_width / 2 - 2.0, line, 2.0);
    default: return Vector3(0.0, line, box.m_height / 2);
  }
}

Vector3 LimitedCarryPoint(const CPlayer& player, const Vector3& point) {
  const Vector3 offset = Ground(point - player.m_position);
  // Nearer points come back unchanged. One 12 m away is pulled in to 5 m in the same direction,
  // keeping its own height.
  if (offset.Length() < 5.0) return point;
  const Vector3 limited = player.m_position + offset.Normalized() * 5.0;
  return Vector3(limited.x, limited.y, point.z);
}

double RateReceive(const CPlayer& player) {
  if (!HasBall(player) || Holder(player) != nullptr) return kImpossible;
  const CBall& ball = BallOf(player);
  const double t = ball.TimeToReach(player.m_position);
  // Too late to react; a negative time is refused here as well.
  if (t < 0.2) return kImpossible;
  // The ball must be heading for him, within about 37 degrees on the grass.
  if (GroundCosine(ball.m_direction, player.m_position - ball.m_position) < 0.8) return kImpossible;
  // Worth playing only in a short window before arrival, and only if the ball is below 2.5 m a
  // tenth of a second before it reaches him. Outside the window the rating is 0.0, not impossible.
  if (t > 0.3 && t < 0.4 && ball.PositionAfter(t - 0.1).z < 2.5) return 0.7;
  return 0.0;
}

double RateInterceptBall(const CPlayer& player, const CPlayer* passer, const Vector3& point) {
  if (!HasBall(player)) return kImpossible;
  const CPlayer* holder = Holder(player);
  // The receiver of a pass still being played rates it as its receiver;
  // otherwise he would drop the run before the ball has left the passer.
  if (passer != nullptr && holder == passer) return 0.7;
  // From here on the ball is loose: any holder other than the expected passer ends the run.
  if (holder != nullptr) return kImpossible;
  if (!MayChaseBall(player)) return kImpossible;
  if (passer != nullptr) return 0.7;
  const CBall& ball = BallOf(player);
  const Vector3 p = point.z < 0.0 ? ball.InterceptPoint(player.m_position) : point;
  const Stadium& stadium = player.GetStadium();
  const double margin = Stadium::kOutMargin;
  // The meeting point may lie beyond the lines by the out margin, but no farther.
  if (!(p.x >= -stadium.m_width / 2 - margin && p.x < stadium.m_width / 2 + margin && p.y >= -margin &&
        p.y < stadium.m_length + margin))
    return kImpossible;
  const CTeam* team = player.OwnTeam();
  // The nearest man goes without any comparison of times, so a loose ball on the pitch always has
  // someone of the team rating it at 0.6.
  if (team != nullptr && team->NearestPlayerTo(p) == &player) return 0.6;
  const double tp = Distance(player.m_position, p) / player.m_maxSpeed;
  const double tb = ball.TimeToReach(p);
  if (tb < 0.0 || tp > 1.25) return kImpossible;
  // Compares his running time with the ball's. The argument is zero when he arrives 0.3 s before
  // the ball; with tb = 1.5 and tp = 1.0 it is 4 * 0.2 = 0.8. The result stays at or below the 0.6
  // of the nearest man.
  return 0.6 * Sigmoid(4.0 * (tb - tp - 0.3));
}

double RateMark(const CPlayer& player, const CPlayer& foe) {
  if (!IsBallInPlay(player)) return kImpossible;
  const CPlayer* holder = Holder(player);
  if (IsTeamMate(player, holder)) return kImpossible;
  if (IsGoalkeeper(player)) return kImpossible;
  // A goalkeeper in his own area cannot be challenged, so marking him is pointless; outside it he
  // is marked like anyone else.
  if (IsGoalkeeper(foe) && foe.InOwnPenaltyArea(foe.m_position)) return kImpossible;
  const double dP = Distance(player.m_position, foe.m_position);
  const CPlayer* mate = NearestSelectableMate(player, foe);
  // Nobody the user could take over: nobody is nearer than he is.
  const double dM = mate != nullptr ? Distance(mate->m_position, foe.m_position)
                                    : std::numeric_limits<double>::infinity();
  const double dG = Distance(foe.m_position, player.OwnGoalCentre());
  if (holder == &foe) {
    // Several men may close in on the holder: the permitted distance is a multiple of the nearest
    // mate's, and the multiple grows as the holder nears the goal being defended. With no
    // selectable mate dM is infinite and nobody is refused here.
    if (dP > 2.0 * (1.0 + Sigmoid(0.5 * (20.0 - dG))) * dM) return kImpossible;
    if (mate == &player) return 0.7;
    return 0.7 * Sigmoid(0.25 * (20.0 - dP));
  }
  // Off the ball only about one marker is wanted. If the nearest mate is 10 m from the foe, a
  // player 11.5 m away is refused, since the limit is 11 m.
  if (dP > 1.1 * dM || dG > 50.0) return kImpossible;
  return 0.5 * Sigmoid(0.5 * (10.0 - dP));
}

double RateTackle(const CPlayer& player) {
  CState* state = StateOf(player);
  if (state == nullptr || !state->AllowsTackle() || !HasBall(player)) return kImpossible;
  const CPlayer* holder = Holder(player);
  if (holder == nullptr || IsTeamMate(player, holder)) return kImpossible;
  if (IsGoalkeeper(*holder) && holder->InOwnPenaltyArea(holder->m_position)) return kImpossible;
  // From behind he may not.
  if (GroundCosine(holder->m_heading, player.m_position - holder->m_position) < -0.6) return kImpossible;
  const CBall& ball = BallOf(player);
  // Where the ball will be in half a second if the holder runs on: at 6 m/s, 3 m ahead of it.
  const Vector3 q = Ground(ball.m_position) + holder->m_heading * (0.5 * holder->m_speed);
  const double w = Sigmoid(0.1 * (50.0 - Distance(q, player.OwnGoalCentre())));
  platform::RandomGenerator& random = RandomOf(player);
  // The nearer the ball is to his own goal, the closer w is to 1 and the lower the hurdle: w = 0.9
  // asks for a normal draw of at least 0.3. Tests above this line use up no random numbers; moving
  // them below would shift the sequence for every later draw in the match.
  if (random.Normal() / 3.0 < 1.0 - w) return kImpossible;
  const CTeam* team = player.OwnTeam();
  const bool ownHalf = player.GetStadium().InHalf(player.DefendsNearGoal(), player.m_position);
  const int tactics = team == nullptr ? 0 : ownHalf ? team->m_tacticsOwnHalf : team->m_tacticsOpponentHalf;
  double p = tactics == 1 ? 0.8 : 0.4;
  // A booked player is held back when the team's reaction setting is 0: 0.8 becomes 0.4, and 0.4
  // becomes 0.2.
  if (player.m_bookings > 0 && team != nullptr && team->m_reaction == 0) p *= 0.5;
  if (random.Next() / 32768.0 > p) return kImpossible;
  // Best when the point ahead is exactly 5 m away, rating 1.0. At 2 m or 8 m, k is -1 or 1 and the
  // rating falls to about 0.37, so being too close counts against him as well.
  const double k = (Distance(q, player.m_position) - 5.0) / 3.0;
  return std::exp(-k * k);
}

double RateEvade(const CPlayer& player) {
  if (Holder(player) != &player) return kImpossible;
  const CPlayer* nearest = player.NearestOpponent();
  if (nearest == nullptr) return kImpossible;
  const double r = RandomOf(player).Normal();
  // Better dribblers try it more often: an m_dribble of 0.8 needs a normal draw of at least 0.6.
  if (r / 3.0 < 1.0 - player.m_dribble) return kImpossible;
  return Sigmoid(2.5 * (2.0 - Distance(player.m_position, nearest->m_position)));
}

double RateBackToFormation(const CPlayer& player) {
  const double d = Distance(player.m_position, player.m_formationPosition);
  // Close enough counts as being there; otherwise he would keep making tiny corrections.
  if (d < 2.0) return kImpossible;
  const CPlayer* holder = Holder(player);
  // The team's player nearest to a ball it does not have stays to win it;
  // but nobody may challenge a goalkeeper with the ball in his own penalty
  // area, and one who stayed there would block his every pass for good.
  const bool untouchable = holder != nullptr && IsGoalkeeper(*holder) && holder->InOwnPenaltyArea(holder->m_position);
  // A loose ball counts too, since a null holder is no team-mate.
  if (HasBall(player) && !IsTeamMate(player, holder) && !untouchable) {
    const CTeam* team = player.OwnTeam();
    if (team != nullptr && team->NearestPlayerTo(BallOf(player).m_position) == &player) return kImpossible;
  }
  // Stays below 0.4, so a firm chance on the ball at 0.6 or 0.7 wins over walking back. The
  // argument is zero at 10 m and 2 at 15 m.
  return 0.4 * Sigmoid(0.4 * (d - 10.0));
}

double RatePass(const CPlayer& player, const CPlayer& receiver, const Vector3& target) {
  if (!HasBall(player) || Holder(player) != &player) return kImpossible;
  if (&receiver == &player) return kImpossible;
  const Stadium& stadium = player.GetStadium();
  Vector3 t = target;
  if (t.z < 0.0) {
    t = receiver.m_position;
  } else if (!InsideShrunkPitch(stadium, t)) {
    return kImpossible;
  }
  // While the ball is in play he cannot pass to someone well behind his heading, beyond about 114
  // degrees. At a restart he may.
  if (IsBallInPlay(player) && GroundCosine(player.m_heading, receiver.m_position - player.m_position) <= -0.4)
    return kImpossible;
  const Vector3 d = t - player.m_position;
  if (const CPlayer* opponent = NearestOpponentAhead(player)) {
    const Vector3 toOpponent = opponent->m_position - player.m_position;
    // An opponent within 2 m and within about 26 degrees of the pass direction would take the ball
    // off his foot.
    if (toOpponent.Length() < 2.0 && GroundCosine(toOpponent, d) > 0.9) return kImpossible;
  }
  const double range = BallOf(player).RangeFor(player.m_kickPower, kPi / 6);
  if (d.Length() > range) return kImpossible;
  if (PassLineBlocked(player, receiver, t)) return kImpossible;
  // Lower position cost is better. The receiver's cost at the target is set against the passer's
  // current one, and a gain of 32 gives an argument of 1.
  double v = 0.8 * Sigmoid((player.m_positionCost - receiver.PositionCost(t)) / 32.0);
  // Passes up to half the range lose nothing; at full range k is 0.5 and the value is multiplied
  // by about 0.78.
  const double k = range > 0.0 ? d.Length() / range - 0.5 : 0.0;
  if (k > 0.0) v *= std::exp(-k * k);
  if (player.InOwnPenaltyArea(t)) v *= 0.5;
  return v;
}

double RateShot(const CPlayer& player, const Vector3& aim) {
  if (!HasBall(player) || Holder(player) != &player) return kImpossible;
  // No limit on distance: from far out the posts lie close together in view, so the rating becomes
  // small by itself.
  return OpenGoal(player, player.m_position, aim, 1.0);
}

double RateCarry(const CPlayer& player, const Vector3& point) {
  if (!HasBall(player) || Holder(player) != &player) return kImpossible;
  const Vector3 limited = LimitedCarryPoint(player, point);
  const double dh = Distance(limited, player.m_formationPosition);
  // The cost is judged at the limited point, the one he would really run to, while Closeness below
  // is given the point as asked for.
  const double v = 0.8 * Sigmoid((player.m_positionCost - player.PositionCost(limited) / (1.0 + 0.04 * dh)) / 32.0);
  return v * player.Closeness(point);
}

double RateSupport(const CPlayer& player) {
  if (!HasBall(player) || Holder(player) == &player || player.m_speed > 1.0) return kImpossible;
  platform::RandomGenerator& random = RandomOf(player);
  // Drawn before anything else is looked at, so most calls end here and players do not all set off
  // at once. When no team-mate has the ball, a second draw must succeed too.
  if (!random.Chance(0.1)) return kImpossible;
  if (IsTeamMate(player, Holder(player))) {
    const CPlayer* nearest = player.NearestOpponent();
    if (nearest == nullptr) return random.Chance(0.05) ? 0.25 : kImpossible;
    const double d = 0.2 * Distance(player.m_position, nearest->m_position);
    // An opponent close by makes moving away more urgent: 0.3 at no distance, about 0.11 at 5 m.
    return 0.3 * std::exp(-d * d);
  }
  return random.Chance(0.05) ? 0.25 : kImpossible;
}

double RateHeader(const CPlayer& player, const Vector3& target) {
  if (!HasBall(player) || Holder(player) != nullptr) return kImpossible;
  const CBall& ball = BallOf(player);
  if (ball.m_position.z < kHeadHeight) return kImpossible;
  const Vector3 d = target - player.m_position;
  if (GroundCosine(player.m_heading, d) < 0.0 || d.Length() > 25.0) return kImpossible;
  const Vector3 facing = GroundUnit(d);
  // Where the head meets the ball at the strike frame if he turns towards the target. The flight
  // time below is measured to this point, not to his feet.
  const Vector3 k = ContactPoint(player, kAnimHeadShot, kHeaderStrikeFrame, facing.x, facing.y, kHeadHeight);
  const double t = ball.TimeToReach(k);
  // The ball must arrive as the animation strikes. Earlier or later the head would miss it, so the
  // rating is open only for this tenth of a second.
  if (!(t >= 0.55 && t <= 0.65)) return kImpossible;
  if (Distance(ball.PositionAfter(t), k) > 2.0) return kImpossible;
  // Height tells the two uses apart: above the grass is a goal aim, graded by distance around 15
  // m; otherwise it is a header to a team-mate, starting at 0.3 and graded by position cost.
  if (target.z > 0.0) return 0.9 * Sigmoid((15.0 - Distance(player.m_position, target)) / 3.0);
  double v = 0.3 + 0.5 * Sigmoid((player.m_positionCost - player.PositionCost(target)) / 16.0);
  if (player.InOwnPenaltyArea(target)) v *= 0.5;
  return v;
}

double RateRunningShot(const CPlayer& player, const Vector3& aim) {
  if (!HasBall(player) || Holder(player) != nullptr || !IsBallInPlay(player)) return kImpossible;
  const CBall& ball = BallOf(player);
  const Vector3 d = aim - player.m_position;
  if (GroundCosine(player.m_heading, d) < 0.5 || d.Length() > 40.0) return kImpossible;
  // The shot is planned for a fixed moment 0.62 s ahead; the ball's place then decides the run and
  // the strike.
  const Vector3 b = ball.PositionAfter(0.62);
  const Vector3 e = b - player.m_position;
  // He must run nearly the way he shoots, within about 26 degrees. A ball meeting him on the spot
  // gives no usable direction.
  if (e.Length() < 0.1 || GroundCosine(e, d) < 0.9) return kImpossible;
  const Vector3 facing = GroundUnit(e);
  const Vector3 k = ContactPoint(player, kAnimRunAndShot, kRunningShotStrikeFrame, facing.x, facing.y, 0.0);
  if (Distance(k, b) > 1.5) return kImpossible;
  // Measured from the strike point rather than from where he stands now. The scale of 1.5 rates
  // the same view half as high again as a standing shot, up to the cap.
  return OpenGoal(player, k, aim, 1.5);
}

double RateThrow(const CPlayer& thrower, const CPlayer& receiver, const Vector3& target) {
  if (!HasBall(thrower) || Holder(thrower) != &thrower) return kImpossible;
  if (&receiver == &thrower) return kImpossible;
  Vector3 t = target;
  if (t.z < 0.0) {
    t = receiver.m_position;
  } else if (!InsideShrunkPitch(thrower.GetStadium(), t)) {
    return kImpossible;
  }
  // A throw reaches less far than a kick: two thirds of the kick power at 20 degrees, against full
  // power at 30 degrees for a pass.
  const double range = BallOf(thrower).RangeFor(thrower.m_kickPower * 2.0 / 3.0, kPi / 9);
  if (Distance(t, thrower.m_position) > range) return kImpossible;
  // Far steeper than the pass rating: a cost difference of 1 already gives an argument of 7, so
  // small advantages decide the receiver. Opponents near the line are not considered.
  return Sigmoid(7.0 * (thrower.m_positionCost - receiver.PositionCost(t)));
}
