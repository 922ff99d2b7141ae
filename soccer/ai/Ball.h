#pragma once
// The one ball of a match. Possession is not the ball's: the match object
// keeps the holder, and the ball follows the holder while one exists. The
// match calls Step once per frame (after the timers and the state, before the
// teams); the sprite update does nothing, or the ball would move twice.
//
// A loose ball flies under gravity, bounces, and rolls against a constant
// deceleration; each step it checks whether it has left the field, entered a
// goal or hit the frame of one, and reports a goal or a ball over a line one
// frame after it happened. The prediction queries are closed formulas of the
// same model, cheap enough for every player's every decision.
//
// On a network server the ball sends its state every 0.5 s and whenever its
// motion is set anew (a kick, a placement, a claim); on the client it moves
// only by those messages. A ball carried by its holder moves without sending:
// the holder's own updates and the periodic ball update show where it is.
//
// No number that is not finite ever becomes the ball's position or velocity:
// a ball lost at NaN would be lost for the rest of the match.
#include <cstdint>

#include "platform/base/Rand.h"
#include "soccer/animation/Sprite.h"
#include "soccer/geometry/Vector3.h"
#include "soccer/match/FrameTimer.h"
#include "soccer/match/NetworkUpdates.h"

class CMatch;
class CPlayer;
struct Stadium;

// Sprite flag bit 0 (kSpriteHidden) is set while a player holds the ball.
class CBall : public CSprite {
 public:
  enum OutState : std::int32_t { kInPlay = 0, kGoal = 1, kOverGoalLine = 2, kOverTouchLine = 3 };
  // The line crossed (`outSide`), as the match's events name them.
  enum Side : std::int32_t { kFarGoalLine = 1, kRightTouchLine = 3, kNearGoalLine = 5, kLeftTouchLine = 7 };

  // Below this height and with less vertical speed the ball rolls; otherwise
  // it is in the air. Every prediction uses the same test.
  static constexpr double kRollingHeight = 0.1;
  static constexpr double kRollingVerticalSpeed = 0.5;
  // Seconds between two network updates of the ball.
  static constexpr double kUpdatePeriod = 0.5;

  // The ball of `match` (may be null: a ball of no match, on the default
  // stadium); its timers run on the match's timer list.
  CBall(CMatch* match, const Vector3& position);
  // The timers leave the match's list with their members.
  ~CBall() override = default;
  // Nothing: the match calls Step.
  void Update(std::int32_t ms) override;

  // ---- the frame
  // One frame of `ms` milliseconds: motion (or the holder's), the line and
  // goal checks, the rolling picture, the periodic network update.
  void Step(std::int32_t ms);
  // Motion over dt seconds: with a holder the ball goes with him; otherwise
  // flight or rolling, and the bounce.
  void Integrate(double dt);
  // Out-of-play, goal and frame detection for the segment of the last step;
  // skipped on a network client.
  void CheckIntersections(const Vector3& previous, const Vector3& current);
  // The rolling picture: turning with the ground speed, stopped at rest.
  void UpdateAnimation();

  // ---- what the players do to it
  // New motion; starts the time since the kick; sends an update. A velocity
  // that is not finite is refused (false) and the ball keeps its motion.
  bool Kick(const Vector3& velocity);
  // Places the ball and sends an update. A position that is not finite is
  // refused (false).
  bool SetPosition(const Vector3& position);
  // Bounces off `player` about the normal `n`, turned by a random angle of at
  // most `maxAngle` radians, keeping a third to five sixths of its speed; the
  // player becomes the last to touch it, and it is loose.
  void Deflect(CPlayer& player, Vector3 n, double maxAngle);
  // A ball kicked less than half a second ago and faster than 3 m/s rebounds
  // off a player in its way: true when it did.
  bool TryDeflect(CPlayer& player);
  // Whether `player` may take the loose ball this frame.
  bool CanTakeBall(const CPlayer& player) const;

  // ---- predictions
  // The kick velocity that puts the ball on `target` after `time` seconds of
  // flight (times below kMinFlightTime count as that).
  Vector3 VelocityToReach(const Vector3& target, double time) const;
  static constexpr double kMinFlightTime = 0.05;
  // The velocity of a ground ball that comes to rest on `target`.
  Vector3 RollVelocityTo(const Vector3& target) const;
  // How far a ball kicked at `speed` and elevation `angle` (radians) flies
  // from the ball's current height before it lands.
  double RangeFor(double speed, double angle) const;
  // Where the ball will be after `time` seconds.
  Vector3 PositionAfter(double time) const;
  // Where the ball next comes down to height `height`; a ball that never
  // rises so high gives the point below the top of its flight, at `height`.
  Vector3 LandingPoint(double height) const;
  // Seconds until the ball passes `point` (within 1 m: 0), or -1.0 when it
  // does not come there.
  double TimeToReach(const Vector3& point) const;
  // Where a player at `position` should meet the ball.
  Vector3 InterceptPoint(const Vector3& position) const;
  // The point of the last step's path nearest to `point` (the ball's position
  // when it hardly moved).
  Vector3 NearestPointOnLastStep(const Vector3& point) const;

  // ---- network
  // A network server with a running session sends the ball's state and
  // restarts the update timer; elsewhere nothing happens and an expired timer
  // stays expired.
  void SendUpdate();
  // The client takes the server's ball: position, velocity and holder. The
  // update is refused (false, nothing changes) when it is older than the last
  // applied one, when a number is not finite or beyond any pitch, or when it
  // names a player that does not exist.
  bool ApplyUpdate(const BallUpdate& update);
  // What SendUpdate sends.
  BallUpdate MakeUpdate() const;

  // ---- helpers
  // The match marks the ball held (not drawn: the holder carries it) or loose.
  void SetHeld(bool held);
  bool IsHeld() const { return (m_flags & kSpriteHidden) != 0; }
  Vector3 Velocity() const { return m_direction * m_speed; }
  // The rolling test of the model for the ball as it is now.
  bool IsRolling() const;
  const Stadium& GetStadium() const;

  CMatch* m_match;  // not owned
  Vector3 m_direction;  // unit vector of motion, (0, 0, 0) at rest
  double m_speed = 0.0;
  Vector3 m_crossingPoint;
  std::int32_t m_outState = kInPlay;
  std::int32_t m_outSide = 0;
  Vector3 m_previousPosition;
  std::uint32_t m_lastUpdateSequence = 0;
  FrameTimer m_updateTimer;
  FrameTimer m_sinceKickTimer;

 private:
  // The goal mouth test at the plane y = `plane` for a crossing at `p`;
  // `intoField` is the sign of y that points back into the field.
  void TestGoalMouth(const Vector3& p, double halfWidth, double height, double intoField);
  // A ball beyond a line with no crossing seen (it was put there, or came
  // out of the frame of a goal) gets the event of the line it is beyond.
  void ReportBeyondLine(const Vector3& current);
  // Draws from the match's generator (or a spare one for a ball of no match).
  platform::RandomGenerator& Random();

  platform::RandomGenerator m_spareRandom;
  // An event has been delivered since the ball was last inside or in play.
  bool m_eventDelivered = false;
};
