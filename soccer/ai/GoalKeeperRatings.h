#pragma once
// The goalkeeper's own reckoning: where he guards his goal from, and how much
// standing guard, catching the ball and diving for it are worth now.
//
// A catch or a dive is worth something only in the moment it would meet the
// ball: each has a reach point (the keeper's hands, as its animation carries
// them) and a time the animation needs to get them there, and the ball's
// predicted path must pass that point at that time.
#include <cstdint>

#include "soccer/geometry/Vector3.h"

class CBall;
class CPlayer;

// The catch of a ball coming at him high (CATCHUP) or into the body
// (CATCHINBODY): his hands `height` above his feet, the ball due there
// between `earliest` (included) and `latest` (excluded) seconds from now.
struct CatchShape {
  std::int32_t kind;
  std::int16_t animation;
  double height;
  double earliest;
  double latest;
};
const CatchShape& CatchUpShape();
const CatchShape& CatchInBodyShape();

// A dive: its three animations (the dive, the fall, the fall holding the
// ball), the side it goes to, how its reach point lies beyond where the dive
// carries him, and the time it needs to get there.
struct DiveShape {
  std::int32_t kind;
  std::int16_t dive;
  std::int16_t fall;
  std::int16_t fallWithBall;
  bool left;             // to his left (else his right)
  double across;         // metres beyond the dive's path to its side
  double up;             // height of the hands
  std::int32_t reachFrame;  // the frame whose start the hands reach; -1 the whole dive
  double time;           // seconds until the hands are there
  bool punch;            // a punch clears the ball instead of catching it
};
// The shape of a dive kind (DecisionRecord::kDiveLeft ... kPunchRight); null
// for any other kind.
const DiveShape* DiveShapeOf(std::int32_t kind);

// Where the ball, on its predicted path (the roll slowing down included),
// is level with the foot of `q` on its line of travel: the seconds until then,
// and its position then in `at`; -1.0 when it never comes level (it stands,
// moves away from q's foot, or stops short of it).
double PassingPoint(const CBall& ball, const Vector3& q, Vector3& at);

// The offset from the keeper's position to the dive's reach point, turned to
// his facing: the dive's displacement plus its reach to the side and up.
Vector3 DiveReachOffset(const CPlayer& keeper, const DiveShape& dive);

// Standing guard (kind 100): -1.0 when he or a team-mate holds the ball or
// the state allows no shots; otherwise 0.5.
double RateKeeperMove(const CPlayer& keeper);
// A catch: -1.0 while anybody holds the ball or the state allows no shots;
// e^(-0.01·(P.z - h)²) when the ball passes within 2 m of his hands in the
// catch's window; otherwise 0.0.
double RateCatch(const CPlayer& keeper, const CatchShape& shape);
// A dive: -1.0 while anybody holds the ball, the state allows no shots or
// the ball moves away from him; 0.9 when the ball passes within 2.5 m of the
// reach point inside his own penalty area within 0.02 s of the time the dive
// needs to get there; otherwise 0.0.
double RateDive(const CPlayer& keeper, const DiveShape& dive);

// The point he guards his goal from: where a loose ball running at his goal
// will cross the line 1 m in front of it; otherwise on the bisector of the
// angle the posts make at the ball, on that line; and beside the near post
// for a ball far out on a wing.
Vector3 GuardPoint(const CPlayer& keeper);
