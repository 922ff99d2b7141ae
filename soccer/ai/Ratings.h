#pragma once
// The ratings of the candidates a player may choose: how much a pass, a shot,
// a tackle, a run to a point ... is worth to him now, higher is better, -1.0
// when it cannot be played. The player's own decisions compare them, and the
// actions answer Evaluate with the rating of what they are doing, so that the
// current action competes with the alternatives on equal terms.
//
// Some ratings draw random numbers (the tackle, the dribble-away, the support
// position): they come from the match's generator like every other draw.
#include "soccer/geometry/Vector3.h"

class CPlayer;

// The player may go for the ball: the state is open play or allows
// challenges, and the ball is loose or held by an opponent who is no
// goalkeeper.
bool MayChaseBall(const CPlayer& player);

// The aim points at the goal `player` attacks: 1 the middle at half height,
// 2 and 3 two metres inside either post at 2 m height, on the goal plane.
// Any other number gives the first.
Vector3 GoalAimPoint(const CPlayer& player, int which);

// `point` limited to 5 m from the player on the grass (a run with the ball
// aims no farther ahead).
Vector3 LimitedCarryPoint(const CPlayer& player, const Vector3& point);

// Receive the ball that comes to him (kind 2).
double RateReceive(const CPlayer& player);
// Run to meet the ball (kind 3): the receiver of `passer`'s pass, or the
// point (negative height: where he would meet the ball).
double RateInterceptBall(const CPlayer& player, const CPlayer* passer, const Vector3& point);
// Mark the opponent `foe` (kind 4).
double RateMark(const CPlayer& player, const CPlayer& foe);
// Tackle the ball holder (kind 5).
double RateTackle(const CPlayer& player);
// Turn away from the nearest opponent with the ball (kind 6).
double RateEvade(const CPlayer& player);
// Go back to the formation position (kind 50); the team's player nearest to
// a ball it does not have stays, unless a goalkeeper holds it in his own
// penalty area.
double RateBackToFormation(const CPlayer& player);
// Pass to `receiver` at `target` (negative height: at his feet) (kind 51).
double RatePass(const CPlayer& player, const CPlayer& receiver, const Vector3& target);
// Shoot at the aim point `aim` (kind 52).
double RateShot(const CPlayer& player, const Vector3& aim);
// Carry the ball towards `point` (kind 53); the point is limited to 5 m first.
double RateCarry(const CPlayer& player, const Vector3& point);
// Take a free support position (kind 54).
double RateSupport(const CPlayer& player);
// Head the ball at `target`: a goal aim point above the grass, or a team-mate's
// feet on it (kind 55).
double RateHeader(const CPlayer& player, const Vector3& target);
// Strike the ball on the run at the aim point `aim` (kind 56).
double RateRunningShot(const CPlayer& player, const Vector3& aim);

// How well `thrower` would throw the ball in to `receiver` at `target`
// (negative height: at the receiver's feet): the throw-in state picks the
// receiver of an automatic throw with it.
double RateThrow(const CPlayer& thrower, const CPlayer& receiver, const Vector3& target);
