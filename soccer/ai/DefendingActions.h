#pragma once
// The actions a player uses without the ball, or to keep it from an
// opponent: run to where the ball can be met, mark an opponent, tackle the
// ball holder, fall after a foul, turn away from a close opponent while
// dribbling, go back to the formation position, carry the ball forward, and
// take a free support position near home. All but the tackle, the fall and
// the turn-away are runs to a point that they work out afresh.
#include <cstdint>

#include "soccer/ai/MovementActions.h"
#include "soccer/geometry/Vector3.h"

class CPlayer;

// Running to meet the ball: to where a team-mate's pass will arrive while it
// has not left his foot, then wherever the ball can be met — under a high
// ball where his head will meet it, under a falling one, or across the path
// of a ground ball — timed to arrive a little before it.
class CActionInterceptBall : public CActionRunTo {
 public:
  // `passer` may be null (a loose ball); `passTarget` is where his pass goes.
  CActionInterceptBall(CPlayer* player, CPlayer* passer, const Vector3& passTarget);

  void Update(double dt) override;
  bool IsDone() const override { return m_done; }
  // The intercept rating; -1.0 when done.
  double Evaluate() const override;

  CPlayer* m_passer;        // who is sending the ball; cleared once it has left him
  CPlayer* m_expectedFrom;  // whom the ball is expected from; kept for the rating
  Vector3 m_passTarget;
  bool m_done = false;

 private:
  // Where he wants to meet the ball now, and the arrival radius for it.
  Vector3 MeetingPoint(double& radius) const;
};

// Marking: between the foe and the own goal while the foe has the ball,
// between the foe and the ball otherwise; standing there facing him once
// near his point.
class CActionInterceptFoePlayer : public CActionRunTo {
 public:
  CActionInterceptFoePlayer(CPlayer* player, CPlayer* foe);

  void Update(double dt) override;
  void SelectAnimation() override;
  void UpdateAnimation() override;
  bool IsDone() const override { return m_done || CActionRunTo::IsDone(); }
  bool IsInterruptible() const override { return true; }
  // The marking rating of the foe; -1.0 when done.
  double Evaluate() const override;

  // The point he marks the foe from, on the grass.
  Vector3 MarkingPoint() const;

  CPlayer* m_foe;  // not owned
  bool m_done = false;
  bool m_standing = false;
};

// The sliding tackle of the ball holder. On the frames where the foot sweeps
// through the ball the defender's skill is weighed against the holder's
// dribbling: the ball is won, or the holder falls (a foul), or both, or
// neither and the slide goes on.
class CActionAttackBallOwner : public CAction {
 public:
  // The frames of the slide on which the tackle is tried (on a shorter slide
  // the frames before its end).
  static constexpr int kFirstTackleFrame = 10;
  static constexpr int kLastTackleFrame = 17;

  explicit CActionAttackBallOwner(CPlayer* player);

  void Update(double dt) override;
  void SelectAnimation() override;
  void UpdateAnimation() override;
  // The slide has ended.
  void OnJunction() override;
  // Done, or nobody or a team-mate holds the ball.
  bool IsDone() const override;
  // The tackle rating; -1.0 when done.
  double Evaluate() const override;

  bool m_done = false;

 private:
  // One try on a tackling frame against `holder`.
  void TryTackle(CPlayer& holder);
};

// The fall of a fouled player and his getting up: he lets the ball go at
// once, lies, and stands up facing the other way.
class CActionFall : public CAction {
 public:
  explicit CActionFall(CPlayer* player);

  void SelectAnimation() override;
  void UpdateAnimation() override;
  void OnJunction() override;
  bool IsDone() const override { return m_done; }
  bool IsControllable() const override { return false; }

  std::int32_t m_junctions = 0;
  bool m_done = false;
};

// With the ball, a quarter turn away from the nearest opponent.
class CActionEvadeNearest : public CAction {
 public:
  // He turns at walking pace.
  static constexpr double kTurnSpeed = 4.0;

  explicit CActionEvadeNearest(CPlayer* player);

  void SelectAnimation() override;
  void UpdateAnimation() override;
  void OnJunction() override;
  // Done, or the ball is no longer his.
  bool IsDone() const override;
  // The dribble-away rating; -1.0 when done.
  double Evaluate() const override;

  bool m_done = false;
};

// Back to the formation position as the team moves it.
class CActionRunToFormation : public CActionRunTo {
 public:
  explicit CActionRunToFormation(CPlayer* player);
  // The match states' run home: at `speed` (capped as any run), arriving
  // within `arrivalRadius`, stopping there or not.
  CActionRunToFormation(CPlayer* player, double speed, double arrivalRadius, bool stopAtTarget);

  void Update(double dt) override;
  // The back-to-formation rating; -1.0 when done.
  double Evaluate() const override;
};

// The ball carrier's run towards a dangerous point, at most 5 m ahead.
class CActionAdvance : public CActionRunTo {
 public:
  CActionAdvance(CPlayer* player, const Vector3& target);

  // The carry rating of its target; -1.0 when done.
  double Evaluate() const override;
};

// A free support position: a random point within 10 m of home, on the pitch.
class CActionActivePos : public CActionRunTo {
 public:
  explicit CActionActivePos(CPlayer* player);

  // The support rating; -1.0 when done.
  double Evaluate() const override;

  // A point within 10 m of `home` (x and y drawn uniformly, again until it
  // lies on the pitch). A home off the pitch counts from its nearest point
  // on it.
  static Vector3 DrawSupportPoint(CPlayer& player, const Vector3& home);

 private:
  CActionActivePos(CPlayer* player, const Vector3& target);
};
