#pragma once
// The goalkeeper's actions: standing guard in front of his goal, catching a
// ball that comes at him high or into the body, and diving for one to either
// side, high or low, to catch it, or to punch it away.
//
// A catch or a dive decides on one frame of its animation whether the ball
// is his: on the frame where the hands meet the ball (the catches, the
// punches) or at the end of the dive, the ball's last step must pass within
// reach of his hands, and only in open play.
#include <cstdint>

#include "soccer/ai/MovementActions.h"
#include "soccer/geometry/Vector3.h"

class CPlayer;
struct CatchShape;
struct DiveShape;

// Standing guard: on the guard point, facing out of his goal and stepping
// sideways along his line as the point moves, or running there when he is
// far from it. He takes a loose ball that comes to him. It never ends and
// gives way to anything better at every decision point, like a run.
class CActionGKMove : public CActionMovement {
 public:
  enum Mode : std::int32_t { kRun = 0, kStand = 1, kStepLeft = 2, kStepRight = 3 };
  // Standing, he keeps this far to either side of the guard point.
  static constexpr double kSideTolerance = 0.5;

  explicit CActionGKMove(CPlayer* player, std::int32_t mode = kStand);

  void Update(double dt) override;
  void SelectAnimation() override;
  void UpdateAnimation() override;
  bool IsDone() const override { return false; }
  bool IsInterruptible() const override { return true; }
  // The guard rating.
  double Evaluate() const override;

  std::int32_t m_mode;

 private:
  // The animation of a standing mode, 0 for the run.
  static std::int16_t StandingAnimation(std::int32_t mode);
};

// The base of the catches and dives: where the hands meet the ball, and how
// far the action has come.
class CActionGKGet : public CAction {
 public:
  using CAction::CAction;

  std::int32_t m_phase = 0;
  Vector3 m_reachPoint;
};

// A catch standing where he is: the animation plays through; on its
// ball-contact frame a ball whose last step passed within 2.5 m of his hands
// is his — in his hands, or at his feet one time in five. A ball out of reach
// ends the catch at once.
class CActionGKGetNear : public CActionGKGet {
 public:
  CActionGKGetNear(CPlayer* player, const CatchShape& shape);

  void Update(double dt) override;
  void SelectAnimation() override;
  void UpdateAnimation() override;
  void OnJunction() override;
  void OnBallContact() override;
  bool IsDone() const override { return m_phase == kDone; }
  // The catch rating; -1.0 when done.
  double Evaluate() const override;

  // 0 before the contact frame, 1 after it, kDone at the end.
  static constexpr std::int32_t kDone = 2;

 private:
  const CatchShape& m_shape;
};

class CActionGKCatchUp : public CActionGKGetNear {
 public:
  explicit CActionGKCatchUp(CPlayer* player);
};

class CActionGKCatchInBody : public CActionGKGetNear {
 public:
  explicit CActionGKCatchInBody(CPlayer* player);
};

// A dive, in four phases: 0 the dive, 1 the fall (holding the ball or not),
// 2 getting up, 3 done; each junction moves it on by one. At the end of the
// dive a ball whose last step passed within 2.5 m of the reach point is
// parried one time in ten and caught otherwise (at his feet one catch in
// five). The reach point lies where the rating expects it: the reach offset,
// which already holds the dive's own displacement, counted from where the
// dive began.
class CActionGKJump : public CActionGKGet {
 public:
  // The parry sends the ball off his facing, turned at most this far.
  static constexpr double kParryAngle = 3.1415926539 / 4;

  CActionGKJump(CPlayer* player, const DiveShape& shape);

  void Update(double dt) override;
  void SelectAnimation() override;
  void UpdateAnimation() override;
  void OnJunction() override;
  // The punch's strike frame.
  void OnStrike() override;
  bool IsDone() const override { return m_phase == 3; }
  // The dive rating; -1.0 when done.
  double Evaluate() const override;

  std::int16_t m_dive;
  std::int16_t m_fall;
  std::int16_t m_fallWithBall;
  Vector3 m_reachOffset;

 protected:
  // Where the dive began: the reach offset counts from there.
  Vector3 m_origin;
  const DiveShape& m_shape;

  // The ball's last step passed within reach of the hands (`reach` metres).
  bool BallWithin(double reach) const;
  // The ball clears off him: the parry and the punch.
  void ClearBall();
  // The save at the end of a dive that catches.
  void SaveAtEndOfDive();
  // The junction for a phase this dive does not know.
  virtual void UnknownPhase();

  double m_facing[2];
};

class CActionGKJumpLeft : public CActionGKJump {
 public:
  explicit CActionGKJumpLeft(CPlayer* player);
};

class CActionGKJumpRight : public CActionGKJump {
 public:
  explicit CActionGKJumpRight(CPlayer* player);
};

class CActionGKJumpLeftLo : public CActionGKJump {
 public:
  explicit CActionGKJumpLeftLo(CPlayer* player);
};

class CActionGKJumpRightLo : public CActionGKJump {
 public:
  explicit CActionGKJumpRightLo(CPlayer* player);
};

// The punches: the fist meets the ball on the strike frame and always clears
// a ball within 2.5 m of it; the end of the punch decides nothing more.
class CActionGKJumpLeftBeatOff : public CActionGKJump {
 public:
  explicit CActionGKJumpLeftBeatOff(CPlayer* player);

 protected:
  void UnknownPhase() override;
};

class CActionGKJumpRightBeatOff : public CActionGKJump {
 public:
  explicit CActionGKJumpRightBeatOff(CPlayer* player);

 protected:
  void UnknownPhase() override;
};
