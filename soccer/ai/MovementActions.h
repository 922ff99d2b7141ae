#pragma once
// The plain movement actions: standing and running to a point. Both choose
// their animation from the player's speed (CActionMovement): the frames carry
// fixed displacements, so a figure playing RUN at its nominal rate covers
// 8 m/s, and playing it at nominal / speed covers about `speed` metres a
// second.
#include <cstdint>

#include "soccer/ai/Action.h"
#include "soccer/geometry/Vector3.h"
#include "soccer/match/FrameTimer.h"

class CAnimationBase;
class CPlayer;

// Whether the turn or feint `animationId`, played through from where `player`
// stands along his heading, ends a metre or more inside the lines: a dribbler
// never turns himself off the pitch.
bool TurnEndsInsidePitch(const CPlayer& player, std::uint32_t animationId);

// Speed-driven animation: the choice at decision points and the rate every
// frame. The positioning actions reuse it.
class CActionMovement : public CAction {
 public:
  using CAction::CAction;

  // Stand, walk, run slowly or run, with the ball at the feet or in the
  // hands, by the player's speed.
  void SelectAnimation() override;
  // Plays the chosen animation facing the heading at the rate that matches
  // the speed; a moving animation is left alone below 2 m/s until the next
  // decision point picks a slower one.
  void UpdateAnimation() override;

  // The animation id the table gives for the player's speed and the ball.
  std::int16_t MovementAnimation() const;
  // The time scale of a movement animation at `speed` (nominal speed of the
  // animation / speed; 1.0 for the standing ones and for anything unknown).
  static double TimeScaleFor(std::int32_t animationId, double speed);
};

// Standing: he faces a given direction, or the ball, or with the ball the goal
// he attacks; he takes a loose ball that comes to him, and shakes his legs
// every 5 to 10 s. Anything better replaces him at every decision point.
class CActionIdle : public CActionMovement {
 public:
  // (0, 0, 0): face the ball, or the goal when he holds it.
  CActionIdle(CPlayer* player, const Vector3& faceDirection);

  void Update(double dt) override;
  void SelectAnimation() override;
  void UpdateAnimation() override;
  bool IsDone() const override { return true; }
  bool IsInterruptible() const override { return true; }
  double Evaluate() const override { return 0.05; }

  // The direction he turns to this frame.
  Vector3 FacingWanted() const;

  FrameTimer m_idleTimer;
  Vector3 m_faceDirection;

 private:
  void RestartIdleTimer();
};

// Running to a point on the grass at a given speed, and with the ball
// dribbling past a close opponent with a turn or a feint. With `stopAtTarget`
// he slows down (to a walk at the least) when he comes within his braking
// distance and stops inside the arrival radius; the action is done once he is there (and, when
// stopping, slower than a walk).
class CActionRunTo : public CActionMovement {
 public:
  // He runs below 2 m/s only to stop: slower targets are run at this speed.
  static constexpr double kMinRunSpeed = 2.0;
  // The slowest he brakes to before he is inside the arrival radius: a walk.
  static constexpr double kBrakingSpeed = 2.0;
  // Only a target farther than this is worth a feint; only an opponent
  // nearer than this is feinted.
  static constexpr double kFeintRange = 3.0;
  // Turns and feints play at this rate.
  static constexpr double kTurnTimeScale = 0.7;

  // `speed` is capped at his dribbling speed with the ball, at his running
  // speed without; with the ball in his hands he walks (2 m/s).
  CActionRunTo(CPlayer* player, double targetX, double targetY, double speed, double arrivalRadius,
               bool stopAtTarget);

  void Update(double dt) override;
  void SelectAnimation() override;
  void UpdateAnimation() override;
  void OnJunction() override;
  bool IsDone() const override;
  bool IsInterruptible() const override { return !IsTurning(); }
  double Evaluate() const override { return -1.0; }

  // The ground distance from the player to the target.
  double DistanceToTarget() const;
  // A turn or a feint is playing.
  bool IsTurning() const;
  static bool IsTurnAnimation(std::int32_t animationId);
  // The turn or feint to play now against the nearest opponent, or 0 for
  // none (the choice draws one normal number for a holder far from the
  // target).
  std::int16_t ChooseFeint();

  Vector3 m_target;
  double m_speed;
  double m_arrivalRadius;
  bool m_stopAtTarget;
};
