#pragma once
// The actions that play the ball: passes on the ground, lofted and with the
// heel, the throw-in, the shot, receiving a ball that comes to the player,
// the header and the strike on the run, and the plain playing of one
// animation they build on.
//
// Each is a small state machine over its animation: the player turns to where
// the ball must go, plays the kicking animation, and the ball gets its new
// velocity on the frame that carries the kick or strike mark, so the foot
// meets the ball at whatever rate the animation plays. The aim is spread by
// normal draws in proportion to the player's inaccuracy and the distance.
#include <cstdint>

#include "soccer/ai/MovementActions.h"
#include "soccer/geometry/Vector3.h"
#include "soccer/match/FrameTimer.h"

class CPlayer;

// Where the pass, the throw-in and the shot are.
enum KickPhase : std::int32_t {
  kKickApproach = 0,  // turning towards the target, maybe running
  kKickReady = 1,     // facing it: the kick starts at the next decision point
  kKickRunning = 2,   // the kicking animation plays
  kKickFinished = 3,
};

// A pass along the ground when the kick power reaches, lofted otherwise, with
// the heel when the target lies behind him and is near enough. A goalkeeper
// with the ball in his hands throws it when the target is 30 m or more away.
class CActionPass : public CActionMovement {
 public:
  // How long a restart's taker waits in the pass for somebody to touch the
  // ball.
  static constexpr double kReleaseSeconds = 5.0;

  // A pass to a point, or to `receiver` (a target with negative height means
  // wherever he is). A target in the opponents' penalty area sends the
  // passer's team into its attacking phase 3.
  CActionPass(CPlayer* player, const Vector3& target);
  CActionPass(CPlayer* player, CPlayer* receiver, const Vector3& target);

  void Update(double dt) override;
  void SelectAnimation() override;
  void UpdateAnimation() override;
  void OnJunction() override;
  void OnKick() override;
  // Finished, and the ball has been touched by somebody else or the restart's
  // wait is over.
  bool IsDone() const override;
  bool IsInterruptible() const override { return m_phase == kKickApproach; }
  // The pass rating for its receiver and target (0.0 for a pass to a point);
  // -1.0 when done.
  double Evaluate() const override;

  Vector3 m_target;
  CPlayer* m_receiver;  // not owned; may be null
  std::int32_t m_phase = kKickApproach;
  bool m_backheel = false;
  FrameTimer m_releaseTimer;
  double m_runSpeed;

 protected:
  // Where the ball is to go: the target, or the receiver's position now.
  Vector3 Target() const;
  // The ground pass velocity to the target: the rolling velocity that stops
  // there, a tenth stronger.
  Vector3 GroundPassVelocity(const Vector3& target) const;
  // The velocity the kick frame gives the ball; the ball has been placed.
  virtual Vector3 KickVelocity();
  // Where the ball goes at the kick frame.
  virtual Vector3 KickPosition() const;
  // After the kick: the human control follows the pass, and a restart's taker
  // starts waiting.
  void AfterKick();
};

// The throw-in: always the two-handed throw from above the head, weaker than
// a kick and with the error of the lofted pass.
class CActionThrowIn : public CActionPass {
 public:
  using CActionPass::CActionPass;

  void SelectAnimation() override;
  void UpdateAnimation() override;
  double Evaluate() const override { return 0.0; }

 protected:
  Vector3 KickVelocity() override;
  Vector3 KickPosition() const override;
};

// A shot: a fast pass movement, the stronger the nearer the target.
class CActionShoot : public CActionMovement {
 public:
  CActionShoot(CPlayer* player, const Vector3& target);

  void Update(double dt) override;
  void SelectAnimation() override;
  void UpdateAnimation() override;
  void OnJunction() override;
  void OnKick() override;
  bool IsDone() const override { return m_phase == kKickFinished; }
  bool IsInterruptible() const override { return m_phase == kKickApproach; }
  // The shot rating at its target; -1.0 when done.
  double Evaluate() const override;

  Vector3 m_target;
  std::int32_t m_phase = kKickApproach;
  double m_runSpeed;
};

// Receiving a ball that comes to the player: at the feet, or on the chest
// when it arrives a metre high or more.
class CActionGet : public CActionMovement {
 public:
  explicit CActionGet(CPlayer* player);

  void Update(double dt) override;
  void SelectAnimation() override;
  void UpdateAnimation() override;
  void OnJunction() override;
  void OnBallContact() override;
  // Finished, or somebody else has the ball.
  bool IsDone() const override;
  bool IsInterruptible() const override { return m_phase == 0; }
  // The receive rating; -1.0 when done.
  double Evaluate() const override;

  // 1 until the animation starts, 2 while it plays, 3 finished.
  std::int32_t m_phase = 1;
  bool m_onChest = false;
};

// One animation played through facing a direction; done at its junction and
// never interrupted.
class CActionPlayAnimation : public CAction {
 public:
  CActionPlayAnimation(CPlayer* player, std::int16_t animationId, double dx, double dy, double timeScale);

  void SelectAnimation() override;
  void UpdateAnimation() override;
  void OnJunction() override;
  bool IsDone() const override { return m_done; }

  double m_direction[2];
  bool m_done = false;
  double m_timeScale;
};

// A header towards a target: the player jumps, and his head meets the ball at
// the contact point that the animation carries him to, 3.22 m up.
class CActionHeadShot : public CActionPlayAnimation {
 public:
  CActionHeadShot(CPlayer* player, const Vector3& target);

  void OnStrike() override;
  // The header rating at its target; -1.0 when done.
  double Evaluate() const override;

  Vector3 m_target;
  Vector3 m_contactPoint;
};

// A strike of a ball that comes to the running player, without stopping it
// first: his foot meets it where the animation carries him.
class CActionRunAndShot : public CActionPlayAnimation {
 public:
  CActionRunAndShot(CPlayer* player, const Vector3& target);

  void OnStrike() override;
  // The running-shot rating at its target; -1.0 when done.
  double Evaluate() const override;

  Vector3 m_target;
  Vector3 m_contactPoint;
};
